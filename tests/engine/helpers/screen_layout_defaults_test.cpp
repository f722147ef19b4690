/*
 * Pins the built-in layout of the 50 screen components, numbered from 1. Each check passes a
 * record to InitScreenLayoutDefaults, which first resets it and then fills in what that component
 * uses, and compares the outcome with expected values. NotApplicable gives the reset state that
 * expectations build on, and Dirty gives a record full of leftovers that the reset must remove.
 * The last test writes a filled record to bytes and reads it back.
 */
#include "engine/helpers/screen_layout_defaults.h"

#include <gtest/gtest.h>

namespace velna {
namespace {

// The state after a reset: -1 marks a field the component does not use. The strings and AutoWidth,
// AutoHeight and IsWindow are not set here, so they keep the record's own defaults. InUse is a
// parameter because the reset leaves the caller's value alone.
ScreenComponentRecord NotApplicable(int16_t in_use) {
  ScreenComponentRecord c;
  c.InUse = in_use;
  c.X = c.Y = c.Width = c.Height = -1;
  c.FontSize = c.FontStyle = -1;
  c.BackColor = c.ForeColor = c.Color3 = c.Color4 = c.Color5 = -1;
  c.Visible = c.Align = c.Container = c.PauseWhileOpen = c.ShowAtStart = -1;
  return c;
}

// The strings and the 77s must all be gone after a call, while InUse must survive it.
ScreenComponentRecord Dirty() {
  ScreenComponentRecord c;
  c.InUse = -1;
  c.Name = "old";
  c.FontName = "old";
  c.X = c.Y = c.Width = c.Height = 77;
  c.BackColor = c.Color5 = 77;
  c.AutoWidth = c.AutoHeight = c.IsWindow = 77;
  return c;
}

TEST(InitScreenLayoutDefaults, OutsideOneToFiftyOnlyResets) {
  // 0 and 51 lie just outside the valid range. The call returns false for these, yet the record is
  // still reset, so a caller cannot rely on its old contents after a failure.
  for (int16_t index : {0, 51, -1, 255}) {
    ScreenComponentRecord c = Dirty();
    EXPECT_FALSE(InitScreenLayoutDefaults(index, c)) << index;
    EXPECT_EQ(c, NotApplicable(-1)) << index;
  }
}

TEST(InitScreenLayoutDefaults, SampleComponents) {
  ScreenComponentRecord c = Dirty();
  ASSERT_TRUE(InitScreenLayoutDefaults(2, c));
  // Whole records are compared, so any field not named below must come out as the reset left it; a
  // stray value in an unrelated field fails the test too.
  ScreenComponentRecord want = NotApplicable(-1);
  want.Name = "필드 화면";
  want.X = 0, want.Y = 0, want.Width = 640, want.Height = 480;
  want.FontName = "굴림", want.FontSize = 9, want.FontStyle = 0;
  EXPECT_EQ(c, want);

  c = Dirty();
  ASSERT_TRUE(InitScreenLayoutDefaults(1, c));
  want = NotApplicable(-1);
  want.Name = "로케이션 레이블";
  want.X = 210, want.Y = 7, want.Width = 230;
  want.FontName = "굴림", want.FontSize = 9, want.FontStyle = 0;
  want.BackColor = 0x80FF, want.ForeColor = 0x4080;
  want.Visible = 1, want.Align = 0, want.AutoHeight = -1;
  EXPECT_EQ(c, want);

  c = Dirty();
  ASSERT_TRUE(InitScreenLayoutDefaults(10, c));
  want = NotApplicable(-1);
  want.Name = "인벤토리 영역";
  want.X = 14, want.Y = 45, want.Width = 177, want.Height = 220;
  // This component gets a face but no size or style, so both stay -1.
  want.FontName = "굴림";
  want.BackColor = 0xFFFFFF, want.ForeColor = 0, want.Color3 = 0xFFC0C0, want.Color4 = 0x4080,
  want.Color5 = 0xFFFF;
  EXPECT_EQ(c, want);

  c = Dirty();
  ASSERT_TRUE(InitScreenLayoutDefaults(50, c));
  want = NotApplicable(-1);
  want.Name = "캐릭터 정보 창";
  want.X = 0, want.Y = 0;
  // This one has no font or colours at all, and its width and height stay -1; IsWindow is set to
  // -1, where the reset leaves another value.
  want.Container = 4, want.PauseWhileOpen = 0, want.ShowAtStart = 0, want.IsWindow = -1;
  EXPECT_EQ(c, want);

  c = Dirty();
  ASSERT_TRUE(InitScreenLayoutDefaults(47, c));
  want = NotApplicable(-1);
  want.Name = "Resist Fire";
  want.X = 84, want.Y = 360;
  want.FontName = "굴림", want.FontSize = 9, want.FontStyle = 1;
  want.BackColor = 0x808080, want.ForeColor = 0xFFFF, want.Color3 = 255;
  want.Visible = 1, want.AutoWidth = -1, want.AutoHeight = -1;
  EXPECT_EQ(c, want);
}

// Position, size and name of every component: the table as a whole.
TEST(InitScreenLayoutDefaults, EveryComponentNameAndPlace) {
  // Rows are in component order, so the position in this list is the index minus one. Inserting or
  // moving a row shifts the expectation of every component after it. A -1 is the reset value, left
  // where the table gives no coordinate or size.
  struct Row {
    const char* name;
    int16_t x, y, w, h;
  } rows[] = {
      {"로케이션 레이블", 210, 7, 230, -1}, {"필드 화면", 0, 0, 640, 480},
      {"Descript 메세지 출력부", 15, 15, 370, -1}, {"ConvMsg 얼굴", 25, 25, -64, -64},
      {"ConvMsg 대사 출력부", 110, 40, 470, -1}, {"ConvMsg 이름", 110, 20, -200, -1},
      {"Notice 메세지 출력부", -1, -1, -400, -150}, {"돈 출력부", 15, 18, 150, -1},
      {"아이템 공지", 15, 270, 180, -1}, {"인벤토리 영역", 14, 45, 177, 220},
      {"장착 아이템 아이콘 : 무기", 17, 340, 16, 16}, {"장착 아이템 아이콘 : 갑옷", 17, 365, 16, 16},
      {"장착 아이템 아이콘 : 반지", 17, 391, 16, 16}, {"장착 아이템 아이콘 : 목걸이", 17, 416, 16, 16},
      {"장착 아이템 아이콘 : 부적", 17, 442, 16, 16}, {"장착 아이템 이름 : 무기", 40, 342, 156, -1},
      {"장착 아이템 이름 : 갑옷", 40, 368, 156, -1}, {"장착 아이템 이름 : 반지", 40, 393, 156, -1},
      {"장착 아이템 이름 : 목걸이", 40, 418, 156, -1}, {"장착 아이템 이름 : 부적", 40, 444, 156, -1},
      {"인벤토리 창", 0, 0, -1, -1}, {"아이템 그림", 30, 27, 64, 64},
      {"아이템 이름", 110, 20, -1, -1}, {"아이템 수치 : 기본값", 110, 42, 255, -1},
      {"아이템 수치 : 확장값", 110, -1, 255, -1}, {"아이템 설명", 22, 115, 340, -1},
      {"아이템 설명 창", 127, 130, -1, -1}, {"스킬 영역", 14, 45, 177, 380},
      {"스킬 창", 0, 0, -1, -1}, {"플레이어 이름", 11, 14, -1, -1},
      {"플레이어 클래스", 11, 32, -1, -1}, {"ConvMsg 얼굴", 111, 58, -64, -64},
      {"Vital 게이지", 10, 66, -80, -8}, {"Mana 게이지", 10, 92, -80, -8},
      {"보너스 포인트", 50, 111, -1, -1}, {"레벨", 40, 151, -1, -1},
      {"남은 경험치", 84, 177, -1, -1}, {"총 살해 수", 84, 210, -1, -1},
      {"Vital", 84, 247, -1, -1}, {"Mana", 84, 266, -1, -1},
      {"Vital (원래값)", 147, 247, -1, -1}, {"Mana (원래값)", 147, 266, -1, -1},
      {"Offense (실제값)", 84, 289, -1, -1}, {"Offense (원래값)", 147, 289, -1, -1},
      {"Defense (실제값)", 84, 308, -1, -1}, {"Defense (원래값)", 147, 308, -1, -1},
      {"Resist Fire", 84, 360, -1, -1}, {"Resist Ice", 84, 400, -1, -1},
      {"Resist Lightning", 84, 440, -1, -1}, {"캐릭터 정보 창", 0, 0, -1, -1},
  };
  // Keeps the loop's fixed bound of 50 and the list in step: a missing row stops the build instead
  // of being read past the end.
  static_assert(std::size(rows) == 50);
  for (int16_t i = 1; i <= 50; ++i) {
    ScreenComponentRecord c;
    // Zero here, where the other tests pass -1, shows that InUse is kept rather than set to a
    // constant.
    c.InUse = 0;
    ASSERT_TRUE(InitScreenLayoutDefaults(i, c));
    const Row& r = rows[i - 1];
    EXPECT_EQ(c.Name, r.name) << i;
    EXPECT_EQ(c.X, r.x) << i;
    EXPECT_EQ(c.Y, r.y) << i;
    EXPECT_EQ(c.Width, r.w) << i;
    EXPECT_EQ(c.Height, r.h) << i;
    EXPECT_EQ(c.InUse, 0) << i;
    bool window = i == 21 || i == 27 || i == 29 || i == 50;
    EXPECT_EQ(c.IsWindow, window ? -1 : 0) << i;
  }
}

TEST(ScreenComponentRecord, FiftyFixedBytesAndTwoStrings) {
  ScreenComponentRecord c;
  // This name mixes Latin and Korean text, so its length depends on the encoding: 22 bytes in
  // CP949, but 28 in UTF-8.
  InitScreenLayoutDefaults(3, c);
  c.InUse = -1;
  records::RecordWriter w;
  c.Write(w);
  ASSERT_TRUE(w.Ok());
  // "Descript 메세지 출력부" is 9 + 6 + 1 + 6 = 22 CP949 bytes, "굴림" 4.
  EXPECT_EQ(w.Size(), 50u + 2 + 22 + 2 + 4);
  // InUse comes first as two bytes, and -1 makes the first 0xFF. The name's two-byte length
  // follows at offset 2, low byte first, so 22 appears there.
  EXPECT_EQ(w.Bytes()[0], 0xFF);
  EXPECT_EQ(w.Bytes()[2], 22);
  ScreenComponentRecord back;
  records::RecordReader r(w.Bytes());
  back.Read(r);
  // Reading back restores the strings as well, so the text survives the conversion both ways.
  EXPECT_EQ(back, c);
}

}  // namespace
}  // namespace velna
