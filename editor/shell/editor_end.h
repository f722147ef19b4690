#pragma once
#include <memory>
#include <string>

#include "editor/shell/termination_signal.h"

namespace velna::editor {

class EditorContext;

// Writes the files the editor keeps until it ends (mapchips.inf, the palette bookmarks).
// The names of those not written, each followed by CR LF; empty when all were.
std::string WriteFilesAtEnd(EditorContext& ctx);

// The end a termination signal asks for: File > 종료 without a question or a box (nobody is
// there to answer): the window positions and the files above are written, a changed map is
// not saved. Before the start is done it writes nothing. Throws ProgramEnd.
[[noreturn]] void EndOnTermination(EditorContext& ctx);

// SIGTERM and SIGINT end the editor of `ctx` through EndOnTermination, on its loop.
std::unique_ptr<TerminationSignal> EndOnTerminationSignals(EditorContext& ctx);

}  // namespace velna::editor
