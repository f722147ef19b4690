/*
 * Checks CheckCommandParams against a table of script words, by turning each row into calls with
 * too few, just enough, empty, wrongly typed and surplus arguments. A row's text becomes a Row
 * through ParseRow, and ValidArgs builds an argument list from it that passes the type checks, so
 * a test can spoil one argument at a time. Fixed examples then pin whole inputs and outputs, for
 * owned strings and for views. The last tests cover the two type checks alone and compare the
 * table with the help pages.
 */
#include "gamedata/script/command_params.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "gamedata/script/help_files.h"

namespace velna::script {
namespace {

using Params = std::vector<std::string>;

// The parameter table as rows "word|min|padded|defaults|numbers|truths" ("-" = none;
// defaults as n=text;...).
const char* kRows[] = {
      ";|1|-|-|-|-",
      "ADDITEM|1|-|-|-|-",
      "ADDMONEY|1|-|-|1|-",
      "ADDSKILL|1|-|-|-|-",
      "ALLOWKEY|1|-|-|-|1",
      "ALLOWMENU|2|-|-|1|2",
      "CANCEL|0|-|-|-|-",
      "CHARANI|3|6|4=0;5=False;6=0|2,3,4,6|5",
      "CHARIMAGE|2|-|-|-|-",
      "CNTOPS|2|-|-|-|-",
      "CONVMSG|2|7|3=1;4=1;5=0;6=False|1,3,4,5|6",
      "DAMAGE|1|-|-|1|-",
      "DESCRIPT|1|6|2=1;3=1;4=2;5=False|2,3,4|5",
      "ENABLEMOUSE|1|4|2=1;3=0;4=0|2,3,4|1",
      "END|0|-|-|-|-",
      "EXITEVENT|0|-|-|-|-",
      "FADETO|1|3|2=8;3=False|2|3",
      "FIELDBACK|1|3|2=0;3=0|2,3|-",
      "FOCUS|1|-|-|-|-",
      "FREEZE|1|2|2=1|2|-",
      "GOTHERE|3|5|4=False;5=1|2,3,5|4",
      "GOTO|1|-|-|-|-",
      "INN|0|-|-|-|-",
      "KILLHIM|1|3|2=FALSE;3=FALSE|-|2,3",
      "LINEANI|2|5|3=0;4=False;5=0|2,3,5|4",
      "LINKTO|1|11|-|-|-",
      "LOADGAME|1|-|-|1|-",
      "LOADSTAT|1|-|-|1|-",
      "LOCATIONLABEL|1|-|-|-|-",
      "LSTRENGH|1|-|-|1|-",
      "MENU|0|2|1=1;2=1|1,2|-",
      "MOVEMAP|3|4|4=False|2,3|4",
      "MOVETYPE|2|-|-|2|-",
      "NAME|1|-|-|-|-",
      "NAMEDIALOG|0|-|-|-|-",
      "NOTICE|2|5|3=0;4=0;5=False|2,3,4|5",
      "PAUSE|0|1|1=False|-|1",
      "PLAYFX|1|4|2=FALSE;3=FALSE;4=FALSE|-|2,3,4",
      "PLAYMIDI|1|-|-|-|-",
      "PLAYMP3|1|-|-|-|-",
      "POSITION|3|-|-|2,3|-",
      "RADIUSMASKING|1|-|-|1|-",
      "REBIRTH|1|-|-|-|-",
      "REMOVEITEM|1|-|-|-|-",
      "RND|1|2|2=1|2|-",
      "SAVEGAME|1|-|-|1|-",
      "SAVESTAT|1|-|-|1|-",
      "SCREENCOMPONENT|1|2|2=False|1|2",
      "SCROLLTO|2|5|4=8;5=False|1,2,4|5",
      "SELECTION|1|12|3=-1;4=확인|3|-",
      "SELLSTORE|0|-|-|-|-",
      "SETCLASS|1|2|2=False|1|2",
      "SETCNT|2|-|-|-|-",
      "SETHOSTILE|1|-|-|-|1",
      "SETSTAT|3|-|-|2,3|-",
      "SHOTSKILL|1|6|3=False;5=0;6=False|5|3,6",
      "SKIPRATE|2|-|-|2|-",
      "SLEEP|1|2|2=False|1|2",
      "STORE|1|20|-|-|-",
      "SUBTRACTMONEY|1|-|-|1|-",
      "TIMER|2|3|3=False|2|3",
      "TRACECHAR|1|2|-|-|1",
      "USEITEM|1|2|2=FALSE|-|2",
      "VIEWTHERE|2|3|3=False|2|3",
      "VISIBLE|2|-|-|-|2",
      "VISUALSCENE|1|2|2=False|-|2",
      "VOLUME|1|3|2=8;3=False|2|3",
      "WAITKEY|0|-|-|-|-",
      "WAITSYNC|0|-|-|-|-",
      "WALKSTEP|2|3|3=False|2|3",
      "WALKSTEPEX|2|7|3=1;4=1;5=False;6=False;7=0|2,3,4,7|5,6",
      "WEATHERFX|2|3|3=5|1,3|-",
      "WINDOW|1|2|2=False|-|2",
      "!|1|-|-|-|-",
      "ARMOR|1|-|-|1|-",
      "DIRECTION|1|-|-|-|-",
      "EXISTITEM|1|-|-|-|-",
      "GETA|0|-|-|-|-",
      "GETCHARX|1|-|-|-|-",
      "GETCHARY|1|-|-|-|-",
      "GETCLASS|0|-|-|-|-",
      "GETCNT|1|-|-|-|-",
      "GETHOSTILE|0|-|-|-|-",
      "GETMONEY|0|-|-|-|-",
      "GETNAME|0|-|-|-|-",
      "GETSIGHTMODE|0|-|-|-|-",
      "GETSKILL|1|-|-|-|-",
      "GETSTAT|2|-|-|2|-",
      "INDEX|1|-|-|1|-",
      "INPUTDIALOG|1|4|3=False;4=20|4|3",
      "KEYSTROKE|1|-|-|1|-",
      "LV|0|-|-|-|-",
      "MAP|0|-|-|-|-",
      "POSNAME|2|-|-|1,2|-",
      "RDIRECT|1|2|-|-|-",
      "RNDEX|1|-|-|1|-",
      "SPECIMG|1|-|-|-|-",
      "TICK|0|-|-|-|-",
};

// A padded of -1 means the word has no padded count: its list is neither filled up nor cut.
// Argument numbers in the map and sets start at 1, so list places are always k - 1.
struct Row {
  std::string word;
  int min = 0;
  int padded = -1;
  std::map<int, std::string> defaults;
  std::set<int> numbers;
  std::set<int> truths;
  // Highest argument the row says anything about, leaving out padded. For LINKTO this is 1
  // although its list is padded to 11, so a caller that needs the full length takes the larger of
  // the two.
  int HighestArg() const {
    int h = min;
    for (auto& [k, v] : defaults) h = std::max(h, k);
    for (int k : numbers) h = std::max(h, k);
    for (int k : truths) h = std::max(h, k);
    return h;
  }
};

// getline yields no part for an empty text or after a final separator. That is why an empty cell
// is written "-": a row ending in a bare "|" would give five cells, and cells[5] would lie outside
// the vector.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

// Columns are split first, so the word ";" survives even though ";" also separates defaults. A
// default is cut at its first "=": "3=-1" gives argument 3 the text "-1". Its spelling is kept,
// because the tests compare "False" and "FALSE" exactly.
Row ParseRow(const std::string& text) {
  auto cells = Split(text, '|');
  Row r;
  r.word = cells[0];
  r.min = std::stoi(cells[1]);
  r.padded = cells[2] == "-" ? -1 : std::stoi(cells[2]);
  if (cells[3] != "-") {
    for (const auto& d : Split(cells[3], ';')) {
      auto eq = d.find('=');
      r.defaults[std::stoi(d.substr(0, eq))] = d.substr(eq + 1);
    }
  }
  if (cells[4] != "-")
    for (const auto& n : Split(cells[4], ',')) r.numbers.insert(std::stoi(n));
  if (cells[5] != "-")
    for (const auto& n : Split(cells[5], ',')) r.truths.insert(std::stoi(n));
  return r;
}

// Arguments 1..n, each a value its checks accept.
Params ValidArgs(const Row& r, int n) {
  Params p;
  for (int k = 1; k <= n; ++k) {
    // For CHARANI with n = 3 this gives "v1", "12", "12": argument 1 has no check, 2 and 3 are
    // numbers. The "v" texts pass neither check, so a word that wrongly checked such an argument
    // would be refused.
    p.push_back(r.numbers.count(k) ? "12" : r.truths.count(k) ? "true" : "v" + std::to_string(k));
  }
  return p;
}

TEST(CheckCommandParams, EveryWordOfTheTable) {
  for (const char* text : kRows) {
    Row r = ParseRow(text);
    SCOPED_TRACE(r.word);

    // The list holds one text whatever the count says, so the count alone must decide. A word with
    // a minimum of 0 has no smaller count to try.
    if (r.min > 0) {  // too few: nothing padded, nothing checked
      Params p{"x"};
      EXPECT_EQ(CheckCommandParams(r.word, r.min - 1, p), kParamsTooFew);
      EXPECT_EQ(p, Params{"x"});
    }

    // The least accepted list: padded to its count, defaults in the empty places.
    {
      Params p = ValidArgs(r, r.min);
      EXPECT_EQ(CheckCommandParams(r.word, r.min, p), kParamsAccepted);
      // For SELECTION one argument grows to twelve, with "-1" in place 3, "확인" in place 4 and
      // empty texts in the rest. A word without a padded count keeps its minimum size, and the
      // loop below does not run.
      ASSERT_EQ(p.size(), static_cast<size_t>(r.padded >= 0 ? r.padded : r.min));
      for (int k = r.min + 1; k <= static_cast<int>(p.size()); ++k) {
        auto d = r.defaults.find(k);
        EXPECT_EQ(p[static_cast<size_t>(k - 1)], d == r.defaults.end() ? "" : d->second) << k;
      }
    }

    // Given but empty arguments get their defaults too.
    if (r.padded > r.min) {
      // resize adds empty texts and the call passes the padded count, so these places count as
      // given, unlike the shorter list above.
      Params p = ValidArgs(r, r.min);
      p.resize(static_cast<size_t>(r.padded));
      Params before = p;
      int16_t result = CheckCommandParams(r.word, r.padded, p);
      bool untyped_empty = false;
      for (int k = r.min + 1; k <= r.padded; ++k) {
        bool checked = r.numbers.count(k) || r.truths.count(k);
        // Empty text fails both type checks, so a checked argument past the minimum passes here
        // only if a default replaces it first.
        untyped_empty = untyped_empty || (checked && !r.defaults.count(k));
      }
      EXPECT_EQ(result, untyped_empty ? kParamsBadType : kParamsAccepted);
      for (auto& [k, v] : r.defaults) EXPECT_EQ(p[static_cast<size_t>(k - 1)], v) << k;
    }

    // Every typed argument is checked; "%" references pass both checks.
    int n = std::max(r.HighestArg(), r.padded);
    for (int k : r.numbers) {
      // An exponent is refused, while blanks, a sign and a fraction pass. Empty text depends on
      // the row: argument 2 of FADETO becomes "8" and passes, but argument 2 of CHARANI has no
      // default and fails.
      for (auto [value, expected] : {std::pair{"x", kParamsBadType}, {"1e3", kParamsBadType},
                                     {"%P12", kParamsAccepted}, {" -3.5 ", kParamsAccepted},
                                     {"", r.defaults.count(k) ? kParamsAccepted : kParamsBadType}}) {
        // A fresh valid list each time leaves argument k as the only possible cause of a refusal.
        Params p = ValidArgs(r, n);
        p[static_cast<size_t>(k - 1)] = value;
        EXPECT_EQ(CheckCommandParams(r.word, n, p), expected) << "number " << k << " " << value;
      }
    }
    for (int k : r.truths) {
      // "0" passes because a number also counts as a truth value.
      for (auto [value, expected] : {std::pair{"maybe", kParamsBadType}, {"FaLsE", kParamsAccepted},
                                     {"0", kParamsAccepted}, {"%1", kParamsAccepted}}) {
        Params p = ValidArgs(r, n);
        p[static_cast<size_t>(k - 1)] = value;
        EXPECT_EQ(CheckCommandParams(r.word, n, p), expected) << "truth " << k << " " << value;
      }
    }

    // Surplus arguments are cut to the padded count, or kept when the word has none.
    {
      Params p = ValidArgs(r, n + 3);
      Params before = p;
      // The three extra arguments lie beyond every typed one, so they cannot fail a check. Blanks
      // around the word must not hinder the look-up. FADETO gets six arguments and keeps three;
      // ADDITEM gets four and keeps all.
      EXPECT_EQ(CheckCommandParams("  " + r.word + " ", n + 3, p), kParamsAccepted);
      if (r.padded >= 0) {
        before.resize(static_cast<size_t>(r.padded));
      }
      EXPECT_EQ(p, before);
    }
  }
}

TEST(CheckCommandParams, Examples) {
  // The count stands apart from the list because a line without arguments is parsed to one empty
  // text and a count of 0. Results are plain numbers: 1 accepted, 0 too few, -1 bad type, -2
  // unknown word.
  struct Case {
    std::string word;
    int32_t given;
    Params in;
    int16_t result;
    Params out;
  };
  // FADETO with "3", "x" is refused yet comes back with "False" in place 3: filling happens before
  // the type check and is not undone. Lists for too few arguments or an unknown word come back
  // unchanged.
  const Case cases[] = {
      {"FADETO", 1, {"3"}, 1, {"3", "8", "False"}},
      {"FADETO", 4, {"3", "5", "True", "9"}, 1, {"3", "5", "True"}},
      {"FADETO", 2, {"3", "x"}, -1, {"3", "x", "False"}},
      {"FADETO", 0, {""}, 0, {""}},
      {"VISUALSCENE", 0, {""}, 0, {""}},
      {"SETCNT", 3, {"P1", "2", "3"}, 1, {"P1", "2", "3"}},
      {"ADDMONEY", 1, {"%P12"}, 1, {"%P12"}},
      {"KILLHIM", 3, {"1", "true", "0"}, 1, {"1", "true", "0"}},
      {"SELECTION", 1, {"질문"}, 1, {"질문", "", "-1", "확인", "", "", "", "", "", "", "", ""}},
      {"fadeto", 1, {"3"}, 1, {"3", "8", "False"}},
      {" FADETO ", 1, {"3"}, 1, {"3", "8", "False"}},
      {"NOSUCH", 1, {"3"}, -2, {"3"}},
      {"RESUME", 0, {""}, -2, {""}},
      {"SETTILE", 3, {"1", "2", "3"}, -2, {"1", "2", "3"}},
      {"", 0, {""}, -2, {""}},
      {"FREEZE", 1, {"1"}, 1, {"1", "1"}},
      {"MENU", 0, {""}, 1, {"1", "1"}},
      {"PAUSE", 0, {}, 1, {"False"}},
      {"WAITSYNC", 5, {"a", "b", "c", "d", "e"}, 1, {"a", "b", "c", "d", "e"}},
      // Checks are made on all typed arguments, whichever fails.
      {"CHARANI", 3, {"a", "x", "y"}, -1, {"a", "x", "y", "0", "False", "0"}},
      // A word longer than any of the table's is none of them.
      {"FADETOFADETOFADETOFADETOFADETO", 1, {"3"}, -2, {"3"}},
      {"  gothere  ", 3, {"1", "2", "3"}, 1, {"1", "2", "3", "False", "1"}},
  };
  for (const auto& c : cases) {
    // The call rewrites its list, so it gets a copy; c.in must stay whole for the views made from
    // it below.
    Params p = c.in;
    EXPECT_EQ(CheckCommandParams(c.word, c.given, p), c.result) << c.word;
    EXPECT_EQ(p, c.out) << c.word;

    // The same rules on arguments kept as views.
    std::vector<std::string_view> views(c.in.begin(), c.in.end());
    EXPECT_EQ(CheckCommandParams(c.word, c.given, views), c.result) << c.word;
    EXPECT_EQ(Params(views.begin(), views.end()), c.out) << c.word;
  }
}

// Both functions answer 1 when the text is not of the type and 0 when it is.
TEST(CheckCommandParams, TypeChecks) {
  // The limits are those of a signed 32-bit integer, and the fraction counts: 2147483646.5 fits,
  // 2147483647.5 does not. Size is judged by value, not by digits, so leading zeros neither hide
  // an overflow nor cause one. A text starting with "%" passes whatever follows.
  const std::pair<std::string, uint8_t> numbers[] = {
      {"0", 0},           {"-12", 0},          {"+7", 0},          {" 42 ", 0},
      {"3.5", 0},         {".5", 0},           {"5.", 0},          {"2147483647", 0},
      {"-2147483648", 0}, {"2147483648", 1},   {"-2147483649", 1}, {"2147483647.5", 1},
      {"2147483646.5", 0}, {"", 1},            {" ", 1},           {"x", 1},
      {"1x", 1},          {"--1", 1},          {".", 1},           {"%anything", 0},
      {" %P1", 1},        {"99999999999999999999", 1}, {"999999999", 0}, {"-999999999", 0},
      {"+-1", 1},         {"-", 1},            {"+", 1},           {"1234567890", 0},
      {"-0000000001", 0}, {"00000000002147483648", 1}};
  for (const auto& [text, expected] : numbers) EXPECT_EQ(IsNotLongText(text), expected) << text;

  // Any number will do, also "-1" and "2.5", but a word must match in full: "truth" fails.
  const std::pair<std::string, uint8_t> truths[] = {
      {"true", 0}, {"FALSE", 0}, {"False", 0}, {" tRuE ", 0}, {"0", 0},
      {"-1", 0},   {"2.5", 0},   {"yes", 1},   {"", 1},       {"%2", 0}, {"truth", 1}};
  for (const auto& [text, expected] : truths) EXPECT_EQ(IsNotBooleanText(text), expected) << text;
}

// Every command word of the table has a help page, so the validator knows it; the only
// word with a page and no rule is RESUME.
TEST(CheckCommandParams, CommandsAndHelpPagesAgree) {
  // These words have help pages too, but CheckCommandParams has no rule for them and answers that
  // they are unknown.
  const std::set<std::string> control = {"IF", "ELSEIF", "ELSE", "ENDIF", "PUTCNT", "'"};
  int with_page = 0;
  for (const char* text : kRows) {
    Row r = ParseRow(text);
    bool command = !CommandHelpFile(r.word).empty();
    bool function = !FunctionHelpFile(r.word).empty();
    // On two bools, "not equal" means exactly one is true: a word is a command or a function,
    // never both or neither.
    EXPECT_NE(command, function) << r.word;
    with_page += command;
  }
  // The table has 98 rows, and the 25 from "!" on are functions, which leaves 73. Adding or
  // removing a command row changes this number.
  EXPECT_EQ(with_page, 73);
  EXPECT_FALSE(CommandHelpFile("RESUME").empty());
  Params p{""};
  EXPECT_EQ(CheckCommandParams("RESUME", 0, p), kParamsUnknownWord);
  for (const auto& w : control) {
    Params q{""};
    EXPECT_EQ(CheckCommandParams(w, 1, q), kParamsUnknownWord) << w;
  }
}

}  // namespace
}  // namespace velna::script
