/*
 * Looks texts up by position in a block that is inflated into the state by the first call; a
 * nonzero first byte tells later calls that it is already there.
 */
#include "install/installer/installer_texts.h"

#include <zlib.h>

#include "install/installer/engine_texts.h"
#include "install/installer/packed_texts.inc"

namespace velna::install {

static_assert(kTextsSize <= kTextsRoom, "the installer's texts outgrow their room in the state");
static_assert(kEngineTextPairs == static_cast<int>(EngineText::FlushFailed) + 1,
              "an engine text without its pair");

const char* InstallerText(const InstallerState* state, bool wizard, int pair) {
  if (state->texts[0] == '\0') {
    // Zeroed allocator fields make zlib use its own malloc and free.
    z_stream stream = {};
    stream.next_in = const_cast<Bytef*>(kPackedTexts);
    stream.avail_in = sizeof kPackedTexts;
    stream.next_out = reinterpret_cast<Bytef*>(state->texts);
    stream.avail_out = kTextsSize;
    // What cannot be inflated stays empty: every text is then "".
    if (inflateInit2(&stream, -15) == Z_OK) {
      inflate(&stream, Z_FINISH);
      inflateEnd(&stream);
    }
  }
  // Korean texts come first, then English, each with the engine's before the wizard's: the
  // wizard's pair 2 in English is text 2 + kEngineTextPairs + kTextPairs.
  return NthText(state->texts,
                 pair + (wizard ? kEngineTextPairs : 0) + (state->language == 0 ? 0 : kTextPairs));
}

}  // namespace velna::install
