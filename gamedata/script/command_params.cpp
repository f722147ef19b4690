/*
 * Checks a script line's arguments against a table that holds one rule per word, and fills in what
 * the line left out. The entry points look the rule up by word or take one the caller already
 * holds. The argument count is tested first, then the types, and only then is the list padded and
 * given its defaults. The type check sees each argument as it will stand after that padding, so
 * the read-only CheckCommandParamViews reaches the same verdict as the calls that change the list.
 * The table is constant and its index is built once, so calls share no changing state.
 */
#include "gamedata/script/command_params.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <unordered_map>

#include "gamedata/script/script_text.h"

namespace velna::script {

// The fields work together: FADETO has min 1 and padded 3, so a line with one argument ends as
// that argument, "8" and "False".
struct ParamRule {
  struct Default {
    int arg = 0;  // from 1; 0 ends the list
    const char* text = nullptr;
  };
  const char* word;
  int min;
  int padded;  // -1: neither padded nor cut
  // Entries must stand in ascending argument order, because the loops that read them stop at the
  // first one past the list's end. WALKSTEPEX fills all five places and has no ending 0; there the
  // array's size ends the loop.
  Default defaults[5];
  uint32_t numbers;  // bit n: argument n must be a number
  uint32_t truths;   // bit n: argument n must be a truth value
};

namespace {

// Bits({2, 3, 5}) gives 4 + 8 + 32 = 44. Arguments must stay within 0 to 31, since a wider shift
// of a 32-bit value is undefined.
constexpr uint32_t Bits(std::initializer_list<int> args) {
  uint32_t b = 0;
  for (int a : args) b |= 1u << a;
  return b;
}

// Commands first, then the condition functions. SETTILE and SETWALL have no rule: the
// runtime's executor runs them with their arguments as parsed, while the editor's validator
// refuses them (they have no help page either). RESUME has a page but no rule.
const ParamRule kRules[] = {
    {";", 1, -1, {}, 0, 0},
    {"ADDITEM", 1, -1, {}, 0, 0},
    {"ADDMONEY", 1, -1, {}, Bits({1}), 0},
    {"ADDSKILL", 1, -1, {}, 0, 0},
    {"ALLOWKEY", 1, -1, {}, 0, Bits({1})},
    {"ALLOWMENU", 2, -1, {}, Bits({1}), Bits({2})},
    {"CANCEL", 0, -1, {}, 0, 0},
    {"CHARANI", 3, 6, {{4, "0"}, {5, "False"}, {6, "0"}}, Bits({2, 3, 4, 6}), Bits({5})},
    {"CHARIMAGE", 2, -1, {}, 0, 0},
    {"CNTOPS", 2, -1, {}, 0, 0},
    {"CONVMSG", 2, 7, {{3, "1"}, {4, "1"}, {5, "0"}, {6, "False"}}, Bits({1, 3, 4, 5}), Bits({6})},
    {"DAMAGE", 1, -1, {}, Bits({1}), 0},
    {"DESCRIPT", 1, 6, {{2, "1"}, {3, "1"}, {4, "2"}, {5, "False"}}, Bits({2, 3, 4}), Bits({5})},
    {"ENABLEMOUSE", 1, 4, {{2, "1"}, {3, "0"}, {4, "0"}}, Bits({2, 3, 4}), Bits({1})},
    {"END", 0, -1, {}, 0, 0},
    {"EXITEVENT", 0, -1, {}, 0, 0},
    {"FADETO", 1, 3, {{2, "8"}, {3, "False"}}, Bits({2}), Bits({3})},
    {"FIELDBACK", 1, 3, {{2, "0"}, {3, "0"}}, Bits({2, 3}), 0},
    {"FOCUS", 1, -1, {}, 0, 0},
    {"FREEZE", 1, 2, {{2, "1"}}, Bits({2}), 0},
    {"GOTHERE", 3, 5, {{4, "False"}, {5, "1"}}, Bits({2, 3, 5}), Bits({4})},
    {"GOTO", 1, -1, {}, 0, 0},
    {"INN", 0, -1, {}, 0, 0},
    {"KILLHIM", 1, 3, {{2, "FALSE"}, {3, "FALSE"}}, 0, Bits({2, 3})},
    {"LINEANI", 2, 5, {{3, "0"}, {4, "False"}, {5, "0"}}, Bits({2, 3, 5}), Bits({4})},
    {"LINKTO", 1, 11, {}, 0, 0},
    {"LOADGAME", 1, -1, {}, Bits({1}), 0},
    {"LOADSTAT", 1, -1, {}, Bits({1}), 0},
    {"LOCATIONLABEL", 1, -1, {}, 0, 0},
    {"LSTRENGH", 1, -1, {}, Bits({1}), 0},
    {"MENU", 0, 2, {{1, "1"}, {2, "1"}}, Bits({1, 2}), 0},
    {"MOVEMAP", 3, 4, {{4, "False"}}, Bits({2, 3}), Bits({4})},
    {"MOVETYPE", 2, -1, {}, Bits({2}), 0},
    {"NAME", 1, -1, {}, 0, 0},
    {"NAMEDIALOG", 0, -1, {}, 0, 0},
    {"NOTICE", 2, 5, {{3, "0"}, {4, "0"}, {5, "False"}}, Bits({2, 3, 4}), Bits({5})},
    {"PAUSE", 0, 1, {{1, "False"}}, 0, Bits({1})},
    {"PLAYFX", 1, 4, {{2, "FALSE"}, {3, "FALSE"}, {4, "FALSE"}}, 0, Bits({2, 3, 4})},
    {"PLAYMIDI", 1, -1, {}, 0, 0},
    {"PLAYMP3", 1, -1, {}, 0, 0},
    {"POSITION", 3, -1, {}, Bits({2, 3}), 0},
    {"RADIUSMASKING", 1, -1, {}, Bits({1}), 0},
    {"REBIRTH", 1, -1, {}, 0, 0},
    {"REMOVEITEM", 1, -1, {}, 0, 0},
    {"RND", 1, 2, {{2, "1"}}, Bits({2}), 0},
    {"SAVEGAME", 1, -1, {}, Bits({1}), 0},
    {"SAVESTAT", 1, -1, {}, Bits({1}), 0},
    {"SCREENCOMPONENT", 1, 2, {{2, "False"}}, Bits({1}), Bits({2})},
    {"SCROLLTO", 2, 5, {{4, "8"}, {5, "False"}}, Bits({1, 2, 4}), Bits({5})},
    {"SELECTION", 1, 12, {{3, "-1"}, {4, "확인"}}, Bits({3}), 0},
    {"SELLSTORE", 0, -1, {}, 0, 0},
    {"SETCLASS", 1, 2, {{2, "False"}}, Bits({1}), Bits({2})},
    {"SETCNT", 2, -1, {}, 0, 0},
    {"SETHOSTILE", 1, -1, {}, 0, Bits({1})},
    {"SETSTAT", 3, -1, {}, Bits({2, 3}), 0},
    {"SHOTSKILL", 1, 6, {{3, "False"}, {5, "0"}, {6, "False"}}, Bits({5}), Bits({3, 6})},
    {"SKIPRATE", 2, -1, {}, Bits({2}), 0},
    {"SLEEP", 1, 2, {{2, "False"}}, Bits({1}), Bits({2})},
    {"STORE", 1, 20, {}, 0, 0},
    {"SUBTRACTMONEY", 1, -1, {}, Bits({1}), 0},
    {"TIMER", 2, 3, {{3, "False"}}, Bits({2}), Bits({3})},
    {"TRACECHAR", 1, 2, {}, 0, Bits({1})},
    {"USEITEM", 1, 2, {{2, "FALSE"}}, 0, Bits({2})},
    {"VIEWTHERE", 2, 3, {{3, "False"}}, Bits({2}), Bits({3})},
    {"VISIBLE", 2, -1, {}, 0, Bits({2})},
    {"VISUALSCENE", 1, 2, {{2, "False"}}, 0, Bits({2})},
    {"VOLUME", 1, 3, {{2, "8"}, {3, "False"}}, Bits({2}), Bits({3})},
    {"WAITKEY", 0, -1, {}, 0, 0},
    {"WAITSYNC", 0, -1, {}, 0, 0},
    {"WALKSTEP", 2, 3, {{3, "False"}}, Bits({2}), Bits({3})},
    {"WALKSTEPEX", 2, 7, {{3, "1"}, {4, "1"}, {5, "False"}, {6, "False"}, {7, "0"}},
     Bits({2, 3, 4, 7}), Bits({5, 6})},
    {"WEATHERFX", 2, 3, {{3, "5"}}, Bits({1, 3}), 0},
    {"WINDOW", 1, 2, {{2, "False"}}, 0, Bits({2})},

    {"!", 1, -1, {}, 0, 0},
    {"ARMOR", 1, -1, {}, Bits({1}), 0},
    {"DIRECTION", 1, -1, {}, 0, 0},
    {"EXISTITEM", 1, -1, {}, 0, 0},
    {"GETA", 0, -1, {}, 0, 0},
    {"GETCHARX", 1, -1, {}, 0, 0},
    {"GETCHARY", 1, -1, {}, 0, 0},
    {"GETCLASS", 0, -1, {}, 0, 0},
    {"GETCNT", 1, -1, {}, 0, 0},
    {"GETHOSTILE", 0, -1, {}, 0, 0},
    {"GETMONEY", 0, -1, {}, 0, 0},
    {"GETNAME", 0, -1, {}, 0, 0},
    {"GETSIGHTMODE", 0, -1, {}, 0, 0},
    {"GETSKILL", 1, -1, {}, 0, 0},
    {"GETSTAT", 2, -1, {}, Bits({2}), 0},
    {"INDEX", 1, -1, {}, Bits({1}), 0},
    {"INPUTDIALOG", 1, 4, {{3, "False"}, {4, "20"}}, Bits({4}), Bits({3})},
    {"KEYSTROKE", 1, -1, {}, Bits({1}), 0},
    {"LV", 0, -1, {}, 0, 0},
    {"MAP", 0, -1, {}, 0, 0},
    {"POSNAME", 2, -1, {}, Bits({1, 2}), 0},
    {"RDIRECT", 1, 2, {}, 0, 0},
    {"RNDEX", 1, -1, {}, Bits({1}), 0},
    {"SPECIMG", 1, -1, {}, 0, 0},
    {"TICK", 0, -1, {}, 0, 0},
};

// The rule of a word in any case, blanks around it.
const ParamRule* FindRule(std::string_view word) {
  // Built on the first call and never freed, so the pointers it gives out stay valid until the
  // program ends. The keys are views of the table's literals.
  static const auto* index = [] {
    auto* m = new std::unordered_map<std::string_view, const ParamRule*>();
    for (const auto& r : kRules) m->emplace(r.word, &r);
    return m;
  }();
  // Upper-cased on the stack: this runs for every line a script reads.
  char upper[24];
  word = TrimBlanks(word);
  // Guards the buffer: a word over 24 characters counts as unknown. The longest in the table,
  // SCREENCOMPONENT, has 15; a longer new word than the buffer holds could never be found here.
  if (word.size() > sizeof upper) return nullptr;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    // Only ASCII letters are folded and other bytes pass unchanged, so the table's words must be
    // written in upper case to match.
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  auto it = index->find(std::string_view(upper, word.size()));
  return it == index->end() ? nullptr : it->second;
}

// A decimal number: optional sign, digits with an optional fraction (at least one digit),
// blanks around. Gives its value, or nothing.
bool ParseDecimal(std::string_view text, long double& value) {
  std::string_view t = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  long double v = 0;
  int digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + (t[i++] - '0');
    ++digits;
  }
  // Digits on either side of the point are enough: ".5" and "5." both pass, while "." alone fails
  // the digit count below.
  if (i < t.size() && t[i] == '.') {
    ++i;
    long double scale = 0.1L;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      v += (t[i++] - '0') * scale;
      scale /= 10;
      ++digits;
    }
  }
  // Anything left over refuses the text, so "12a", "1e3" and "1,000" are not numbers. `value` is
  // written only on success.
  if (digits == 0 || i != t.size()) return false;
  value = negative ? -v : v;
  return true;
}

