#pragma once

namespace velna::install {

// The Debian packages the game runtime needs on the player's machine: its shared libraries,
// the Korean fonts it draws text with and the soundfont its MIDI music plays through. The
// runtime is shipped alone and these come from the system, so the installer names them.
inline constexpr const char* kRuntimePackages[] = {
    "libc6",        "libgcc-s1",      "libstdc++6",  "libsdl2-2.0-0",      "libsdl2-mixer-2.0-0",
    "libfreetype6", "libfontconfig1", "libx11-6",    "fonts-nanum",        "timgm6mb-soundfont",
};

}  // namespace velna::install
