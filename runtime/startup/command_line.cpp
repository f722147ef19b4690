#include "runtime/startup/command_line.h"

#include <algorithm>
#include <vector>

namespace velna::runtime {

namespace {

// The value of an option found at `pos`: from three characters after its "/" up to the end
// of the argument it starts in (`ends`: where each argument of the line ends, in order).
std::string CutValue(std::string_view line, size_t pos, const std::vector<size_t>& ends) {
  const size_t start = pos + 3;
  if (start >= line.size()) return {};
  const auto end = std::lower_bound(ends.begin(), ends.end(), start);
  return std::string(line.substr(start, (end == ends.end() ? line.size() : *end) - start));
}

CommandLineOptions Parse(std::string_view command_line, const std::vector<size_t>& ends) {
  // Only ASCII letters are folded, so byte positions in the upper-cased line are those of
  // the line as typed.
  std::string upper(command_line);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  auto has = [&](std::string_view option) { return upper.find(option) != std::string::npos; };

  CommandLineOptions o;
  o.Help = has("?");
  o.Debug = has("/D");
  o.Windowed = has("/W");
  o.KeepCursor = has("/M");
  o.NoBgmRepeat = has("/K");
  const size_t s = upper.find("/S");
  const size_t t = upper.find("/T");
  const size_t j = upper.find("/J");
  if (s != std::string::npos) {
    o.Mode = StartMode::SingleRun;
    o.MapName = CutValue(command_line, s, ends);
  } else if (t != std::string::npos) {
    o.Mode = StartMode::Master;
  } else if (j != std::string::npos) {
    o.Mode = StartMode::Join;
    o.JoinAddress = CutValue(command_line, j, ends);
  }
  return o;
}

}  // namespace

CommandLineOptions ParseCommandLine(std::string_view command_line) {
  // Typed as one line, each blank ends an argument.
  std::vector<size_t> ends;
  for (size_t i = 0; i < command_line.size(); ++i)
    if (command_line[i] == ' ') ends.push_back(i);
  return Parse(command_line, ends);
}

CommandLineOptions ParseArguments(int argc, const char* const* argv) {
  const std::string line = JoinArguments(argc, argv);
  std::vector<size_t> ends;
  size_t at = 0;
  for (int i = 1; i < argc; ++i) {
    at += std::string_view(argv[i]).size();
    ends.push_back(at);
    ++at;  // the blank that joins the next
  }
  return Parse(line, ends);
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

namespace {

// Columns a character of UTF-8 text takes on a screen: Hangul and the wide scripts two.
size_t Columns(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    n += lead >= 0xE1 ? 2 : 1;  // from U+1100 on
    i += len;
  }
  return n;
}

}  // namespace

std::string WrappedOptionHelpText(size_t columns) {
  const std::string text = OptionHelpText();
  std::string out;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    size_t used = 0;
    // Words keep the blanks after them, so a trailing blank stays where it was.
    for (size_t w = 0; w < line.size();) {
      size_t next = line.find(' ', w);
      next = next == std::string_view::npos ? line.size() : next + 1;
      const std::string_view word = line.substr(w, next - w);
      const size_t width = Columns(word.substr(0, word.find_last_not_of(' ') + 1));
      if (used > 0 && used + width > columns) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\r\n";
        used = 0;
      }
      out += word;
      used += Columns(word);
      w = next;
    }
    if (end < text.size()) out += "\r\n";
    start = end + 2;
  }
  return out;
}

std::string OptionHelpText() {
  static constexpr std::string_view kParagraphs[] = {
      "velnarun [/?] [/D] [/W] [/M] [/S:맵파일이름] [/T] [/J:IP주소] [/K]",
      "[/?] 이 화면을 띄웁니다. 이 옵션이 들어가게 되면 다른 모든 옵션은 무시됩니다.",
      "[/D] 디버깅 모드로 실행합니다.",
      "[/W] 창 모드로 게임을 실행합니다. 창모드에서는 팔레트 관련 트리거가 무시됩니다.",
      "[/M] 게임 중 마우스커서를 보입니다.",
      "[/S:맵파일이름] 지정한 맵을 싱글 모드로 실행시킵니다. (*/T, /J 옵션과 함께 사용할 수 없음)",
      "[/T] 멀티플레이-마스터로 게임을 자동 시작합니다. (*/J,/S 옵션과 함께 사용할 수 없음) ",
      "[/J] 멀티플레이-플레이어로, 지정한 IP 주소나 컴퓨터 이름으로 바로 접속합니다. 마스터와의 "
      "접속이 실패할 경우 자동으로 종료됩니다.(*/S, /T 옵션과 함께 사용할 수 없음)",
      "[/K] 미디 자동 반복을 하지 않습니다.",
  };
  std::string text;
  for (std::string_view p : kParagraphs) {
    text += p;
    text += "\r\n\r\n";
  }
  return text;
}

}  // namespace velna::runtime
