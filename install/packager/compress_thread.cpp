/*
 * Packs the archive's entries in a fixed order: the install information, the source folder's tree,
 * then the libraries. CompressThread owns the read buffer that AddFileEntry fills, so it allocates
 * it before the first entry and frees it at the end. A cancel is returned as 1, like success, and
 * AfterCompress tells the two apart by the Cancel flag.
 */
#include <new>

#include "install/common/path_utils.h"
#include "install/packager/builder_paths.h"
#include "install/packager/packager_texts.h"
#include "install/packager/packager_workers.h"

namespace velna::install {
namespace {

constexpr int kVolumeTooSmall = 999;

// The status line of the folder step: the drive for a root, else the folder's own name.
std::string FolderStatus(const std::string& source) {
  char part[kPathSize];
  if (IsRootPath(source.c_str()))
    return texts::PackingDrive(ShownPath(GetPathRoot(source.c_str(), part)));
  return texts::PackingFolder(ShownPath(GetPathFileName(source.c_str(), part)));
}

int Compress(PackagerContext& ctx) {
  ctx.Reports->Status(texts::kStatusInfoFile);
  ctx.Reports->FileLine("");
  if (!AddFileEntry(ctx, ctx.InfoFile, "QBII", true)) return 0;
  if (Cancelled(ctx)) return 1;
  // The first volume holds the archive header and the whole install information.
  if (ctx.VolumeSize < ctx.Writer->total) {
    ErrorBox(ctx, texts::VolumeTooSmall(ctx.Writer->total));
    // Neither 0 nor 1: CompressThread skips its finishing step and AfterCompress takes it as a
    // failure.
    return kVolumeTooSmall;
  }
  if (Cancelled(ctx)) return 1;
  ctx.Reports->Status(FolderStatus(ctx.Args.Source));
  ctx.Reports->FileLine("");
  if (!AddFolderTree(ctx, ctx.Args.Source)) return 0;
  if (Cancelled(ctx)) return 1;
  ctx.Reports->Status(texts::kStatusLibraries);
  ctx.Reports->FileLine("");
  if (!AddDllEntries(ctx)) return 0;
  return 1;
}

}  // namespace

int CompressThread(PackagerContext& ctx) {
  // Without exceptions, so that lack of memory ends in a box.
  ctx.ReadBuffer.reset(new (std::nothrow) unsigned char[kArchiveBufferSize]);
  if (!ctx.ReadBuffer) {
    ErrorBox(ctx, texts::kNoMemory);
    return 0;
  }
  int result = Cancelled(ctx) ? 1 : Compress(ctx);
  if (result == 1) {
    ctx.Reports->Status(texts::kStatusFinishing);
    ctx.Reports->FileLine("");
    ctx.ReadBuffer.reset();
    Pause(ctx, 500);
  }
  ctx.ReadBuffer.reset();
  return result;
}

}  // namespace velna::install
