/*
 * Declares the call that joins a master at a given address.
 */
#pragma once
#include <string>

namespace velna::runtime {

class RuntimeContext;

bool JoinMaster(RuntimeContext& ctx, const std::string& Address);

}  // namespace velna::runtime
