/*
 * Helpers the workers share for cancelling, waiting, error boxes and shown paths. Reports may be
 * null here, but the clock, Idle and the boxes must be set before they are used.
 */
#include "install/packager/packager_context.h"

#include "install/common/path_utils.h"
#include "install/common/system_paths.h"
#include "install/packager/packager_texts.h"
#include "platform/text/cp949.h"

namespace velna::install {

// The check point comes first because it may block while the user is asked; the flag read
// afterwards then holds the answer.
bool Cancelled(PackagerContext& ctx) {
  if (ctx.Reports != nullptr) ctx.Reports->CheckPoint();
  return ctx.Cancel.load();
}

void Pause(PackagerContext& ctx, int64_t ms) {
  sys::Clock& clock = *ctx.Services.Clock;
  const int64_t start = clock.NowMs();
  for (int64_t now = start; now - start < ms; now = clock.NowMs()) {
    // Idle may return early, so the clock decides: 200 ms into a pause of 500, it is asked for 300
    // more.
    ctx.Services.Idle(ms - (now - start));
  }
  if (ctx.Reports != nullptr) ctx.Reports->CheckPoint();
}

void ErrorBox(PackagerContext& ctx, std::string_view first_sentence) {
  if (ctx.Cancel.load()) return;
  std::string text(first_sentence);
  text += "\n\n";
  text += texts::kAbortLine;
  ctx.Services.Boxes->Show(text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, texts::kCaption);
}

std::string ShownPath(std::string_view cp949) {
  // A full path is shown as the author's system names it, as the installer shows paths.
  const std::string path(cp949);
  char sys[kSystemPathSize];
  if (IsFullPath(path.c_str()) && ToSystemPath(path.c_str(), sys, sizeof sys)) return sys;
  // Relative paths, and full ones that do not convert, come here.
  return text::FromCp949(cp949);
}

}  // namespace velna::install
