#pragma once

namespace velna::runtime {

class RuntimeContext;

// One pass of a modal wait: at most every 10 ms the open message windows are redrawn (one
// typing step) and the screen presented when that changed it; when a frame is due, one is composed without
// presenting it and, when asked and the game is not paused, the characters' contacts are
// checked. Callers pump the window's events after it.
void RefreshScreenNow(RuntimeContext& ctx, bool CheckContacts);

// When RefreshScreenNow has work next: the windows' next step while a box types or the
// back buffer holds a picture not yet shown, else the next frame. Waits sleep until then.
int64_t NextRefreshDue(const RuntimeContext& ctx);

// How long a modal wait may sleep in the window's pump after RefreshScreenNow: until
// NextRefreshDue; while the boxes stand typed out and shown over a still screen
// (ScreenStill), until an event comes (kRestSliceMs at a time).
int RefreshWaitMs(RuntimeContext& ctx);

}  // namespace velna::runtime
