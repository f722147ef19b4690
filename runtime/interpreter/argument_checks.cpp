/*
 * Tests the text arguments of script commands against the loaded game: the game folder, the map's
 * size, the item list and the character images. The checks keep no state and do not depend on each
 * other. Texts that stand for numbers are converted first and then compared, and a logged failure
 * ends with the rejected text.
 */
#include "runtime/interpreter/argument_checks.h"

#include <filesystem>
#include <string>

#include "engine/layer5/cls_layer5.h"
#include "platform/fs/game_folder.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/startup/data_loading.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {

bool CheckFileExists(RuntimeContext& ctx, std::string_view FileName, bool Quiet) {
  if (FileName == "pals\\") return false;
  // Names from scripts go through the game folder's resolver: one that would leave the
  // folder is no file of the game.
  auto path = ResolveGameFile(ctx, FileName);
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing; a folder is
  // refused too.
  if (path && std::filesystem::is_regular_file(*path, ec)) return true;
  if (!Quiet) LogCommandError(ctx, "지정한 파일이 없습니다 : " + ShownPath(ctx.Run.GamePath, FileName));
  return false;
}

bool CheckLayerNumber(RuntimeContext& ctx, std::string_view Text) {
  int32_t n = ToInt32(Text);
  if (n > 0 && n < 6 && Text != "5") return true;
  LogCommandError(ctx, "레이어가 잘못되었습니다 : " + std::string(Text));
  return false;
}

bool CheckLayer5Position(RuntimeContext& ctx, std::string_view X, std::string_view Y) {
  const clsLayer5* view = ctx.Map.MapLayer.get();
  const int64_t w = view ? view->WidthNumber() : 0;
  const int64_t h = view ? view->HeightNumber() : 0;
  const int64_t x = ToInt32(X);
  const int64_t y = ToInt32(Y);
  // Layer 5 has two cells per tile each way, and the outermost cells are refused: a map 10 tiles
  // wide accepts x from 1 to 18. Without a map both sizes are 0 and no position passes.
  if (x > 0 && x < 2 * w - 1 && y > 0 && y < 2 * h - 1) return true;
  LogCommandError(ctx, "Layer 5 한도를 벗어난 위치입니다 : " + std::string(X) + "," + std::string(Y));
  return false;
}

int32_t CheckItemExists(RuntimeContext& ctx, std::string_view ItemName) {
  int32_t index = FindItemIndex(ctx, ItemName);
  if (index == -1) LogCommandError(ctx, "존재하지 않는 아이템입니다 : " + std::string(ItemName));
  return index;
}

bool CheckCharImageExists(RuntimeContext& ctx, std::string_view ImageName) {
  int32_t i = FindCharImage(ctx, ImageName);
  // Finding the name is not enough: the index must also have an entry among the loaded surfaces.
  if (i > -1 && static_cast<size_t>(i) < ctx.Engine.CharImageSurfaces.size()) return true;
  LogCommandError(ctx, "캐릭터 이미지가 없습니다 : " + std::string(ImageName));
  return false;
}

bool CheckByteRange(RuntimeContext& ctx, std::string_view Text) {
  // Compared at full width, so 256 is refused rather than wrapping to 0.
  int32_t n = ToInt32(Text);
  if (n >= 0 && n <= 255) return true;
  LogCommandError(ctx, "0에서 255 사이여야 합니다 : " + std::string(Text));
  return false;
}

bool CheckTilePosition(RuntimeContext&, std::string_view, std::string_view, bool) { return false; }
bool CheckTileValue(RuntimeContext&, std::string_view) { return false; }

}  // namespace velna::runtime
