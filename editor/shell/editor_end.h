#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "editor/shell/termination_signal.h"
#include "platform/qt/qt_display_end.h"

namespace velna::editor {

class EditorContext;

// Writes the files the editor keeps until it ends (mapchips.inf, the palette bookmarks).
// The names of those not written, each followed by CR LF; empty when all were.
std::string WriteFilesAtEnd(EditorContext& ctx);

// The end steps of an end nobody is there to answer (a signal, the display's loss): File >
// 종료 without a question or a box: the window positions and the files above are written, a
// changed map is not saved and its loss is logged. Before the start is done they write
// nothing. They run once; `why` names the end in the log.
void RunUnattendedEnd(EditorContext& ctx, std::string_view why);

// The end a termination signal asks for: RunUnattendedEnd, then ProgramEnd with status 0.
[[noreturn]] void EndOnTermination(EditorContext& ctx);

// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the editor of `ctx` through EndOnTermination, on its
// loop.
std::unique_ptr<TerminationSignal> EndOnTerminationSignals(EditorContext& ctx);

// The display's end, which the toolkit ends the editor for (exit status 1), taken where the
// toolkit reports it: RunUnattendedEnd, then the work under way undone (a game-disk build's
// install builder ended and its staging removed), since nothing unwinds through it.
void EndAsDisplayWent(EditorContext& ctx);

// Runs EndAsDisplayWent at the toolkit's report of the display's end, while it lives.
std::unique_ptr<qt::DisplayEnd> EndOnDisplayEnd(EditorContext& ctx);

}  // namespace velna::editor
