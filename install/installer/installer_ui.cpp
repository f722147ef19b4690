#include "install/installer/installer_ui.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/string_utils.h"

namespace velna::install {
namespace {

constexpr size_t kMaxAnswers = 1u << 20;

void ReadNext(InstallerUi* ui) {
  ui->has_next = false;
  while (ui->answers != nullptr && ui->answers_at < ui->answers_length) {
    ui->next_at = ui->answers_at;
    const char* line = ui->answers + ui->answers_at;
    const size_t length = strcspn(line, "\n");
    ui->answers_at += length + (line[length] != '\0' ? 1 : 0);
    CopyBounded(sizeof ui->next, ui->next, line);
    ui->next[length < sizeof ui->next ? length : sizeof ui->next - 1] = '\0';
    ui->next[strcspn(ui->next, "\r")] = '\0';
    TrimBlanks(ui->next);
    if (ui->next[0] != '\0' && ui->next[0] != '#') {
      ui->has_next = true;
      return;
    }
  }
}

// The whole answers file; 0 when it cannot be read.
int LoadAnswers(InstallerUi* ui, const char* path) {
  size_t got = 0;
  ui->answers = ReadWholeFile(path, kMaxAnswers, &got);
  if (ui->answers == nullptr) return 0;
  ui->answers_length = strlen(ui->answers);
  return 1;
}

// The answer to `tag` when the next line is one: its rest (after the tag and a blank), else none.
// An answer to a replace question that was not asked (a fresh install) is passed over by the
// questions that come after it (not by the look for an abort, which comes before it). "replace"
// and "abort" are the only tags that begin with their letters.
const char* AnswerFor(InstallerUi* ui, const char* tag) {
  while (ui->has_next && ui->next[0] == 'r' && tag[0] != 'r' && tag[0] != 'a') ReadNext(ui);
  const size_t length = strlen(tag);
  if (!ui->has_next || strncmp(ui->next, tag, length) != 0) return nullptr;
  if (ui->next[length] == '\0') return ui->next + length;
  return ui->next[length] == ' ' ? ui->next + length + 1 : nullptr;
}

void Consume(InstallerUi* ui) {
  Out("> %s\n", ui->next);
  ReadNext(ui);
}

void Unexpected(InstallerUi* ui, const char* tag) {
  Out("[unexpected] %s\n", tag);
  ui->unexpected = true;
}

void Show(const char* tag, const char* caption, const char* text) {
  Out("[%s] %s\n%s\n", tag, caption, text);
}

// A line typed at the terminal, without its line break; 0 at the end of input.
int ReadTyped(InstallerUi* ui, char* line, size_t size) {
  size_t n = 0;
  char c;
  ssize_t r;
  while ((r = KernelRead(0, &c, 1)) == 1 && c != '\n') {
    if (n + 1 < size) line[n++] = c;
  }
  line[n] = '\0';
  line[strcspn(line, "\r")] = '\0';
  if (r == 1 || n > 0) return 1;
  // Without windows nor a terminal nobody can answer: the run ends in failure, not as cancelled.
  constexpr char kNoWindows[] = "vlninst10: no window can be shown and the terminal's input ended.\n";
  constexpr char kNobody[] = "vlninst10: the terminal's input ended with a question unanswered.\n";
  const char* said = ui->windows_lost ? kNoWindows : kNobody;
  if (!ui->input_ended && KernelWrite(2, said, strlen(said)) < 0) {
  }
  ui->input_ended = true;
  return 0;
}

// The choice `typed` names; -1 when none does or a letter stands for more than one (their keys
// then in `matched`, of kLineSize, joined by ", ").
int MatchChoice(const char* typed, const UiChoice* choices, int count, char* matched = nullptr) {
  for (int i = 0; i < count; ++i) {
    if (strcmp(typed, choices[i].key) == 0) return i;
  }
  // The first letter will do where it is unique.
  int found = -1, n = 0;
  for (int i = 0; i < count && typed[0] != '\0' && typed[1] == '\0'; ++i) {
    if (choices[i].key[0] != typed[0]) continue;
    if (matched != nullptr) {
      if (n > 0) AppendBounded(kLineSize, matched, ", ");
      AppendBounded(kLineSize, matched, choices[i].key);
    }
    found = i;
    ++n;
  }
  return n == 1 ? found : -1;
}

}  // namespace

int UiOpen(InstallerUi* ui, bool handed_over) {
  memset(ui, 0, sizeof *ui);
  ui->progress_fd = ui->progress_errors = -1;
  ui->shown_percent = -2;
  const char* answers = getenv("VLNINST_ANSWERS");
  if (answers != nullptr && answers[0] != '\0') {
    ui->kind = UiKind::Answers;
    if (!LoadAnswers(ui, answers)) return 0;
    // Where the answers go on is told only by the installer that handed them over.
    const char* at = handed_over ? getenv("VLNINST_ANSWERS_AT") : nullptr;
    const long offset = at != nullptr ? strtol(at, nullptr, 10) : 0;
    if (offset > 0 && static_cast<size_t>(offset) <= ui->answers_length)
      ui->answers_at = static_cast<size_t>(offset);
    ReadNext(ui);
    return 1;
  }
  ui->kind = ZenityAvailable(ui) ? UiKind::Zenity : UiKind::Terminal;
  ui->interrupt.__val[0] = 1ul << (SIGINT - 1);  // sigaddset to the set UiOpen emptied
  if (ui->kind == UiKind::Terminal) KernelBlockSignals(&ui->interrupt);
  return 1;
}

void UiClose(InstallerUi* ui) {
  UiProgressClose(ui);
  // Answers left over mean the run went otherwise than the script expected (a replace answer no
  // question took is none).
  AnswerFor(ui, "");
  if (ui->has_next) Unexpected(ui, "unanswered");
  free(ui->answers);
  ui->answers = nullptr;
}

int UiChoose(InstallerUi* ui, const char* tag, const char* caption, const char* text,
             const UiChoice* choices, int count, int fallback, bool no_default) {
  if (ui->kind == UiKind::Zenity) {
    const int chosen = ZenityChoose(ui, tag, caption, text, choices, count, fallback, no_default);
    if (ui->kind == UiKind::Zenity) return chosen;
  }
  Show(tag, caption, text);
  if (ui->kind == UiKind::Answers) {
    const char* answer = AnswerFor(ui, tag);
    const int chosen = answer != nullptr ? MatchChoice(answer, choices, count) : -1;
    if (chosen < 0 || strcmp(answer, choices[chosen].key) != 0) {
      Unexpected(ui, tag);
      return kUnanswered;
    }
    Consume(ui);
    return chosen;
  }
  for (;;) {
    for (int i = 0; i < count; ++i) Out("[%s] %s  ", choices[i].key, choices[i].label);
    Out("> ");
    char line[kLineSize], matched[kLineSize] = "";
    if (!ReadTyped(ui, line, sizeof line)) return kUnanswered;
    const int chosen = MatchChoice(TrimBlanks(line), choices, count, matched);
    if (chosen >= 0) return chosen;
    // A letter that begins more than one answer: which, before they are asked again.
    if (strchr(matched, ',') != nullptr && ui->ambiguous != nullptr) {
      Out(ui->ambiguous, line, matched);
      Out("\n");
    }
  }
}

void UiTell(InstallerUi* ui, const char* icon, const char* caption, const char* text) {
  if (ui->kind == UiKind::Zenity) {
    const UiChoice ok = {"ok", ui->buttons[0]};
    ZenityChoose(ui, icon, caption, text, &ok, 1, 0);
    if (ui->kind == UiKind::Zenity) return;
  }
  Show(icon, caption, text);
}

void UiNote(InstallerUi* ui, const char* tag, const char* text) {
  if (ui->kind != UiKind::Zenity) Out("[%s] %s\n", tag, text);
}

int UiFolder(InstallerUi* ui, const char* caption, const char* text, const UiChoice* choices,
             const char* browse_title, char* folder, size_t size, bool* typed) {
  *typed = false;
  if (ui->kind == UiKind::Zenity) {
    const int chosen = ZenityFolder(ui, caption, text, choices, browse_title, folder, size, typed);
    if (ui->kind == UiKind::Zenity) return chosen;
  }
  Show("folder", caption, text);
  Out("%s\n", folder);
  if (ui->kind == UiKind::Answers) {
    const char* answer = AnswerFor(ui, "folder");
    for (int i = 0; answer != nullptr && i < 3; ++i) {
      const size_t length = strlen(choices[i].key);
      if (strncmp(answer, choices[i].key, length) != 0) continue;
      const char* path = answer + length;
      if (*path == ' ') {
        CopyBounded(size, folder, path + 1);
        *typed = i == 0;
      } else if (*path != '\0' || i == 1) {
        continue;  // browsing names the folder chosen
      }
      Consume(ui);
      return i;
    }
    Unexpected(ui, "folder");
    return 2;
  }
  Out("[Enter] %s  [%s] %s  > ", choices[0].label, choices[2].key, choices[2].label);
  char line[kLineSize];
  if (!ReadTyped(ui, line, sizeof line) || strcmp(TrimBlanks(line), choices[2].key) == 0) return 2;
  if (line[0] != '\0') {
    CopyBounded(size, folder, line);
    *typed = true;
  }
  return 0;
}

void UiProgress(InstallerUi* ui, const char* caption, const char* text, const char* file,
                int percent) {
  if (file != nullptr) ++ui->file_reports;
  if (ui->kind == UiKind::Zenity) {
    ZenityProgress(ui, caption, text, file, percent);
    if (ui->kind == UiKind::Zenity) return;
  }
  if (ui->shown_percent == -2) {
    Show("progress", caption, text);
    ui->shown_percent = -1;
    // A Ctrl-C typed at an earlier question is not an abort.
    const struct timespec now = {0, 0};
    while (ui->kind == UiKind::Terminal && KernelWaitSignals(&ui->interrupt, &now) > 0) {
    }
  }
  if (file != nullptr) Out("[file] %s\n", file);
  if (ui->kind == UiKind::Terminal && percent >= 0 && percent != ui->shown_percent) {
    Out("%d%%\n", percent);
    ui->shown_percent = percent;
  }
}

void UiProgressClose(InstallerUi* ui) {
  if (ui->kind == UiKind::Zenity) ZenityProgressClose(ui);
  ui->shown_percent = -2;
}

int UiAbortAsked(InstallerUi* ui) {
  switch (ui->kind) {
    case UiKind::Answers: {
      const char* answer = AnswerFor(ui, "abort");
      if (answer == nullptr || strtol(answer, nullptr, 10) != static_cast<long>(ui->file_reports))
        return 0;
      Consume(ui);
      return 1;
    }
    case UiKind::Terminal: {
      const struct timespec now = {0, 0};
      return KernelWaitSignals(&ui->interrupt, &now) > 0 ? 1 : 0;
    }
    case UiKind::Zenity:
      return ZenityCancelled(ui);
  }
  return 0;
}

void UiHandOver(InstallerUi* ui) {
  if (ui->kind == UiKind::Answers) {
    char at[24];
    snprintf(at, sizeof at, "%zu", ui->has_next ? ui->next_at : ui->answers_at);
    setenv("VLNINST_ANSWERS_AT", at, 1);
    ui->has_next = false;
  }
}

void Out(const char* format, ...) {
  char text[8 * kSystemPathSize];
  va_list values;
  va_start(values, format);
  const int n = vsnprintf(text, sizeof text, format, values);
  va_end(values);
  const size_t length = n < 0                                ? 0
                        : n >= static_cast<int>(sizeof text) ? sizeof text - 1
                                                             : static_cast<size_t>(n);
  for (size_t done = 0; done < length;) {
    const ssize_t w = KernelWrite(1, text + done, length - done);
    if (w <= 0) return;
    done += static_cast<size_t>(w);
  }
}

int UiFileLineWidth(const InstallerUi* ui) { return ui->kind == UiKind::Zenity ? 60 : 70; }

}  // namespace velna::install
