#pragma once

namespace velna::runtime {

class RuntimeContext;

// Opens the session as this machine's master: listens, then starts a new session game. A
// port already taken leaves NetRole empty.
void StartMaster(RuntimeContext& ctx);

}  // namespace velna::runtime
