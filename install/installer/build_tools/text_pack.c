/* Writes the installer's texts (text_tables.inc), deflated, as the body of the C++ header the
 * stub inflates them from: the engine's texts and then the wizard's, every Korean text before
 * every English one (each language packs better on its own). */
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include "../text_tables.inc"

int main(int argc, char** argv) {
  static unsigned char paired[sizeof kEngineTexts + sizeof kWizardTexts], texts[sizeof paired],
      packed[2 * sizeof texts];
  /* The engine's texts without their closing terminator, so the wizard's follow as the next. */
  const size_t engine = sizeof kEngineTexts - 1, size = engine + sizeof kWizardTexts;
  memcpy(paired, kEngineTexts, engine);
  memcpy(paired + engine, kWizardTexts, sizeof kWizardTexts);
  int pairs = 0, all = 0;
  for (size_t i = 0; i < engine; ++i) pairs += paired[i] == '\0';
  size_t at = 0;
  for (int language = 0; language < 2; ++language) {
    int n = 0;
    /* The last byte is the table's closing terminator: no text. */
    for (const unsigned char* text = paired; text < paired + size - 1;
         text += strlen((const char*)text) + 1, ++n) {
      if (n % 2 != language) continue;
      memcpy(texts + at, text, strlen((const char*)text) + 1);
      at += strlen((const char*)text) + 1;
    }
    all = n / 2;
  }
  z_stream stream;
  memset(&stream, 0, sizeof stream);
  FILE* out = argc == 2 ? fopen(argv[1], "w") : NULL;
  if (out == NULL || deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    fprintf(stderr, "text_pack: cannot write the packed texts\n");
    return 1;
  }
  stream.next_in = texts;
  stream.avail_in = (uInt)size;
  stream.next_out = packed;
  stream.avail_out = sizeof packed;
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return 1;
  fprintf(out, "// Made by text_pack from text_tables.inc.\n");
  fprintf(out, "constexpr int kEngineTextPairs = %d;\n", pairs / 2);
  fprintf(out, "constexpr int kTextPairs = %d;\n", all);
  fprintf(out, "constexpr unsigned kTextsSize = %zu;\n", size);
  fprintf(out, "constexpr unsigned char kPackedTexts[] = {");
  for (unsigned long i = 0; i < stream.total_out; ++i)
    fprintf(out, "%s0x%02x,", i % 16 == 0 ? "\n" : "", packed[i]);
  fprintf(out, "\n};\n");
  deflateEnd(&stream);
  return fclose(out) == 0 ? 0 : 1;
}
