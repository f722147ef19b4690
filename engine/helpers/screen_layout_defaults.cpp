/*
 * Holds the built-in layout of 50 screen components and copies one of them into a record on
 * request. Small constexpr builders fill in what components of one kind share, so a table row
 * states only what differs; rows that fit no kind list every field. InitScreenLayoutDefaults picks
 * the row by its position, so the order of the table is part of its contract.
 */
#include "engine/helpers/screen_layout_defaults.h"

#include <array>

namespace velna {
namespace {

// Same number as the -1 written out in the auto_width, auto_height and is_window columns, but
// there it is a flag that is set, not a missing value.
constexpr int16_t N = -1;  // not applicable
constexpr const char* kGulim = "굴림";

// Rows and builders fill this by position, so moving or inserting a field means changing every one
// of them. Neighbours of the same type would swap without a compile error.
struct Default {
  const char* name;
  int16_t x, y, width, height;
  const char* font;
  int16_t size, style;
  int32_t back, fore, color3, color4, color5;
  int16_t visible, align, container, pause, show_at_start;
  int16_t auto_width, auto_height, is_window;
};

// Text labels measure their height; faces, icons and gauges their size; windows dock.
constexpr Default Label(const char* name, int16_t x, int16_t y, int16_t w, int16_t size,
                        int16_t style, int32_t back, int32_t fore, int16_t visible) {
  // The height is left open and auto_height is set, because it follows from the text.
  return {name, x, y, w, N, kGulim, size, style, back, fore, N, N, N, visible, N, N, N, N, 0, -1, 0};
}
constexpr Default Value(const char* name, int16_t x, int16_t y, int16_t size, int16_t style,
                        int32_t back, int32_t fore = N, int32_t color3 = N) {
  // Width and height are both left open and both auto flags are set. Visible is 1, while the
  // optional colours stay not applicable unless given.
  return {name, x, y, N, N, kGulim, size, style, back, fore, color3, N, N, 1, N, N, N, N, -1, -1, 0};
}
constexpr Default Picture(const char* name, int16_t x, int16_t y, int16_t w, int16_t h) {
  // Has no font and no colours, and sets both auto flags although a size is given.
  return {name, x, y, w, h, "", N, N, N, N, N, N, N, 1, N, N, N, N, -1, -1, 0};
}
constexpr Default Window(const char* name, int16_t container) {
  // Sits at 0, 0 without a size of its own; the container number is what differs between the
  // windows. This builder sets is_window.
  return {name, 0, 0, N, N, "", N, N, N, N, N, N, N, N, N, container, 0, 0, 0, 0, -1};
}
constexpr Default List(const char* name, int16_t h) {
  // Position and width are shared by both lists; only the height varies, 220 for one and 380 for
  // the other.
  return {name, 14, 45, 177, h, kGulim, N, N, 0xFFFFFF, 0, 0xFFC0C0, 0x4080, 0xFFFF,
          N, N, N, N, N, 0, 0, 0};
}

// Row 0 belongs to index 1. Names are not unique: the fourth and the thirty-second row have the
// same one at different positions, so a component can only be told by its index. Dropping a row
// without changing the 50 still compiles and leaves a last row with a null name.
constexpr std::array<Default, 50> kDefaults = {{
    {"로케이션 레이블", 210, 7, 230, N, kGulim, 9, 0, 0x80FF, 0x4080, N, N, N, 1, 0, N, N, N, 0, -1, 0},
    {"필드 화면", 0, 0, 640, 480, kGulim, 9, 0, N, N, N, N, N, N, N, N, N, N, 0, 0, 0},
    Label("Descript 메세지 출력부", 15, 15, 370, 10, 0, 0xFFC0C0, 0xFF0000, N),
    Picture("ConvMsg 얼굴", 25, 25, -64, -64),
    Label("ConvMsg 대사 출력부", 110, 40, 470, 10, 0, 0xFFC0C0, 0xFF0000, N),
    {"ConvMsg 이름", 110, 20, -200, N, kGulim, 10, 0, 0x80FF, 0x4080, N, N, N, 1, N, N, N, N, -1, -1, 0},
    {"Notice 메세지 출력부", N, N, -400, -150, kGulim, 9, 0, 0xFFC0C0, 0xFF0000, N, N, N, N, N, N, N, N, 0, 0, 0},
    Label("돈 출력부", 15, 18, 150, 9, 0, 0x80FF, 0x4080, 1),
    Label("아이템 공지", 15, 270, 180, 9, 0, 0xFFC0C0, 0xFF0000, 1),
    List("인벤토리 영역", 220),
    Picture("장착 아이템 아이콘 : 무기", 17, 340, 16, 16),
    Picture("장착 아이템 아이콘 : 갑옷", 17, 365, 16, 16),
    Picture("장착 아이템 아이콘 : 반지", 17, 391, 16, 16),
    Picture("장착 아이템 아이콘 : 목걸이", 17, 416, 16, 16),
    Picture("장착 아이템 아이콘 : 부적", 17, 442, 16, 16),
    Label("장착 아이템 이름 : 무기", 40, 342, 156, 9, 0, 0xFFFF, 0x8080, 1),
    Label("장착 아이템 이름 : 갑옷", 40, 368, 156, 9, 0, 0xFFFF, 0x8080, 1),
    Label("장착 아이템 이름 : 반지", 40, 393, 156, 9, 0, 0xFFFF, 0x8080, 1),
    Label("장착 아이템 이름 : 목걸이", 40, 418, 156, 9, 0, 0xFFFF, 0x8080, 1),
    Label("장착 아이템 이름 : 부적", 40, 444, 156, 9, 0, 0xFFFF, 0x8080, 1),
    Window("인벤토리 창", 3),
    Picture("아이템 그림", 30, 27, 64, 64),
    Value("아이템 이름", 110, 20, 10, 0, 0x80FF, 0x4080),
    Label("아이템 수치 : 기본값", 110, 42, 255, 9, 0, 0xFFFFFF, 0x8080, 1),
    Label("아이템 수치 : 확장값", 110, N, 255, 9, 0, 0xFF80FF, 0x800080, 1),
    Label("아이템 설명", 22, 115, 340, 10, 0, 0xFFC0C0, 0xFF0000, 1),
    {"아이템 설명 창", 127, 130, N, N, "", N, N, N, N, N, N, N, N, N, N, N, N, -1, -1, -1},
    List("스킬 영역", 380),
    Window("스킬 창", 3),
    Value("플레이어 이름", 11, 14, 9, 1, 0xFFFFFF, 0x8080),
    Value("플레이어 클래스", 11, 32, 9, 0, 0x808080),
    Picture("ConvMsg 얼굴", 111, 58, -64, -64),
    Picture("Vital 게이지", 10, 66, -80, -8),
    Picture("Mana 게이지", 10, 92, -80, -8),
    Value("보너스 포인트", 50, 111, 9, 1, 0x808080, 0xFFC0C0),
    Value("레벨", 40, 151, 12, 1, 0xFFFFFF),
    Value("남은 경험치", 84, 177, 10, 1, 0xFFFFFF),
    Value("총 살해 수", 84, 210, 10, 1, 0x80FF),
    Value("Vital", 84, 247, 10, 1, 0x80FF),
    Value("Mana", 84, 266, 10, 1, 0x80FF),
    Value("Vital (원래값)", 147, 247, 9, 1, 0x808080),
    Value("Mana (원래값)", 147, 266, 9, 1, 0x808080),
    Value("Offense (실제값)", 84, 289, 9, 1, 0x808080),
    Value("Offense (원래값)", 147, 289, 9, 1, 0x808080),
    Value("Defense (실제값)", 84, 308, 9, 1, 0x808080),
    Value("Defense (원래값)", 147, 308, 9, 1, 0x808080),
    Value("Resist Fire", 84, 360, 9, 1, 0x808080, 0xFFFF, 255),
    Value("Resist Ice", 84, 400, 9, 1, 0x808080, 0xFFFF, 255),
    Value("Resist Lightning", 84, 440, 9, 1, 0x808080, 0xFFFF, 255),
    Window("캐릭터 정보 창", 4),
}};

}  // namespace

// For an index outside 1 to 50 the record is still reset, so a false result does not mean that it
// is unchanged.
bool InitScreenLayoutDefaults(int16_t index, ScreenComponentRecord& c) {
  // Saved first, because the next assignment wipes the whole record.
  int16_t in_use = c.InUse;
  c = ScreenComponentRecord{};
  c.InUse = in_use;
  c.X = c.Y = c.Width = c.Height = N;
  c.FontSize = c.FontStyle = N;
  c.BackColor = c.ForeColor = c.Color3 = c.Color4 = c.Color5 = N;
  // Name, FontName, AutoWidth, AutoHeight and IsWindow are not in these lines, so an index out of
  // range leaves them as in a fresh record.
  c.Visible = c.Align = c.Container = c.PauseWhileOpen = c.ShowAtStart = N;
  if (index < 1 || index > 50) return false;

  // Index 1 reads row 0 and index 50 row 49; the check above keeps the subtraction inside the
  // table.
  const Default& d = kDefaults[static_cast<size_t>(index - 1)];
  c.Name = d.name;
  c.X = d.x;
  c.Y = d.y;
  c.Width = d.width;
  c.Height = d.height;
  c.FontName = d.font;
  c.FontSize = d.size;
  c.FontStyle = d.style;
  c.BackColor = d.back;
  c.ForeColor = d.fore;
  c.Color3 = d.color3;
  c.Color4 = d.color4;
  c.Color5 = d.color5;
  c.Visible = d.visible;
  c.Align = d.align;
  c.Container = d.container;
  c.PauseWhileOpen = d.pause;
  c.ShowAtStart = d.show_at_start;
  c.AutoWidth = d.auto_width;
  c.AutoHeight = d.auto_height;
  c.IsWindow = d.is_window;
  return true;
}

}  // namespace velna
