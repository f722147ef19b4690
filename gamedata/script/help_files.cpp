/*
 * Maps a script word to the name of its help page, and that name to a path in the editor's folder.
 * Commands and condition functions have separate tables, each turned into a hash index the first
 * time its lookup is called. A caller picks the lookup that fits the word's place in the line,
 * then passes the result to HelpPagePath. An unknown word travels through as an empty name and
 * ends as no path, so the steps can be chained without a test between them.
 */
#include "gamedata/script/help_files.h"

#include <string>
#include <unordered_map>

#include "gamedata/script/script_text.h"

namespace velna::script {
namespace {

// Words must be in upper case, since Lookup folds only the word it is asked for. Several words may
// share a page, as IF, ELSEIF, ELSE and ENDIF do.
struct Page {
  const char* word;
  const char* file;
};

// Command words and the control words.
const Page kCommandPages[] = {
    {"'", "desc.txt"},
    {"FADETO", "fadeto.txt"},
    {"CHARANI", "charani.txt"},
    {"SHOTSKILL", "shotskll.txt"},
    {"PAUSE", "pause.txt"},
    {"RESUME", "resume.txt"},
    {"SLEEP", "sleep.txt"},
    {"DESCRIPT", "descript.txt"},
    {"CONVMSG", "convmsg.txt"},
    {"LOCATIONLABEL", "loclbl.txt"},
    {"VISUALSCENE", "vs.txt"},
    {"IF", "if.txt"},
    {"ELSEIF", "if.txt"},
    {"ELSE", "if.txt"},
    {"ENDIF", "if.txt"},
    {"PUTCNT", "putcnt.txt"},
    {"WALKSTEP", "walkstep.txt"},
    {"GOTHERE", "gothere.txt"},
    {"VIEWTHERE", "viewthr.txt"},
    {"NOTICE", "notice.txt"},
    {"EXITEVENT", "exitevt.txt"},
    {"LINKTO", "linkto.txt"},
    {"SETCNT", "setcnt.txt"},
    {"CNTOPS", "cntops.txt"},
    {"MOVETYPE", "movetype.txt"},
    {"SKIPRATE", "skiprate.txt"},
    {"SELECTION", "select.txt"},
    {"VISIBLE", "visible.txt"},
    {"POSITION", "position.txt"},
    {"TRACECHAR", "trcechar.txt"},
    {"CHARIMAGE", "charimg.txt"},
    {"ADDITEM", "additem.txt"},
    {"USEITEM", "useitem.txt"},
    {"ADDMONEY", "addmon.txt"},
    {"SUBTRACTMONEY", "submon.txt"},
    {"STORE", "store.txt"},
    {"SELLSTORE", "sellstre.txt"},
    {"MOVEMAP", "movemap.txt"},
    {"MENU", "menu.txt"},
    {"SCREENCOMPONENT", "scrcomp.txt"},
    {"INN", "inn.txt"},
    {"SETHOSTILE", "hostile.txt"},
    {"SCROLLTO", "scrollto.txt"},
    {"WAITSYNC", "waitsync.txt"},
    {"FOCUS", "focus.txt"},
    {"PLAYFX", "playfx.txt"},
    {"PLAYMIDI", "playmidi.txt"},
    {"VOLUME", "volume.txt"},
    {"KILLHIM", "killhim.txt"},
    {"ADDSKILL", "addskill.txt"},
    {"WAITKEY", "waitkey.txt"},
    {"NAME", "name.txt"},
    {"NAMEDIALOG", "namedlg.txt"},
    {"SETCLASS", "setclass.txt"},
    {"RADIUSMASKING", "rmasking.txt"},
    {"RND", "rnd.txt"},
    {"REMOVEITEM", "remitem.txt"},
    {"FIELDBACK", "fieldbk.txt"},
    {"SAVESTAT", "savestat.txt"},
    {"LOADSTAT", "loadstat.txt"},
    {"REBIRTH", "rebirth.txt"},
    {"WEATHERFX", "weather.txt"},
    {"TIMER", "timer.txt"},
    {"CANCEL", "cancel.txt"},
    {"SETSTAT", "setstat.txt"},
    {"DAMAGE", "damage.txt"},
    {"PLAYMP3", "playmp3.txt"},
    {"LSTRENGH", "lstrengh.txt"},
    {"WINDOW", "window.txt"},
    {"FREEZE", "freeze.txt"},
    {"LINEANI", "lineani.txt"},
    {"WALKSTEPEX", "wstepex.txt"},
    {"ALLOWKEY", "ALLOWKEY.txt"},
    {";", ";.txt"},
    {"GOTO", "goto.txt"},
    {"SAVEGAME", "savegame.txt"},
    {"LOADGAME", "loadgame.txt"},
    {"ALLOWMENU", "allowmen.txt"},
    {"END", "end.txt"},
    {"ENABLEMOUSE", "emouse.txt"},
};

// Functions of IF, ELSEIF and PUTCNT lines.
const Page kFunctionPages[] = {
    {"GETA", "geta.txt"},
    {"GETCNT", "getcnt.txt"},
    {"POSNAME", "posname.txt"},
    {"GETCHARX", "getchrx.txt"},
    {"GETCHARY", "getchry.txt"},
    {"EXISTITEM", "exstitem.txt"},
    {"GETMONEY", "getmon.txt"},
    {"GETHOSTILE", "gethos.txt"},
    {"ARMOR", "armor.txt"},
    {"GETNAME", "getname.txt"},
    {"GETCLASS", "getclass.txt"},
    {"INPUTDIALOG", "inputdlg.txt"},
    {"LV", "lv.txt"},
    {"GETSIGHTMODE", "getsight.txt"},
    {"GETSKILL", "getskill.txt"},
    {"MAP", "map.txt"},
    {"!", "!.txt"},
    {"DIRECTION", "direction.txt"},
    {"GETSTAT", "getstat.txt"},
    {"KEYSTROKE", "keystrke.txt"},
    {"RDIRECT", "rdirect.txt"},
    {"TICK", "tick.txt"},
    {"RNDEX", "rndex.txt"},
    {"SPECIMG", "specimg.txt"},
    {"INDEX", "index.txt"},
};

using PageIndex = std::unordered_map<std::string_view, std::string_view>;

// Taking the array by reference lets N follow the table's length, so a new row needs no count
// changed. The index holds views of the literals rather than copies, and it is never freed because
// the callers keep it in a static.
template <size_t N>
const PageIndex* BuildIndex(const Page (&pages)[N]) {
  auto* index = new PageIndex();
  for (const auto& p : pages) index->emplace(p.word, p.file);
  return index;
}

// Adds no trimming of its own, unlike the rule lookup in command_params.cpp. "elseif" is folded to
// "ELSEIF" and gives "if.txt"; a word without a page gives an empty string.
std::string Lookup(const PageIndex& index, std::string_view word) {
  auto it = index.find(UpperAscii(word));
  return it == index.end() ? std::string() : std::string(it->second);
}

}  // namespace

std::string CommandHelpFile(std::string_view word) {
  // Initialized once, even if several threads make the first call together; later calls only read
  // it.
  static const PageIndex* index = BuildIndex(kCommandPages);
  return Lookup(*index, word);
}

// Searches the function table alone, so "GETCNT" finds its page here but gets an empty string from
// CommandHelpFile.
std::string FunctionHelpFile(std::string_view word) {
  static const PageIndex* index = BuildIndex(kFunctionPages);
  return Lookup(*index, word);
}

std::optional<fs::Path> HelpPagePath(const fs::GameFolder& editor_folder, std::string_view page) {
  // Without this test an empty name would look up "helps\" itself instead of reporting that there
  // is no page.
  if (page.empty()) return std::nullopt;
  // The page name is appended as it stands, so "if.txt" is looked up as "helps\if.txt", and
  // whatever Find reports is the result.
  return editor_folder.Find("helps\\" + std::string(page));
}

}  // namespace velna::script
