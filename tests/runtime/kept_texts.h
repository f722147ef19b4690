#pragma once
// Texts the runtime keeps for scripts, set by tests as a script would set them: through the
// context's script-text account.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/runtime_context.h"

namespace velna::runtime::testing {

inline void Put(RuntimeContext& ctx, KeptText& into, std::string_view text) {
  if (!ctx.ScriptTexts.Keep(into, text, "a test's text")) ADD_FAILURE() << "the account refused a test's text";
}

// One kept text (a counter, say) that a test sets and reads as a string.
class TextSlot {
 public:
  TextSlot(RuntimeContext& ctx, KeptText& text) : ctx_(ctx), text_(text) {}
  TextSlot& operator=(std::string_view text) {
    Put(ctx_, text_, text);
    return *this;
  }
  void clear() { text_.Clear(); }
  const std::string& Text() const { return text_.Text(); }
  operator const std::string&() const { return text_.Text(); }
  friend bool operator==(const TextSlot& a, std::string_view b) { return a.Text() == b; }
  friend std::ostream& operator<<(std::ostream& out, const TextSlot& s) { return out << s.Text(); }

 private:
  RuntimeContext& ctx_;
  KeptText& text_;
};

// The texts of a list as strings.
inline std::vector<std::string> Texts(const std::vector<KeptText>& list) {
  std::vector<std::string> texts;
  for (const KeptText& t : list) texts.push_back(t.Text());
  return texts;
}

}  // namespace velna::runtime::testing
