/*
 * Declares the main loop's step that reads the list keys.
 */
#pragma once

namespace velna::runtime {

class RuntimeContext;

void ReadListKeys(RuntimeContext& ctx);

}  // namespace velna::runtime
