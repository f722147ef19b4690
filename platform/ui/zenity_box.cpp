// Message boxes as zenity windows: GTK draws Hangul with the desktop's fonts.
#include "platform/ui/zenity_box.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/box_buttons.h"

namespace velna::ui {
namespace {

// MsgIcon::None also gets the information icon, through the default case.
const char* IconName(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return "dialog-error";
    case MsgIcon::Exclamation: return "dialog-warning";
    case MsgIcon::Question: return "dialog-question";
    default: return "dialog-information";
  }
}

}  // namespace

std::string ZenityText(std::string_view text) {
  // Line breaks that end a text leave no empty band above the buttons.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Each input character is looked at once, so the "&" of an entity just written is not escaped
    // again. Bytes of multi-byte UTF-8 characters match no case and pass unchanged.
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r':
        out += '\n';
        // Skips the LF of a CR LF pair, which would otherwise give a second line break.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        break;
      default: out += c;
    }
  }
  return out;
}

std::vector<std::string> ZenityBoxArgs(std::string_view title, std::string_view text, MsgIcon icon,
                                       MsgButtons buttons, std::optional<unsigned long> attach_to) {
  // With --switch zenity leaves out its own OK and Cancel, so the extra buttons are the only ones.
  std::vector<std::string> args = {"--question", "--switch", "--title=" + std::string(title),
                                   "--text=" + ZenityText(text), std::string("--icon-name=") + IconName(icon)};
  for (const BoxButton& b : ButtonsOf(buttons)) args.push_back(std::string("--extra-button=") + b.label);
  if (attach_to) {
    char id[32];
    // The longest result, 11 characters and 16 hex digits for a 64-bit id, fits the buffer with
    // its terminator.
    std::snprintf(id, sizeof id, "--attach=0x%lx", *attach_to);
    args.push_back(id);
    args.push_back("--modal");
  }
  return args;
}

std::vector<std::string> ZenityEnvironment() {
  // The locale's character set comes from the first of these that is set.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value && *value) {
      locale = value;
      break;
    }
  }
  std::string lower;
  // Spellings are levelled before the search: "ko_KR.UTF-8" becomes "ko_kr.utf8".
  for (const char c : locale)
    if (c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find(".utf8") != std::string::npos) return {};
  // LC_ALL overrides the other two, so this one entry is enough.
  return {"LC_ALL=C.UTF-8"};
}

std::optional<MsgAnswer> ZenityBoxAnswer(std::string_view printed, MsgButtons buttons) {
  // Without a line break, find gives npos and the whole output is taken.
  const std::string_view first = printed.substr(0, printed.find('\n'));
  // The buttons must be the set the window was built with, as only their labels are compared.
  for (const BoxButton& b : ButtonsOf(buttons))
    if (first == b.label) return b.answer;
  return std::nullopt;
}

}  // namespace velna::ui
