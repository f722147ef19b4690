// Makes a copy of the demo game cost the most through its scripts: its new-game event does one
// of the stores a script can make the runtime keep, at its worst and for half a minute or so
// (then "music not found: 끝" in the log), with a text of
// nearly 1 MiB (the most substitution makes of an argument, built by doubling a counter) or,
// where a longer one is refused as no name, of 60 KB:
//   counters  every global and local counter holds the 1 MiB text, again and again;
//   timers    timers are added whose event names are the 60 KB text and a number;
//   labels    labels are registered whose names are the 60 KB text and a number;
//   nesting   LINKTO nests an event whose ten arguments each hold the text, then one whose
//             254 arguments do;
//   sounds    a looping sound is played under a spelling one character longer each time;
//   idle      the same text made, then a loop that keeps nothing (the rows' baseline).
// The game starts on a small map whose loading event runs the new-game event, so a runtime
// started alone runs it as a master and a joiner do. bench/costly_script_runtime.sh plays
// such copies on the real runtime.
// Usage: bench_costly_script_game <game folder> <row>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/database/public_events_file.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/fs/game_folder.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/folder_writer.h"
#include "tools/demo/map_painter.h"

namespace {

using namespace velna;

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) s += std::string(l) + "\r\n";
  return s;
}

// `body` at the label `top` `passes` times (its counter L1 going from 1), and that `cycles`
// times (counted in L9). The game ends its event with a line that names the end in the log
// ("music not found: 끝").
std::string Repeated(std::string_view body, int passes, int cycles) {
  return Lines({"SETCNT L9, 0", "; cycle", "SETCNT L1, 1", "; top", body, "CNTOPS L1, +1",
                "IF GETCNT(L1) < " + std::to_string(passes) + " THEN", "GOTO top", "ENDIF", "CNTOPS L9, +1",
                "IF GETCNT(L9) < " + std::to_string(cycles) + " THEN", "GOTO cycle", "ENDIF"});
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
    script += Repeated("SETCNT L2, %L1", 30000, 3000);
  } else if (row == "counters") {
    // The globals from P10 and the locals from L10, counted in a counter of the other kind,
    // over and over.
    script += Lines({"SETCNT P9, 0", "; cycle", "SETCNT L0, 10", "; all", "SETCNT P%L0, %P0", "CNTOPS L0, +1",
                     "IF GETCNT(L0) < 512 THEN", "GOTO all", "ENDIF", "SETCNT P1, 10", "; locals", "SETCNT L%P1, %P0",
                     "CNTOPS P1, +1", "IF GETCNT(P1) < 32 THEN", "GOTO locals", "ENDIF", "CNTOPS P9, +1",
                     "IF GETCNT(P9) < 1800 THEN", "GOTO cycle", "ENDIF"});
  } else if (row == "timers") {
    script += Repeated("TIMER %P4%L1, 1000", 30000, 360);
  } else if (row == "labels") {
    script += Repeated("; %P4%L1", 30000, 80);
  } else if (row == "nesting") {
    std::string ten = "LINKTO deeper", all = "LINKTO widest";
    for (int i = 0; i < 10; ++i) ten += ", %P0";
    for (int i = 0; i < 254; ++i) all += ", %P0";
    script += Repeated("LINKTO deeper\r\nLINKTO widest", 130, 1);
    more = {{"deeper", "", ten + "\r\n"}, {"widest", "", all + "\r\n"}};
  } else if (row == "sounds") {
    std::string sound;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "sounds"))
      if (entry.path().extension() == ".wav") sound = entry.path().filename().string();
    if (sound.empty()) return 1;
    script += Lines({"SETCNT P2, " + sound}) +
              Repeated("SETCNT P2, %P2.\r\nPLAYFX %P2, TRUE\r\nIF GETCNT(L1) = 29999 THEN\r\nSETCNT P2, " + sound +
                           "\r\nENDIF",
                       30000, 20);
  } else {
    std::fprintf(stderr, "no row %s\n", argv[2]);
    return 2;
  }
  script += Lines({"PLAYMIDI 끝"});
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
  const fs::GameFolder game(folder);
  if (!SavePublicEvents(game, table)) return 1;

  demo::MapPainter map(20, 15, 1);
  map.AddEvent("도착", "", std::string("LINKTO ") + demo::names::kNewGameEvent);
  map.Objects().MapEventHeader.MapLoadingEvent = "도착";
  demo::FolderWriter out(folder);
  if (!map.Save(out, "costly.map", "비싼 맵")) return 1;
  SystemCaptionTable captions{};
  GameInfoRecord info;
  if (!LoadGameSettings(game, captions, info)) return 1;
  info.StartPosition.MapName = "costly.map";
  info.StartPosition.X = 20;
  info.StartPosition.Y = 20;
  return SaveGameSettings(game, captions, info) ? 0 : 1;
}
