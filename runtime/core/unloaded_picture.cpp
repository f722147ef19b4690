/*
 * Logs a picture's path and refusal text when it has one, and stays silent when that text is
 * empty.
 */
#include "runtime/core/unloaded_picture.h"

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void LogUnloadedPicture(RuntimeContext& ctx, const std::string& path, const clsDirectDraw& picture) {
  if (!picture.PictureRefusal().empty())
    ctx.Log(path + ": " + picture.PictureRefusal() + "; the game plays without this picture");
}

}  // namespace velna::runtime
