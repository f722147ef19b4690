#include "runtime/startup/leftover_sweep.h"

#include <filesystem>

#include "platform/fs/temporaries.h"
#include "runtime/core/game_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/termination_end.h"
#include "runtime/session/file_receive.h"

namespace velna::runtime {
namespace {

// Sweeps `folder` to `depth` levels down, logging each removal; a termination signal ends the
// program there.
void Sweep(RuntimeContext& ctx, const fs::Path& folder, int depth, bool received_any_age) {
  fs::SweepWalk walk;
  walk.max_depth = depth;
  walk.stop = [&ctx] { return ctx.TerminationRequested(); };
  walk.removed = [&ctx](const fs::Path& in, std::span<const std::string> names) { LogSwept(ctx, in, names); };
  if (received_any_age)
    walk.any_age = [](std::string_view name) { return fs::IsTemporaryWithPart(name, kReceivePart); };
  if (!fs::RemoveStaleTemporariesUnder(folder, std::filesystem::file_time_type::clock::now(), walk))
    EndIfTerminationRequested(ctx);
}

}  // namespace

void SweepKilledWrites(RuntimeContext& ctx) {
  // The deepest folder the kit writes to is a received file's: "remotes", the title, a data
  // folder and its folders. A deeper leftover is swept by the next write of its own target.
  Sweep(ctx, ctx.Run.GamePath, static_cast<int>(kMaxReceivedPathElements) - 1, false);
}

void SweepKilledDownloads(RuntimeContext& ctx) {
  if (!ctx.Run.InstanceLockHeld) return;
  // Below "remotes": the title, a data folder and its folders.
  Sweep(ctx, ctx.Resources.ProgramFolder / "remotes", static_cast<int>(kMaxReceivedPathElements) - 2, true);
}

}  // namespace velna::runtime
