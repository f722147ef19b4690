/*
 * Writes what the map editor reads beside the game itself: macros, tips, help pages, the palette's
 * tile table and two backup folders. One entry point runs four helpers in turn, each writing
 * through the FolderWriter it is handed. No helper reads what another wrote, so their order is
 * free. The texts are literals, while the tile table is binary and built in memory first.
 */
#include "tools/demo/demo_editor_files.h"

#include <array>
#include <string>
#include <vector>

#include "records/record_writer.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {

namespace {

// The first space ends a macro's name, so a name cannot hold one, though the text after it can: 인사
// expands to the whole greeting.
void WriteMacros(FolderWriter& out) {
  out.PutText("macros.dat",
          {"' 스크립트 편집기의 매크로: 이름, 빈칸 하나, 그 다음은 펼쳐질 글",
           "인사 어서 오세요. 작은 마을에 오신 것을 환영합니다.",
           "작별 조심해서 가세요. 또 들러 주세요.",
           "'",
           "상점 무엇을 사시겠습니까?"});
}

// A tip's fields carry no labels and are known by their place after the start marker, so a dropped
// line would shift the rest. In the sound tip 4 is the rating, 13 the linked command, and the text
// starts on the sixth line.
void WriteTips(FolderWriter& out) {
  out.PutText("helps\\release\\tips.txt",
          {"; 오늘의 팁: 시작 줄, 제목, 지은이, 분류, 평점, 연결 명령 번호, 글 일곱 줄까지",
           "오늘의 팁 모음",
           "<//START>",
           "팔레트 책갈피",
           "데모 팀",
           "맵 편집",
           "5",
           "0",
           "팔레트에서 자주 쓰는 칩을 고른 뒤 Shift 와 Z, X, C, V, B 중 하나를 누르면",
           "그 자리가 책갈피로 남습니다.",
           "Shift 없이 같은 글쇠를 누르면 바로 그 칩으로 갑니다.",
           "<//START>",
           "레이어 고르기",
           "데모 팀",
           "맵 편집",
           "4",
           "0",
           "바닥, 개체, 천정, 길/벽 가운데 지금 그릴 레이어를",
           "도구 모음의 레이어 목록에서 고르십시오.",
           "<//START>",
           "맵 시험하기",
           "데모 팀",
           "실행",
           "5",
           "0",
           "실행 메뉴의 단일 실행은 지금 열린 맵 하나만 런타임에서 돌려 봅니다.",
           "먼저 맵을 저장해 두십시오.",
           "<//START>",
           "효과음 들어 보기",
           "데모 팀",
           "사운드",
           "4",
           "13",
           "sounds 폴더의 웨이브 파일은 등록정보 메뉴의 사운드 리소스에서",
           "미리 들어 볼 수 있습니다.",
           "바로 가기를 누르면 지금 그 목록을 엽니다.",
           "<//START>",
           "도움말 읽기",
           "데모 팀",
           "도움말",
           "3",
           "7",
           "F1 키는 도움말 항목을, Ctrl+F1 키는 릴리즈 도움말을 엽니다.",
           "목록에서 Enter 를 누르면 그 글을 보여 주고, Esc 를 누르면 목록으로 돌아옵니다."});
}

// The help pages the editor's help browser lists (title on line 2 of a release page, line 9
// of an update page) and the script reference pages its trigger help opens.
void WriteHelpPages(FolderWriter& out) {
  out.PutText("helps\\release\\start.txt",
          {"벨르나 도움말 1", "처음 시작하기",
           "",
           "1. 파일 메뉴의 새 맵으로 맵을 만들고 크기와 바닥 칩을 고릅니다.",
           "2. 왼쪽 팔레트에서 칩을 고르고 맵 위에서 마우스 왼쪽 단추로 칠합니다.",
           "3. 저장한 뒤 실행 메뉴의 지금 실행으로 게임을 돌려 봅니다."});
  out.PutText("helps\\release\\layers.txt",
          {"벨르나 도움말 2", "레이어와 길/벽",
           "",
           "바닥(레이어 1), 개체(2A, 2B, 2C), 천정(레이어 3)이 차례로 그려집니다.",
           "길/벽 레이어는 반 칸 단위로, 1 은 벽, 2 는 보이는 벽입니다."});
  out.PutText("helps\\release\\sounds.txt",
          {"벨르나 도움말 3", "소리와 음악",
           "",
           "sounds 폴더의 .wav 는 효과음, .mid 와 .mp3 는 배경 음악입니다.",
           "등록정보 메뉴의 사운드 리소스에서 미리 들어 볼 수 있습니다."});
  out.PutText("helps\\updates\\v100.txt",
          {"업데이트 정보", "", "판 : 1.00", "날짜 : 2026년 12월", "", "", "", "",
           "1.00 - 첫 판",
           "",
           "데모 게임과 함께 편집기, 런타임, 설치 파일 만들기가 들어 있습니다."});
  // The script reference pages (helps\\*.txt) are the script editor's: demo_script_pages.cpp.
}

// Each row of the sheet has its own layer; the roof pieces mirror into each other.
void WriteMapChipInfo(FolderWriter& out) {
  constexpr int32_t n = kSheetColumns * kSheetRows;
  // Entry 0 names tile 1. Too many names do not compile, but too few leave null pointers at the
  // end, so a larger sheet needs its names added here, empty ones included.
  const std::array<const char*, n> names = {
      "풀밭", "꽃밭", "흙길", "돌길", "물", "모래", "나무 바닥", "짙은 풀밭",
      "꽃", "자갈", "덤불", "그루터기", "바위", "울타리", "나무통", "상자",
      "벽", "창문 벽", "문", "우물", "가로등", "팻말", "보물 상자", "절벽",
      "나무 윗부분", "나무 아랫부분", "지붕 왼쪽", "지붕 가운데", "지붕 오른쪽", "지붕 위 왼쪽", "지붕 위 가운데",
      "지붕 위 오른쪽",
      "동굴 바닥", "동굴 이끼", "동굴 길", "동굴 돌바닥", "동굴 물", "동굴 모래", "동굴 나무 바닥", "동굴 깊은 바닥",
      "저장석", "", "", "", "", "", "", ""};
  records::RecordWriter w;
  w.Int32(n);
  for (int32_t t = 1; t <= n; ++t) {
    const int32_t row = (t - 1) / kSheetColumns;
    const bool flat = t == tile::kFlowers || t == tile::kPebbles;
    // The row decides before the flat test, which therefore matters just for tiles outside rows 0,
    // 3 and 4. With eight columns, tile 25 is in row 24 / 8 = 3 and gets 4, while a tile of row 5
    // falls through to 2.
    const uint8_t layer = row == 0 || row == 4 ? 0 : row == 3 ? 4 : flat ? 1 : 2;
    w.Byte(layer);
  }
  for (const char* name : names) w.String(name);
  // Pairs are listed in both directions, so mirroring twice gives the tile back; a tile not listed
  // is its own mirror image.
  auto mirror_x = [](int16_t t) -> int16_t {
    if (t == tile::kRoofLeft) return tile::kRoofRight;
    if (t == tile::kRoofRight) return tile::kRoofLeft;
    if (t == tile::kRoofTopLeft) return tile::kRoofTopRight;
    if (t == tile::kRoofTopRight) return tile::kRoofTopLeft;
    return t;
  };
  auto mirror_y = [](int16_t t) -> int16_t {
    if (t == tile::kCrownTop) return tile::kCrownBottom;
    if (t == tile::kCrownBottom) return tile::kCrownTop;
    return t;
  };
  for (int16_t t = 1; t <= n; ++t) w.Int16(mirror_x(t));
  for (int16_t t = 1; t <= n; ++t) w.Int16(mirror_y(t));
  // Checked once after the last field, so a table that failed part way is reported and never put
  // in the folder.
  if (!w.Ok()) {
    out.Fail("mapchips.inf: " + w.Error());
    return;
  }
  out.Put("mapchips.inf", w.Bytes());
}

}  // namespace

void WriteDemoEditorFiles(FolderWriter& out) {
  WriteMacros(out);
  WriteTips(out);
  WriteHelpPages(out);
  WriteMapChipInfo(out);
  // Saving a map or deleting one keeps the old files here; the editor does not make them.
  out.Folder("_MAPBAK");
  out.Folder("_EVTBAK");
}

}  // namespace velna::demo
