#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_cost.h"
#include "platform/fs/bounded_read.h"

namespace velna::audio {

// Why a sound of no kind the device plays (or one it could not decode) is not read.
inline constexpr std::string_view kUnreadableSoundFormat =
    "이 형식의 사운드를 읽을 수 없습니다. 이 파일을 삭제하거나 포맷을 변환하십시오.";

// A sound file read once, within its bound, and measured for the device it goes to: the one
// road from a file to a device, for the runtime's effects, music and MP3 and the editor's
// previews alike, so each plays only what the others would.
struct MeasuredSound {
  SoundFile File;      // once Ok(), the bytes the device may be handed: the measure's own
  fs::FileBytes Read;  // how the read went (its bytes are in File)
  SoundCost Cost;      // measured only when read

  bool Ok() const { return Read.Ok() && Cost.Refusal == CostRefusal::None; }
  // Why it may not go to the device, for the log; "" when it may.
  std::string Why() const;
  // The same in a sentence for the one who chose the file (a box's last line); "" when it may.
  std::string Reason() const;
};

MeasuredSound ReadMeasuredSound(const std::filesystem::path& path, SoundUse use, const OutputFormat& out);

}  // namespace velna::audio
