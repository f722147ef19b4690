#pragma once
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The sounds folder: WAV effects (the interface, dialogue, combat and basic sounds the game
// settings name), the town's MIDI music and the field's MP3 music, all synthesised here.
void WriteDemoSounds(FolderWriter& out);

}  // namespace velna::demo
