#pragma once
#include "platform/qt/qt_termination_signal.h"

namespace velna::editor {

using TerminationSignal = qt::TerminationSignal;

}  // namespace velna::editor
