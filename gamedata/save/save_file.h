#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gamedata/database/bool16.h"
#include "gamedata/database/player_record.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/save/save_records.h"
#include "records/record_writer.h"

namespace velna {

inline constexpr size_t kSavePaletteBytes = 1024;
inline constexpr size_t kSaveGlobalCounters = 512;
inline constexpr size_t kSaveLocalCounters = 32;
inline constexpr size_t kSaveStatSlots = 8;
inline constexpr size_t kSaveMenuFlags = 256;
inline constexpr size_t kSaveTitleMaxChars = 255;
// The title's length byte and at most two bytes a character.
inline constexpr size_t kSaveTitleMaxBytes = 1 + 2 * kSaveTitleMaxChars;
// The inventory list holds at most this many rows.
inline constexpr size_t kSaveInventoryRows = 1000;

// Where the game was left: the current map and position, the lists, music, screen and
// view, as the last part of a save file stores it.
struct SessionRecord {
  std::string MapName;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Direction = 0;
  std::vector<std::string> InventoryTexts;
  std::vector<std::string> InventoryTips;
  std::vector<int16_t> InventoryTags;
  std::vector<std::string> SkillTips;
  std::string Bgm;
  int32_t Volume = 0;
  Bool16 BattleMode;
  std::string LocationCaption;  // "" when the label was hidden
  int32_t Money = 0;
  int16_t Night = 0;
  int16_t RadiusIndex = 0;
  std::string FieldBack;
  int16_t HScroll = 0;
  int16_t VScroll = 0;
  std::vector<TimerRecord> Timers;
  Bool16 WeatherOn;
  uint8_t WeatherKind = 0;  // 0 one picture, 1 an animation
  std::string WeatherName;
  int16_t WeatherMode = 0;
  // Scroll centre x, y, the two unused values, scroll target x, y, step, scroll state.
  std::array<int32_t, 8> ViewScroll{};
  std::string Mp3;
  uint8_t Lightning = 0;
  std::string Caption35;
  uint8_t AppliedScreenMode = 0;
  std::array<int16_t, kSaveMenuFlags> MenuAllowed{};
  int16_t MouseOn = 0;
  int16_t MouseCursor = 0;
  uint8_t MouseHotX = 0;
  uint8_t MouseHotY = 0;
  bool operator==(const SessionRecord&) const = default;
};

// A saved game (saves\game0N.sav) in the order the file holds it. Counted tables keep their
// count beside max(count, 1) records, as the file does.
struct SaveFile {
  std::string Title;  // "『map text』- mm월 dd일"
  std::array<uint8_t, kSavePaletteBytes> Palette{};
  int16_t LoopingSoundCount = 0;
  std::vector<std::string> LoopingSounds = std::vector<std::string>(1);
  int32_t NPCCount = 0;
  std::vector<NPCRecord> NPCs = std::vector<NPCRecord>(1);
  PlayerRecord Player;
  std::array<std::string, kSaveGlobalCounters> GlobalCounters;
  std::array<std::string, kSaveLocalCounters> LocalCounters;
  uint8_t ScreenMode = 0;
  std::vector<MapStateRecord> MapStates = std::vector<MapStateRecord>(1);  // never empty
  std::array<PlayerRecord, kSaveStatSlots> StatSlots;
  SessionRecord Session;
  bool operator==(const SaveFile&) const = default;
};

// The file's bytes. False, with the reason in *Why, for what the format cannot hold: a
// title over 255 characters, text without a CP949 form, a string over 65,535 bytes,
// tables out of step with their counts.
bool WriteSaveFile(const SaveFile& file, std::vector<uint8_t>& bytes, std::string* Why = nullptr);

// Reads a whole save file into `file` (left unchanged on failure). The file must be exactly
// one save: counts and array headers that fit the bytes left (one-dimensional from 0, or
// never sized), at most 1,000 inventory rows, valid CP949 text, and nothing after the
// session. False, with the reason in *Why, otherwise.
// *End, when given, is where the session ended, once the parse got that far (else it is
// left alone).
bool ReadSaveFile(std::span<const uint8_t> bytes, SaveFile& file, std::string* Why = nullptr,
                  size_t* End = nullptr);

// Reads only the title (the slot chooser's caption): "" for a file too short to hold it or
// whose title is not CP949.
std::string ReadSaveTitle(std::span<const uint8_t> bytes);

}  // namespace velna
