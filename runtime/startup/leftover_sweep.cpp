#include "runtime/startup/leftover_sweep.h"

#include <filesystem>

#include "platform/fs/temporaries.h"
#include "runtime/core/game_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/termination_end.h"
#include "runtime/session/file_receive.h"

namespace velna::runtime {

void SweepKilledWrites(RuntimeContext& ctx) {
  fs::SweepWalk walk;
  // The deepest folder the kit writes to is a received file's: "remotes", the title, a data
  // folder and its folders. A deeper leftover is swept by the next write of its own target.
  walk.max_depth = static_cast<int>(kMaxReceivedPathElements) - 1;
  walk.stop = [&ctx] { return ctx.TerminationRequested(); };
  walk.removed = [&ctx](const fs::Path& folder, std::span<const std::string> names) {
    LogSwept(ctx, folder, names);
  };
  if (!fs::RemoveStaleTemporariesUnder(ctx.Run.GamePath, std::filesystem::file_time_type::clock::now(), walk))
    EndIfTerminationRequested(ctx);
}

}  // namespace velna::runtime
