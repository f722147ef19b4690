#pragma once

namespace velna::runtime {

class RuntimeContext;

// Removes what writes of an earlier run, killed midway, left in the game folder, naming each
// in the log. It goes only as deep as the kit writes and stays on the game folder's file
// system; a termination signal ends the program between two entries.
void SweepKilledWrites(RuntimeContext& ctx);

// At a join's start: the same in the program folder's "remotes", where the files of a joiner
// killed amid its download go however young, since under the instance lock no other joiner
// of this folder runs. Without the lock nothing is swept.
void SweepKilledDownloads(RuntimeContext& ctx);

}  // namespace velna::runtime
