/*
 * Reads a sound file, measures its cost for the given use and output format, and words a failure
 * of either step. The cost is measured only after a successful read, and Why and Reason test the
 * read first, so a read failure is the one reported.
 */
#include "platform/audio/measured_sound.h"

#include "platform/audio/sound_file.h"

namespace velna::audio {
namespace {

// The shift rounds down to whole units of 1048576 bytes: 10485760 gives "10MB", one byte less
// "9MB".
std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + "MB"; }

std::string ReadReason(const fs::FileBytes& read) {
  switch (read.Status) {
    case fs::ReadStatus::Ok: return "";
    case fs::ReadStatus::Missing: return "이 파일이 없습니다.";
    case fs::ReadStatus::Unreadable: return "이 파일을 읽을 수 없습니다.";
    case fs::ReadStatus::TooLarge:
      return "이 파일은 너무 커서 읽을 수 없습니다 (최대 " + Megabytes(read.Limit) + ").";
    case fs::ReadStatus::OutOfMemory: return "메모리가 부족해서 이 파일을 읽을 수 없습니다.";
  }
  // Reached only by a value outside the listed ones; with no default above, a compiler can warn
  // when a new status has no text.
  return "";
}

std::string CostReason(const SoundCost& cost) {
  switch (cost.Refusal) {
    case CostRefusal::None: return "";
    case CostRefusal::TooLong:
      return "이 사운드는 너무 길어서 읽을 수 없습니다 (최대 " + std::to_string(kMaxSoundSeconds) +
             "초). 이 파일을 줄이거나 삭제하십시오.";
    case CostRefusal::TooLarge:
      return "이 사운드는 너무 커서 읽을 수 없습니다 (재생 형식으로 최대 " + Megabytes(kMaxDecodedSoundBytes) +
             "). 이 파일을 줄이거나 삭제하십시오.";
    case CostRefusal::TooManyNotes:
      return "이 음악은 MIDI 이벤트가 너무 많아서 읽을 수 없습니다 (모두 최대 " + std::to_string(kMaxMidiEvents) +
             "개, " + std::to_string(kMidiBurstMs) + "ms 안에 최대 " + std::to_string(kMaxMidiEventsAtOnce) +
             "개). 이 파일을 줄이거나 삭제하십시오.";
    case CostRefusal::Unplayable: return std::string(kUnreadableSoundFormat);
  }
  return "";
}

}  // namespace

std::string MeasuredSound::Why() const { return Read.Ok() ? Cost.Why : fs::ReadFailureText(Read); }

// Empty when the file was read and its cost not refused.
std::string MeasuredSound::Reason() const { return Read.Ok() ? CostReason(Cost) : ReadReason(Read); }

MeasuredSound ReadMeasuredSound(const std::filesystem::path& path, SoundUse use, const OutputFormat& out) {
  MeasuredSound sound;
  sound.File = ReadSoundFile(path, sound.Read);
  // After a failed read Cost keeps its initial value, which Why and Reason then do not look at.
  if (sound.Read.Ok()) sound.Cost = MeasureSoundCost(use, sound.File.Bytes, out);
  return sound;
}

}  // namespace velna::audio
