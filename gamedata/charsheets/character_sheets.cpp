#include "gamedata/charsheets/character_sheets.h"

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/charsheets/char_sheet_list.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace velna {
namespace {

constexpr std::string_view kEditorTitle = "Kestrovane Games Velna";

[[noreturn]] void NoSheets(ui::MessageBoxService& boxes) {
  constexpr std::string_view kText = "캐릭터 이미지가 하나도 없습니다.";
  boxes.Show(kText, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
  throw sys::ProgramEnd(0, std::string(kText));
}

[[noreturn]] void WrongSize(ui::MessageBoxService& boxes, const std::string& path) {
  std::string text = "캐릭터 이미지 크기가 잘못되었습니다 : " + path +
                     "\r\n\r\n이 파일의 크기를 조정하시거나, 혹은 삭제하신 후 다시 실행시켜 "
                     "주십시오.\r\n\r\n\r\n캐릭터 이미지는 가로/세로 64*64 픽셀, 한 줄에 방위당 "
                     "4 프레임, 남-북-서-동 방향으로 4프레임씩 필요합니다";
  boxes.Show(text, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  throw sys::ProgramEnd(0, text);
}

// Sheets named in the one box of those left out; the rest are counted.
constexpr size_t kSheetsNamed = 5;

// One box for all the sheets past the picture budget, however many: how many, the first few
// and why the first was left out.
void SheetsLeftOut(ui::MessageBoxService& boxes, const std::vector<std::string>& paths, const std::string& why) {
  if (paths.empty()) return;
  std::string text = paths.size() == 1 ? std::string("다음 그림 파일을 읽지 못했습니다.")
                                       : "다음 그림 파일 " + std::to_string(paths.size()) + "개를 읽지 못했습니다.";
  text += "\r\n";
  for (size_t i = 0; i < paths.size() && i < kSheetsNamed; ++i) text += "\r\n" + paths[i];
  if (paths.size() > kSheetsNamed) text += "\r\n… 외 " + std::to_string(paths.size() - kSheetsNamed) + "개";
  boxes.Show(text + "\r\n\r\n" + why, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

}  // namespace

CharacterSheets::CharacterSheets() = default;
CharacterSheets::~CharacterSheets() = default;
CharacterSheets::CharacterSheets(CharacterSheets&&) noexcept = default;
CharacterSheets& CharacterSheets::operator=(CharacterSheets&&) noexcept = default;

void LoadCharacterSheets(const fs::GameFolder& game, DirectDrawObject* DirectDraw,
                         uint32_t ColorKey, ui::MessageBoxService& boxes,
                         std::vector<std::unique_ptr<clsDirectDraw>>& CharImageSurfaces,
                         CharacterSheets& sheets) {
  std::vector<std::string> names = ListCharacterSheets(game);
  if (names.empty()) NoSheets(boxes);

  // A sheet that already has a surface is reloaded into it: characters draw from these
  // objects directly. Only the missing ones are created, and kept aside until all passed.
  std::vector<std::unique_ptr<clsDirectDraw>> created(names.size());
  std::vector<std::string> left_out;
  std::string why_left_out;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string path = game.Resolve("chars\\" + names[i]).value_or(fs::Path()).string();
    clsDirectDraw* surface =
        i < CharImageSurfaces.size() ? CharImageSurfaces[i].get() : nullptr;
    if (!surface) {
      created[i] = std::make_unique<clsDirectDraw>();
      surface = created[i].get();
    }
    InitializeSurfaceArgs args;
    args.FilePath = path;
    args.TransparentColor = ColorKey;
    surface->InitializeSurface(DirectDraw, args);
    // A sheet that cannot be held or read as a picture (past the budget or a surface's bounds,
    // damaged) is named and left empty: the editor goes on.
    if (!surface->Surface()) {
      if (left_out.empty()) why_left_out = surface->PictureRefusal();
      left_out.push_back(path);
      continue;
    }
    if (!CharSheetSizeOk(surface->Width(), surface->Height())) WrongSize(boxes, path);
  }
  SheetsLeftOut(boxes, left_out, why_left_out);

  auto rows = static_cast<int32_t>((names.size() + kThumbnailColumns - 1) / kThumbnailColumns);
  auto thumbnails = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = "the character sheets' thumbnails";
  args.Width = kThumbnailColumns * kCharFrameSize;
  args.Height = kCharFrameSize * std::max(rows, 1);
  args.TransparentColor = ColorKey;
  thumbnails->InitializeSurface(DirectDraw, args);
  auto sheet = [&](size_t i) -> const clsDirectDraw& {
    return created[i] ? *created[i] : *CharImageSurfaces[i];
  };
  for (size_t i = 0; i < names.size(); ++i) {
    auto col = static_cast<int32_t>(i % kThumbnailColumns);
    auto row = static_cast<int32_t>(i / kThumbnailColumns);
    thumbnails->BLTFast(sheet(i), col * kCharFrameSize, row * kCharFrameSize, kCharFrameSize,
                        kCharFrameSize, 0, 0);
  }

  // Surfaces of sheets that are gone stay alive: a character may still draw from one.
  for (size_t i = names.size(); i < CharImageSurfaces.size(); ++i) {
    if (CharImageSurfaces[i]) sheets.RetiredSurfaces.push_back(std::move(CharImageSurfaces[i]));
  }
  CharImageSurfaces.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (created[i]) CharImageSurfaces[i] = std::move(created[i]);
  }
  sheets.CharImageCount = static_cast<int16_t>(std::min<size_t>(names.size(), INT16_MAX));
  sheets.CharImageNames = std::move(names);
  sheets.ThumbnailSheet = std::move(thumbnails);
}

}  // namespace velna
