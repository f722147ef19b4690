/*
 * Builds one runtime around the services it is given, supplies its own fonts, random source and
 * local time where those are absent, and connects the engine host to them. Construction validates
 * the services first, then creates the members, then sets the engine's pointers. Log lines from
 * the drawing and script text parts end up in the same limited log as the runtime's own.
 */
#include "runtime/core/runtime_context.h"

#include <iostream>
#include <stdexcept>

#include "engine/characters/cls_characters.h"
#include "engine/random/seeded_random.h"
#include "platform/sys/system_local_time.h"
#include "platform/sys/termination.h"
#include "runtime/screen/window_events.h"

namespace velna::runtime {

namespace {

// Runs inside the first member initializer, so a null service throws before later initializers
// dereference it. Fonts, Random, LocalTime and Termination may be null.
const RuntimeServices& Checked(const RuntimeServices& s) {
  if (!s.Clock || !s.Window || !s.Audio || !s.MessageBoxes || !s.InstanceLock)
    throw std::invalid_argument("RuntimeContext: a required service is missing");
  return s;
}

}  // namespace

// Members are initialized in the order the class declares them: own_fonts_ has to stay declared
// ahead of DirectDraw, which receives a reference to it.
RuntimeContext::RuntimeContext(const RuntimeServices& services)
    : Services(Checked(services)),
      LogStream(&std::cerr),
      own_fonts_(Services.Fonts ? nullptr : std::make_unique<gfx::FontSystem>()),
      DirectDraw(*Services.MessageBoxes, Services.Fonts ? *Services.Fonts : *own_fonts_),
      Calls(DefaultRuntimeCalls()),
      events_(std::make_unique<RuntimeWindowEvents>(*this)) {
  if (!Services.Random) own_random_ = std::make_unique<SeededRandom>(RunSeed());
  if (!Services.LocalTime) own_local_time_ = std::make_unique<sys::SystemLocalTime>();
  local_time_ = Services.LocalTime ? Services.LocalTime : own_local_time_.get();
  Engine.DirectDraw = &DirectDraw;
  Engine.MessageBoxes = Services.MessageBoxes;
  Engine.Clock = Services.Clock;
  // Engine holds plain pointers; the fallback source stays owned by own_random_.
  Engine.Random = Services.Random ? Services.Random : own_random_.get();
  // The runtime has no use for the editor's cell hook nor the debug refresh.
  Engine.OnLayerCellChanged = [](uint8_t, int16_t, int16_t, bool, int32_t) {};
  Engine.RefreshDebugHook = [] {};
  // Both callbacks capture this, which stays valid because the context can be neither copied nor
  // moved.
  DirectDraw.SetLog([this](std::string_view line) { Log(line); });
  ScriptTexts.SetLog([this](std::string_view line) { Log(line); });
}

RuntimeContext::~RuntimeContext() = default;

bool RuntimeContext::TerminationRequested() const {
  return Services.Termination && Services.Termination->Requested();
}

void RuntimeContext::Log(std::string_view line) {
  if (!LogStream) return;
  // The line is cut before the limiter sees it, so what is admitted is exactly what is written.
  const std::string bounded = sys::BoundLogLine(line, log_limiter_.Limits().max_line_bytes);
  const sys::LogLimiter::Admission admitted = log_limiter_.Admit(Frame.CurrentTick, bounded);
  // The notice of omitted lines goes out ahead of the current line, even when that line is itself
  // held back.
  if (!admitted.left_out.empty()) *LogStream << "velnarun: " << admitted.left_out << '\n';
  if (admitted.write) *LogStream << "velnarun: " << bounded << '\n';
}

void RuntimeContext::LogInFull(std::string_view line) {
  // Using the line's own length as the bound means nothing is cut.
  if (LogStream) *LogStream << "velnarun: " << sys::BoundLogLine(line, line.size()) << '\n';
}

void RuntimeContext::FlushLog() {
  const std::string left = log_limiter_.Flush();
  if (LogStream && !left.empty()) *LogStream << "velnarun: " << left << '\n';
}

}  // namespace velna::runtime
