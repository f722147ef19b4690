// Makes a copy of the demo game cost the most through its scripts: its new-game event does one
// of the stores a script can make the runtime keep, at its worst and for ever, with a text of
// nearly 1 MiB (the most substitution makes of an argument, built by doubling a counter) or,
// where a longer one is refused as no name, of 60 KB:
//   counters  every global and local counter holds the 1 MiB text, again and again;
//   timers    timers are added whose event names are the 60 KB text and a number;
//   labels    labels are registered whose names are the 60 KB text and a number;
//   nesting   LINKTO nests an event whose ten arguments each hold the text, then one whose
//             254 arguments do;
//   sounds    a looping sound is played under a spelling one character longer each time;
//   idle      the same text made, then a loop that keeps nothing (the rows' baseline).
// bench/costly_script_runtime.sh plays such copies on the real runtime.
// Usage: bench_costly_script_game <game folder> <row>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/database/public_events_file.h"
#include "platform/fs/game_folder.h"
#include "tools/demo/demo_database.h"

namespace {

using namespace velna;

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) s += std::string(l) + "\r\n";
  return s;
}

// `body` at the label `top` for ever, its counter `counter` going from 1 to `passes` and again.
std::string Forever(std::string_view body, int passes, std::string_view counter = "L1", std::string_view top = "top") {
  const std::string c(counter), t(top);
  return Lines({"SETCNT " + c + ", 1", "; " + t, body, "CNTOPS " + c + ", +1",
                "IF GETCNT(" + c + ") >= " + std::to_string(passes) + " THEN", "SETCNT " + c + ", 1", "ENDIF",
                "GOTO " + t});
}

// P0: 30 bytes doubled 15 times, 983,040 bytes; P4: doubled 11 times, 61,440 bytes (40,960 in
// the event records' code page, near the longest name an event or a label can have).
std::string LongestTexts() {
  std::string s = Lines({"SETCNT P0, 가나다라마바사아자차"});
  for (int i = 0; i < 15; ++i) {
    s += Lines({"SETCNT P0, %P0%P0"});
    if (i == 10) s += Lines({"SETCNT P4, %P0"});
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <game folder> <idle|counters|timers|labels|nesting|sounds>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string_view row = argv[2];
  std::string script = LongestTexts();
  std::vector<EventRecord> more;  // events the script links to
  if (row == "idle") {
    script += Forever("SETCNT L2, %L1", 30000);
  } else if (row == "counters") {
    // The globals, then the locals, counted in a counter of the other kind.
    script += Lines({"SETCNT L0, 1", "; all", "SETCNT P%L0, %P0", "CNTOPS L0, +1", "IF GETCNT(L0) < 512 THEN",
                     "GOTO all", "ENDIF", "SETCNT P1, 1", "; locals", "SETCNT L%P1, %P0", "CNTOPS P1, +1",
                     "IF GETCNT(P1) < 32 THEN", "GOTO locals", "ENDIF", "GOTO all"});
  } else if (row == "timers") {
    script += Forever("TIMER %P4%L1, 1000", 30000);
  } else if (row == "labels") {
    script += Forever("; %P4%L1", 30000);
  } else if (row == "nesting") {
    std::string ten = "LINKTO deeper", all = "LINKTO widest";
    for (int i = 0; i < 10; ++i) ten += ", %P0";
    for (int i = 0; i < 254; ++i) all += ", %P0";
    script += Forever("LINKTO deeper\r\nLINKTO widest", 30000);
    more = {{"deeper", "", ten + "\r\n"}, {"widest", "", all + "\r\n"}};
  } else if (row == "sounds") {
    std::string sound;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "sounds"))
      if (entry.path().extension() == ".wav") sound = entry.path().filename().string();
    if (sound.empty()) return 1;
    script += Lines({"SETCNT P2, " + sound}) +
              Forever("SETCNT P2, %P2.\r\nPLAYFX %P2, TRUE\r\nIF GETCNT(L1) = 29999 THEN\r\nSETCNT P2, " + sound +
                          "\r\nENDIF",
                      30000);
  } else {
    std::fprintf(stderr, "no row %s\n", argv[2]);
    return 2;
  }
  PublicEventTable table;
  if (!LoadPublicEvents(fs::GameFolder(folder), table)) return 1;
  bool found = false;
  for (EventRecord& e : table.PublicEvents) {
    if (e.Name != demo::names::kNewGameEvent) continue;
    e.Script = script;
    found = true;
  }
  if (!found) return 1;
  for (EventRecord& e : more) table.PublicEvents.push_back(std::move(e));
  table.PublicEventCount = static_cast<int32_t>(table.PublicEvents.size());
  return SavePublicEvents(fs::GameFolder(folder), table) ? 0 : 1;
}
