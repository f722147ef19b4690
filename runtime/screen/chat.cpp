#include "runtime/screen/chat.h"

#include <algorithm>
#include <filesystem>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/text/cp949.h"
#include "runtime/core/game_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/text_files.h"

namespace velna::runtime {
namespace {

constexpr int32_t kFirstLineY = 32;
constexpr int32_t kLineSpacing = 20;
constexpr int32_t kBoxX = 14;
constexpr int32_t kBoxHeight = 14;
constexpr int16_t kScrollSeconds = 7;

// Text colours by kind, the offset copy first (RGB longs).
struct ChatColours {
  uint32_t shadow;
  uint32_t text;
};
constexpr ChatColours kColours[] = {
    {0x000000, 0xFFFFFF},
    {0xFF0000, 0xFFC0C0},
    {0x0000FF, 0x000080},
    {0x008080, 0x00FFFF},
};

uint8_t KnownKind(uint8_t kind) { return kind <= kChatNotice ? kind : kChatText; }

int32_t LastStored(const ChatState& chat) {
  int32_t n = -1;
  for (size_t i = 0; i < kChatLineCount && !chat.ChatLines[i].empty(); ++i) n = static_cast<int32_t>(i);
  return n;
}

// A byte that is no CP949 is kept as an escape (ED B2 xx or ED B3 xx).
bool HoldsEscapedByte(std::string_view utf8) {
  return utf8.find("\xED\xB2") != std::string_view::npos || utf8.find("\xED\xB3") != std::string_view::npos;
}

// Decodes the CP949 bytes of each stretch of text that has them again: a kept byte brought
// beside another by a removed character pairs up with it as it does when the text is written
// and read back, so the text's bytes are its old ones less the removed characters.
std::string ReadAgain(std::string_view utf8) {
  std::string out, run;
  const auto flush = [&] {
    const auto bytes = text::ToCp949(run);
    out += bytes ? text::FromCp949(*bytes) : run;
    run.clear();
  };
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = std::min(text::Utf8SeqLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const std::string_view one = utf8.substr(i, n);
    if (text::ToCp949(one)) {
      run.append(one);
    } else {
      flush();
      out.append(one);
    }
    i += n;
  }
  flush();
  return out;
}

}  // namespace

std::string CleanChatText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  bool removed = false;
  for (size_t i = 0; i < Text.size();) {
    const auto c = static_cast<unsigned char>(Text[i]);
    const size_t n = std::min(text::Utf8SeqLength(c), Text.size() - i);
    // C0 controls, DEL, and the C1 controls U+0080..U+009F (C2 80 .. C2 9F).
    const bool control = c < 0x20 || c == 0x7F ||
                         (n == 2 && c == 0xC2 && static_cast<unsigned char>(Text[i + 1]) < 0xA0);
    if (control)
      removed = true;
    else
      out.append(Text.substr(i, n));
    i += n;
  }
  return removed && HoldsEscapedByte(out) ? ReadAgain(out) : out;
}

void AddChatLine(RuntimeContext& ctx, const std::string& Text, uint8_t Kind) {
  const uint8_t kind = KnownKind(Kind);
  const std::string text = CleanChatText(Text);
  auto& lines = ctx.Chat.ChatLines;
  std::string stored = static_cast<char>('0' + kind) + text;
  const auto free = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); });
  if (free != lines.end()) {
    *free = std::move(stored);
  } else {
    std::move(lines.begin() + 1, lines.end(), lines.begin());
    lines.back() = std::move(stored);
    ScrollChatSurface(ctx);
  }
  ctx.Ui.ChatScrollTimer = kScrollSeconds;
  DrawChat(ctx);
  if (ctx.Chat.LogBatchDepth > 0) {
    ctx.Chat.PendingLogLines.push_back(ChatLogLine(text, kind));
  } else {
    const std::string line = ChatLogLine(text, kind);
    AppendChatLog(ctx, std::span(&line, 1));
  }
}

void AppendChatLog(RuntimeContext& ctx, std::span<const std::string> Lines) {
  const auto path = ctx.Run.GamePath.empty() ? std::nullopt : ResolveGameFile(ctx, kChatLogFile);
  std::error_code ec;
  const uintmax_t size = path ? std::filesystem::file_size(*path, ec) : 0;
  if (path && !ec && size >= kMaxChatLogBytes) {
    if (!ctx.Chat.LogFullNoted) ctx.Log(path->string() + " has reached its largest size: chat lines are no longer kept");
    ctx.Chat.LogFullNoted = true;
    return;
  }
  AppendTextLines(ctx, kChatLogFile, Lines);
}

