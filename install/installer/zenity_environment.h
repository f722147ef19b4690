#pragma once

namespace velna::install {

// zenity's statuses as the installer reads them, set in its environment whatever the session
// sets: OK 0; Cancel one of its own, for zenity also ends 1 when its connection to the display is
// cut (by the server, an X client's kill, a forwarding that drops it) and no press ends so then;
// Escape, the close box and the extra buttons another (zenity ends an extra button as Escape,
// or by ZENITY_EXTRA), an extra button printing its label.
constexpr int kZenityCancelCode = 51;
constexpr int kZenityEscapeCode = 50;
constexpr const char* kZenityStatusEntries[] = {"ZENITY_OK=0", "ZENITY_CANCEL=51", "ZENITY_ESC=50",
                                                "ZENITY_EXTRA=50"};

// The environment zenity starts in: `session`'s (null-ended) with zenity's statuses set and,
// with `in_utf8` (the session's locale does not read UTF-8), LC_ALL=C.UTF-8 (zenity then refuses
// every text that is not ASCII); each of those once, in place of the session's. malloc'd and
// null-ended; none when memory is short.
char** ZenityEnvironment(char* const* session, bool in_utf8);

}  // namespace velna::install