// Argument `arg` (from 1) as the rule leaves it: padded or cut to the rule's count, an
// empty one given its default.
std::string_view EffectiveArg(const ParamRule& rule, std::span<const std::string_view> params,
                              int arg) {
  // Works out the length the list will have after CheckAndPad, without building it. For FADETO
  // with one argument the size is 3, so argument 2 is found missing and reads as its default "8".
  const size_t size = rule.padded >= 0 ? static_cast<size_t>(rule.padded) : params.size();
  const auto at = static_cast<size_t>(arg);
  // An argument past the end reads as empty, and empty text is neither a number nor a truth value,
  // so a typed argument without a default fails when it is missing.
  if (at > size) return {};
  std::string_view value = at <= params.size() ? params[at - 1] : std::string_view{};
  if (!value.empty()) return value;
  for (const auto& d : rule.defaults) {
    if (d.arg == 0 || static_cast<size_t>(d.arg) > size) break;
    if (d.arg == arg) return d.text;
  }
  return value;
}

// Past this argument no rule checks a type.
constexpr int kCheckedArgs = 31;

}  // namespace

// The "%" is looked for before trimming, so a blank in front of it loses the exemption.
uint8_t IsNotLongText(std::string_view text) {
  if (text.starts_with('%')) return 0;
  // Up to nine digits, signed or not, are always a long: the usual case, read at once.
  std::string_view t = TrimBlanks(text);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  if (!t.empty() && t.size() <= 9 && std::all_of(t.begin(), t.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    return 0;
  }
  // Parses the whole text again, because the quick path above has already dropped a sign from `t`.
  long double v;
  if (!ParseDecimal(text, v)) return 1;
  long double r = std::nearbyint(v);  // half to even under the default rounding mode
  // The range is tested after rounding: "2147483647.5" becomes 2147483648 and is refused, while
  // "-2147483648.5" becomes -2147483648 and passes.
  return (r >= -2147483648.0L && r <= 2147483647.0L) ? 0 : 1;
}

uint8_t IsNotBooleanText(std::string_view text) {
  if (text.starts_with('%')) return 0;
  std::string_view t = TrimBlanks(text);
  if (EqualsUpper(t, "TRUE") || EqualsUpper(t, "FALSE")) return 0;
  long double v;
  // A number has no range limit here and may have a fraction, unlike in IsNotLongText.
  return ParseDecimal(t, v) ? 0 : 1;
}

std::optional<int16_t> IntegerTextValue(std::string_view text) {
  long double v;
  if (!ParseDecimal(text, v)) return std::nullopt;
  const long double r = std::nearbyint(v);  // half to even under the default rounding mode
  // Must come before the cast, which is undefined for a value outside 16 bits. "32767.4" gives
  // 32767, but "32767.5" rounds to 32768 and gives nothing.
  if (r < -32768.0L || r > 32767.0L) return std::nullopt;
  return static_cast<int16_t>(r);
}

// "%" gets no exemption here, so a run-time reference counts as not an integer.
bool IsNotIntegerText(std::string_view text) { return !IntegerTextValue(text).has_value(); }

namespace {

// `Given` alone decides whether there are too few arguments; the length of `Params` is not
// compared with the minimum.
int16_t CheckByRule(const ParamRule& rule, int32_t Given, std::span<const std::string_view> Params) {
  if (Given < rule.min) return kParamsTooFew;
  bool ok = true;
  // Only the typed arguments: most words have none.
  static_assert(kCheckedArgs == 31);
  // Visits the set bits from lowest to highest, clearing one each round; for CHARANI that is
  // arguments 2 to 6. Bit 0 is masked off because EffectiveArg counts from 1 and would index
  // before the first element.
  for (uint32_t typed = (rule.numbers | rule.truths) & ~1u; typed != 0; typed &= typed - 1) {
    const int arg = std::countr_zero(typed);
    if ((rule.numbers >> arg) & 1u) ok = IsNotLongText(EffectiveArg(rule, Params, arg)) == 0 && ok;
    if ((rule.truths >> arg) & 1u) ok = IsNotBooleanText(EffectiveArg(rule, Params, arg)) == 0 && ok;
  }
  return ok ? kParamsAccepted : kParamsBadType;
}

// One body for owned strings and views. A bad type still pads and fills the list, so callers get
// the completed arguments along with kParamsBadType.
template <typename Text>
int16_t CheckAndPad(const ParamRule* rule, int32_t Given, std::vector<Text>& Params) {
  if (!rule) return kParamsUnknownWord;
  const size_t n = std::min<size_t>(Params.size(), kCheckedArgs);
  int16_t verdict;
  if constexpr (std::is_same_v<Text, std::string_view>) {
    verdict = CheckByRule(*rule, Given, std::span(Params.data(), n));
  } else {
    // Views of the strings go on the stack, so checking needs no allocation. They are used only
    // before the resize below, which may move the strings they point to.
    std::string_view views[kCheckedArgs];
    for (size_t i = 0; i < n; ++i) views[i] = Params[i];
    verdict = CheckByRule(*rule, Given, std::span(views, n));
  }
  if (verdict == kParamsTooFew) return verdict;
  // Cuts as well as pads: PAUSE with three arguments keeps just the first. New places start empty,
  // which lets the loop below give them defaults.
  if (rule->padded >= 0) Params.resize(static_cast<size_t>(rule->padded));
  for (const auto& d : rule->defaults) {
    if (d.arg == 0 || static_cast<size_t>(d.arg) > Params.size()) break;
    auto& p = Params[static_cast<size_t>(d.arg - 1)];
    // A string list gets a copy of the default; a view list points at the literal, which lives as
    // long as the program. Empty arguments without a default stay empty.
    if (p.empty()) p = d.text;
  }
  return verdict;
}

}  // namespace

// Passes the caller's span straight to the rule check, so nothing is padded, filled or copied.
int16_t CheckCommandParamViews(std::string_view Command, int32_t Given,
                               std::span<const std::string_view> Params) {
  const ParamRule* rule = FindRule(Command);
  return rule ? CheckByRule(*rule, Given, Params) : kParamsUnknownWord;
}

int16_t CheckCommandParams(std::string_view Command, int32_t Given,
                           std::vector<std::string>& Params) {
  return CheckAndPad(FindRule(Command), Given, Params);
}

int16_t CheckCommandParams(std::string_view Command, int32_t Given,
                           std::vector<std::string_view>& Params) {
  return CheckAndPad(FindRule(Command), Given, Params);
}

// The pointers lead into the constant table, so callers may keep them for the program's whole run
// and hand them to the overload below.
std::vector<RuleOfWord> ParamRuleWords() {
  std::vector<RuleOfWord> words;
  for (const ParamRule& r : kRules) words.push_back({r.word, &r});
  return words;
}

// Skips the word lookup; a null rule comes back as kParamsUnknownWord with the list untouched.
int16_t CheckCommandParams(const ParamRule* Rule, int32_t Given,
                           std::vector<std::string_view>& Params) {
  return CheckAndPad(Rule, Given, Params);
}

}  // namespace velna::script
