/*
 * Turns the settings record into a byte stream and back. The stream carries values in a fixed
 * order without tags or offsets, so Read must take them exactly as Write puts them: a field moved
 * in only one of the two shifts what lies behind it. FillDefaultComponents is a separate pass over
 * the component table, so Read alone gives the values as stored.
 */
#include "gamedata/settings/game_info_record.h"

#include "engine/helpers/screen_layout_defaults.h"

namespace velna {

static_assert(ScreenComponentRecord::kMinBytes == 50 + 2 * 2);
// 2 + 1 + 8 + 126 + 256 * 50 + 2 = 12939. A nested record that changes size stops the build here
// instead of silently changing the file format.
static_assert(GameInfoRecord::kFixedBytes == 12939);
static_assert(GameInfoRecord::kStringCount == 543);

void GameInfoRecord::Write(records::RecordWriter& w) const {
  w.String(Title);
  w.Int16(Version);
  w.String(Author);
  w.Byte(UserMenuCount);
  StartPosition.Write(w);
  for (const std::string* s : {&MenuEvent1, &MenuEvent2, &MenuMoveSound, &MenuSelectSound,
                               &BasicSound, &LevelUpSound, &KeyEvent1, &KeyEvent2, &KeyEvent3,
                               &KeyEvent4}) {
    w.String(*s);
  }
  Keys.Write(w);
  for (const std::string* s : {&TimerEvent, &DialogueSound, &MoveEvent, &LevelUpEvent,
                               &HitTakenEvent, &HitEvent, &KillEvent, &ShotEvent, &GetEvent,
                               &ChangeEvent}) {
    w.String(*s);
  }
  for (const auto& c : Components) c.Write(w);
  // These follow the component table, apart from KeyEvent1 to KeyEvent4: the place in the file
  // decides, not the number in the name.
  for (const std::string* s : {&KeyUpEvent, &KeyEvent5, &KeyEvent6, &KeyEvent7, &KeyEvent8,
                               &ClickEvent}) {
    w.String(*s);
  }
  w.Int16(WindowedOnly);
}

void GameInfoRecord::Read(records::RecordReader& r) {
  Title = r.String();
  Version = r.Int16();
  Author = r.String();
  UserMenuCount = r.Byte();
  StartPosition.Read(r);
  for (std::string* s : {&MenuEvent1, &MenuEvent2, &MenuMoveSound, &MenuSelectSound,
                         &BasicSound, &LevelUpSound, &KeyEvent1, &KeyEvent2, &KeyEvent3,
                         &KeyEvent4}) {
    *s = r.String();
  }
  Keys.Read(r);
  for (std::string* s : {&TimerEvent, &DialogueSound, &MoveEvent, &LevelUpEvent,
                         &HitTakenEvent, &HitEvent, &KillEvent, &ShotEvent, &GetEvent,
                         &ChangeEvent}) {
    *s = r.String();
  }
  for (auto& c : Components) c.Read(r);
  for (std::string* s : {&KeyUpEvent, &KeyEvent5, &KeyEvent6, &KeyEvent7, &KeyEvent8,
                         &ClickEvent}) {
    *s = r.String();
  }
  WindowedOnly = r.Int16();
}

void FillDefaultComponents(ScreenComponentTable& Components) {
  for (size_t i = 0; i < Components.size(); ++i) {
    // The index selects which defaults apply; at most 255, it fits int16_t.
    if (Components[i].InUse == 0) InitScreenLayoutDefaults(static_cast<int16_t>(i), Components[i]);
  }
}

}  // namespace velna
