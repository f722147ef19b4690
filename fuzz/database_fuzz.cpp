// Database files of the game folder: Skills.dat, items.dat, initchar.dat, public.evt and
// counters.dat. The first input byte picks the file; the rest is its contents. A file that
// loads is saved again and must load back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run database [seconds]
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/fuzz_support.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"

namespace {

using namespace velna;

// A file that loads saves again (its texts written back as they were read, bytes that are
// not CP949 included) and loads back the same. `exact` files also save back byte for byte as
// they were read (SavedAsRead): those whose loaders fill in no defaults.
template <class Table, class Load, class Save, class Same>
void RoundTrip(const fs::GameFolder& game, const char* name, std::span<const uint8_t> input,
               bool exact, Load load, Save save, Same same) {
  auto table = std::make_unique<Table>();
  if (!load(game, *table)) return;
  FUZZ_CHECK(static_cast<bool>(save(game, *table)));
  if (exact) {
    const auto saved = fs::ReadWholeFile(fuzz::ScratchDir() / name).value();
    for (size_t i = 0; i < saved.size(); ++i) FUZZ_CHECK(fuzz::SavedAsRead(input.data(), input.size(), saved, i));
  }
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
  const std::span<const uint8_t> input(data + 1, size - 1);
  fuzz::WriteInput(kNames[which], input.data(), input.size());
  const fs::GameFolder game(fuzz::ScratchDir());
  // Skills.dat and items.dat read no record behind a count of 0 and save an empty one;
  // initchar.dat and counters.dat fill in names left empty.
  uint32_t count = 0;
  for (size_t i = 0; i < 4 && i < input.size(); ++i) count |= static_cast<uint32_t>(input[i]) << (8 * i);
  const bool counted = static_cast<int32_t>(count) > 0;
  switch (which) {
    case 0:
      RoundTrip<SkillTable>(game, kNames[which], input, counted, LoadSkills, SaveSkills,
                            [](const SkillTable& a, const SkillTable& b) {
                              return a.SkillCount == b.SkillCount && a.Skills == b.Skills;
                            });
      break;
    case 1:
      RoundTrip<ItemTable>(game, kNames[which], input, counted, LoadItems, SaveItems,
                           [](const ItemTable& a, const ItemTable& b) {
                             return a.ItemCount == b.ItemCount && a.Items == b.Items;
                           });
      break;
    case 2:
      RoundTrip<PlayerClassTable>(
          game, kNames[which], input, false,
          [](const fs::GameFolder& g, PlayerClassTable& t) { return LoadPlayerClasses(g, "dumchar.bmp", t); },
          SavePlayerClasses,
          [](const PlayerClassTable& a, const PlayerClassTable& b) { return a == b; });
      break;
    case 3:
      RoundTrip<PublicEventTable>(
          game, kNames[which], input, true, LoadPublicEvents, SavePublicEvents,
          [](const PublicEventTable& a, const PublicEventTable& b) {
            return a.PublicEventCount == b.PublicEventCount && a.PublicEvents == b.PublicEvents;
          });
      break;
    case 4:
      RoundTrip<CounterNameTable>(game, kNames[which], input, false, LoadCounterNames, SaveCounterNames,
                                  [](const CounterNameTable& a, const CounterNameTable& b) { return a == b; });
      break;
  }
  return 0;
}