ChatLogBatch::ChatLogBatch(RuntimeContext& ctx) : ctx_(ctx) { ++ctx_.Chat.LogBatchDepth; }

ChatLogBatch::~ChatLogBatch() {
  ChatState& chat = ctx_.Chat;
  if (--chat.LogBatchDepth > 0 || chat.PendingLogLines.empty()) return;
  std::vector<std::string> lines;
  lines.swap(chat.PendingLogLines);
  AppendChatLog(ctx_, lines);
}

void DrawChat(RuntimeContext& ctx) {
  ChatState& chat = ctx.Chat;
  const int32_t n = LastStored(chat);
  if (n < 0) return;
  const std::string& line = chat.ChatLines[static_cast<size_t>(n)];
  const uint8_t kind = KnownKind(static_cast<uint8_t>(line[0] - '0'));
  const std::string_view text = std::string_view(line).substr(1);
  const int32_t y = n * kLineSpacing + kFirstLineY;
  const int32_t w = (static_cast<int32_t>(text::CharCount(text)) + 2) * 10 + 2;

  // The area reaches 13 pixels below the line's top, or as far as its text goes when the
  // font is taller: the newest line is never cut off.
  int32_t bottom = y + 13;
  if (clsDirectDraw* surface = ctx.Resources.ChatSurface.get()) {
    // The band holds its text and shadow where the font is taller than the 14 pixels it was
    // made for, up to the next line.
    const int32_t tall = ctx.DirectDraw.Fonts().MeasureText(surface->Font(), text).cy;
    const int32_t band = std::clamp(tall + 2, kBoxHeight, kLineSpacing);
    if (kind == kChatText) {
      if (const clsDirectDraw* mask = ctx.Resources.MaskSkin.get()) surface->BLTFast(*mask, kBoxX, y - 1, w, band);
    } else {
      surface->BltColorFill(kBoxX, y - 1, w, band, 0);
    }
    surface->SettingFontTransparent(true);
    surface->SettingForeColor(kColours[kind].shadow);
    surface->DrawText(kBoxX + 2, y + 1, text);
    surface->SettingForeColor(kColours[kind].text);
    surface->DrawText(kBoxX + 1, y, text);
    bottom = std::max(bottom, y + 1 + tall);
  }
  // The used area never passes the surface: a larger one could not be copied at all.
  chat.ChatAreaWidth = static_cast<int16_t>(std::clamp<int32_t>(std::max<int32_t>(chat.ChatAreaWidth, w + 20), 0, 640));
  chat.ChatAreaHeight = static_cast<int16_t>(std::clamp<int32_t>(bottom, 0, 480));
}

void ScrollChat(RuntimeContext& ctx) {
  ChatState& chat = ctx.Chat;
  auto& lines = chat.ChatLines;
  std::move(lines.begin() + 1, lines.end(), lines.begin());
  lines.back().clear();
  const bool none_left = lines.front().empty();
  if (none_left) {
    if (clsDirectDraw* surface = ctx.Resources.ChatSurface.get())
      surface->BltColorFill(0, 0, 640, 480, ctx.Engine.ColorKey);
  } else {
    ScrollChatSurface(ctx);
  }
  // Held clear keys lower it every frame; it stays a size.
  chat.ChatAreaHeight = static_cast<int16_t>(std::max(chat.ChatAreaHeight - 14, 0));
  if (none_left) chat.ChatAreaWidth = 0;
}

void ScrollChatSurface(RuntimeContext& ctx) {
  if (clsDirectDraw* surface = ctx.Resources.ChatSurface.get())
    surface->BLTFast(*surface, kBoxX, 31, 626, 429, kBoxX, 51);
}

void ClearChatLines(RuntimeContext& ctx, int16_t First, int16_t Last) {
  auto& lines = ctx.Chat.ChatLines;
  const int32_t first = std::max<int32_t>(First, 0);
  const int32_t last = std::min<int32_t>(Last, static_cast<int32_t>(kChatLineCount) - 1);
  for (int32_t i = first; i <= last; ++i) lines[static_cast<size_t>(i)].clear();
  if (lines.front().empty()) ctx.Chat.ChatAreaWidth = ctx.Chat.ChatAreaHeight = 0;
}

}  // namespace velna::runtime
