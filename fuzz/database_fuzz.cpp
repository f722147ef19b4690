// Database files of the game folder: Skills.dat, items.dat, initchar.dat, public.evt and
// counters.dat. The first input byte picks the file; the rest is its contents. A file that
// loads is saved again and must load back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run database [seconds]
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"

namespace {

using namespace velna;

template <class Table, class Load, class Save, class Same>
void RoundTrip(const fs::GameFolder& game, Load load, Save save, Same same) {
  auto table = std::make_unique<Table>();
  if (!load(game, *table)) return;
  // A save may refuse texts that do not encode back (damaged CP949 reads as U+FFFD).
  if (!save(game, *table)) return;
  auto again = std::make_unique<Table>();
  FUZZ_CHECK(static_cast<bool>(load(game, *again)));
  FUZZ_CHECK(same(*table, *again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"Skills.dat", "items.dat", "initchar.dat", "public.evt",
                                       "counters.dat"};
  const int which = data[0] % 5;
  fuzz::WriteInput(kNames[which], data + 1, size - 1);
  const fs::GameFolder game(fuzz::ScratchDir());
  switch (which) {
    case 0:
      RoundTrip<SkillTable>(game, LoadSkills, SaveSkills, [](const SkillTable& a, const SkillTable& b) {
        return a.SkillCount == b.SkillCount && a.Skills == b.Skills;
      });
      break;
    case 1:
      RoundTrip<ItemTable>(game, LoadItems, SaveItems, [](const ItemTable& a, const ItemTable& b) {
        return a.ItemCount == b.ItemCount && a.Items == b.Items;
      });
      break;
    case 2:
      RoundTrip<PlayerClassTable>(
          game,
          [](const fs::GameFolder& g, PlayerClassTable& t) { return LoadPlayerClasses(g, "dumchar.bmp", t); },
          SavePlayerClasses,
          [](const PlayerClassTable& a, const PlayerClassTable& b) { return a == b; });
      break;
    case 3:
      RoundTrip<PublicEventTable>(
          game, LoadPublicEvents, SavePublicEvents, [](const PublicEventTable& a, const PublicEventTable& b) {
            return a.PublicEventCount == b.PublicEventCount && a.PublicEvents == b.PublicEvents;
          });
      break;
    case 4:
      RoundTrip<CounterNameTable>(game, LoadCounterNames, SaveCounterNames,
                                  [](const CounterNameTable& a, const CounterNameTable& b) { return a == b; });
      break;
  }
  return 0;
}
