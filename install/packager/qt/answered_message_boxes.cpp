/*
 * Stands in for a person at the message boxes: the constructor parses the words into a queue, and
 * ShowBox takes one answer from its front for each box, writing the box out as it does.
 */
#include "install/packager/qt/answered_message_boxes.h"

#include <cstdio>
#include <sstream>

namespace velna::install {
namespace {

bool AnswerOf(const std::string& word, ui::MsgAnswer& answer) {
  struct Named {
    const char* word;
    ui::MsgAnswer answer;
  };
  static constexpr Named kNamed[] = {
      {"ok", ui::MsgAnswer::Ok},         {"cancel", ui::MsgAnswer::Cancel},
      {"yes", ui::MsgAnswer::Yes},       {"no", ui::MsgAnswer::No},
      {"abort", ui::MsgAnswer::Abort},   {"retry", ui::MsgAnswer::Retry},
      {"ignore", ui::MsgAnswer::Ignore},
  };
  for (const Named& n : kNamed) {
    if (word == n.word) {
      answer = n.answer;
      return true;
    }
  }
  return false;
}

ui::MsgAnswer EscapeAnswer(ui::MsgButtons buttons) {
  switch (buttons) {
    case ui::MsgButtons::Ok:
      return ui::MsgAnswer::Ok;
    case ui::MsgButtons::YesNo:
      return ui::MsgAnswer::No;
    default:
      return ui::MsgAnswer::Cancel;
  }
}

// Keeps a box on one log line: a CR LF pair comes out as a single backslash and n, because the CR
// is dropped.
std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

}  // namespace

AnsweredMessageBoxes::AnsweredMessageBoxes(std::string program_title, const std::string& answers)
    : MessageBoxService(std::move(program_title)) {
  std::istringstream words(answers);
  std::string word;
  while (std::getline(words, word, ',')) {
    ui::MsgAnswer answer;
    // A word must match exactly, and one that does not takes no place in the queue: "yes, no"
    // yields only Yes, since the second word keeps its space.
    if (AnswerOf(word, answer)) answers_.push_back(answer);
  }
}

ui::MsgAnswer AnsweredMessageBoxes::ShowBox(std::string_view title, std::string_view text,
                                            ui::MsgIcon, ui::MsgButtons buttons) {
  const bool answered = !answers_.empty();
  // Whether an answer was left is fixed before the pop, as taking the last one empties the queue
  // and the line below must still tell the two cases apart.
  const ui::MsgAnswer answer = answered ? answers_.front() : EscapeAnswer(buttons);
  if (answered) answers_.pop_front();
  std::fprintf(stderr, "box: %s | %s%s\n", OneLine(title).c_str(), OneLine(text).c_str(),
               answered ? "" : " (no answer left)");
  std::fflush(stderr);
  return answer;
}

}  // namespace velna::install
