#pragma once

namespace velna::runtime {

class RuntimeContext;

// Removes what writes of an earlier run, killed midway, left in the game folder, naming each
// in the log. It goes only as deep as the kit writes and stays on the game folder's file
// system; a termination signal ends the program between two entries.
void SweepKilledWrites(RuntimeContext& ctx);

}  // namespace velna::runtime
