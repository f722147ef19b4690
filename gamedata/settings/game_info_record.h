#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/map/start_position_record.h"
#include "records/key_binding_record.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/screen_component_record.h"

namespace velna {

inline constexpr size_t kScreenComponentCount = 256;
using ScreenComponentTable = std::array<ScreenComponentRecord, kScreenComponentCount>;

// The game's settings as game.inf stores them behind the system captions. Event fields name
// public events, sound fields files of the sounds folder; empty is none.
struct GameInfoRecord {
  std::string Title;
  int16_t Version = 0;  // 1000 to 9999, shown as d.dd.d
  std::string Author;
  uint8_t UserMenuCount = 0;  // extra entries of the game menu: 0 to 2
  StartPositionRecord StartPosition;
  std::string MenuEvent1;
  std::string MenuEvent2;
  std::string MenuMoveSound;
  std::string MenuSelectSound;
  std::string BasicSound;
  std::string LevelUpSound;
  std::string KeyEvent1;
  std::string KeyEvent2;
  std::string KeyEvent3;
  std::string KeyEvent4;
  KeyBindingRecord Keys;
  std::string TimerEvent;
  std::string DialogueSound;
  std::string MoveEvent;
  std::string LevelUpEvent;
  std::string HitTakenEvent;
  std::string HitEvent;
  std::string KillEvent;
  std::string ShotEvent;
  std::string GetEvent;
  std::string ChangeEvent;
  ScreenComponentTable Components;
  std::string KeyUpEvent;
  std::string KeyEvent5;
  std::string KeyEvent6;
  std::string KeyEvent7;
  std::string KeyEvent8;
  std::string ClickEvent;
  int16_t WindowedOnly = 0;  // -1: the game always runs in a window

  // Bytes of the fixed-size fields, and the number of strings, which take at least two each.
  static constexpr size_t kFixedBytes =
      2 + 1 + 8 + KeyBindingRecord::kBytes + kScreenComponentCount * 50 + 2;
  static constexpr size_t kStringCount = 2 + 3 + 10 + 10 + kScreenComponentCount * 2 + 6;
  static constexpr size_t kMinBytes = kFixedBytes + 2 * kStringCount;

  void Write(records::RecordWriter& w) const;
  void Read(records::RecordReader& r);
  bool operator==(const GameInfoRecord&) const = default;
};

// The editor's defaults for an empty title, a zero version and an empty author.
inline constexpr const char* kDefaultGameTitle = "새 게임";
inline constexpr int16_t kDefaultGameVersion = 1000;
inline constexpr const char* kDefaultGameAuthor = "(제작자/팀 이름)";

// Every component whose InUse is 0 takes its program defaults (InUse stays 0).
void FillDefaultComponents(ScreenComponentTable& Components);

}  // namespace velna
