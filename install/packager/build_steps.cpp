/*
 * Carries a build from one worker to the next: every function takes a finished worker's result,
 * cleans up after a failure or a cancel, and otherwise readies the shared context for what
 * follows. The order is prepare, count, compress. The setup grows under the marked name in
 * PartOutput, opened after the count and moved to the user's output name once the archive is
 * finished. A result of 1 is not enough to go on, since a cancelled worker may return 1 too, so
 * Cancel is tested beside it.
 */
#include <unistd.h>

#include "install/archive/archive_format.h"
#include "install/common/file_utils.h"
#include "install/packager/output_parts.h"
#include "install/packager/packager_texts.h"
#include "install/packager/packager_workers.h"

namespace velna::install {

bool AfterPrepare(PackagerContext& ctx, int result) {
  if (result != 1 || ctx.Cancel.load()) {
    DeleteInfoFile(ctx);
    return false;
  }
  // CountEntry adds to both totals and CountThread does not clear them, so an earlier build's
  // bytes would count again without this.
  ctx.ProgressTotal = 0;
  ctx.SpaceTotal = 0;
  ctx.Cancel = false;
  return true;
}

bool AfterCount(PackagerContext& ctx, int result) {
  if (result != 1 || ctx.Cancel.load()) {
    DeleteInfoFile(ctx);
    return false;
  }
  const std::string& output = ctx.Args.Output;
  // Written under a marked name: only a finished setup takes the output's, which nothing but
  // a file may hold meanwhile.
  const FileKind held = GetFileFacts(output.c_str()).kind;
  const bool named = (held == FileKind::Missing || held == FileKind::File) && PartPathOf(output, ctx.PartOutput);
  // The setup file is a program the user starts.
  const int fd = named ? OpenForWrite(ctx.PartOutput.c_str(), true, 0755) : -1;
  if (fd < 0) {
    DeleteInfoFile(ctx);
    ErrorBox(ctx, texts::OutputNotRenewable(ShownPath(output)));
    return false;
  }
  const std::span<const uint8_t> stub = ctx.Services.Stub;
  const bool written = WriteExact(fd, stub.data(), static_cast<uint32_t>(stub.size())) != 0;
  const bool closed = close(fd) == 0;
  if (written && closed) {
    ctx.Writer = ArchiveCreate(ctx.PartOutput.c_str(), StubSize, ctx.VolumeSize);
  }
  // Reached alike by a failed write, a failed close and a failed ArchiveCreate.
  if (ctx.Writer == nullptr) {
    RemoveFile(ctx.PartOutput.c_str());
    DeleteInfoFile(ctx);
    ErrorBox(ctx, texts::kBuildError);
    return false;
  }
  ctx.ProgressCount = 0;
  ctx.Cancel = false;
  return true;
}

int AfterCompress(PackagerContext& ctx, int result) {
  DeleteInfoFile(ctx);
  bool failed = result != 1;
  // Taken while the writer is still there; CommitParts needs the number after it is gone.
  const uint32_t volumes = ctx.Writer->volume_index;
  // Runs after a failure or a cancel as well; a cancelled build just gets no box for it.
  if (ArchiveFinish(ctx.Writer) != 0) {
    if (!ctx.Cancel.load()) ErrorBox(ctx, texts::kFinishError);
    failed = true;
  }
  ctx.Writer = nullptr;
  if (failed || ctx.Cancel.load()) {
    DeleteOutputAndVolumes(ctx.PartOutput);
    return 0;
  }
  if (!CommitParts(ctx.PartOutput, ctx.Args.Output, volumes)) {
    ErrorBox(ctx, texts::kFinishError);
    return 0;
  }
  ctx.Reports->Status(texts::kDone);
  ctx.Reports->FileLine("");
  ctx.Services.Boxes->Show(texts::kDone, ui::MsgIcon::None, ui::MsgButtons::Ok, texts::kCaption);
  return 1;
}

}  // namespace velna::install
