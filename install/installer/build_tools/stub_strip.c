/* Cuts an ELF64 program down to what is loaded: everything behind the last loaded byte (the
 * section names, the section header table, notes for tools) is dropped and the header no longer
 * names sections. The program runs as before; the installer stub needs the room. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint64_t le(const unsigned char* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

int main(int argc, char** argv) {
  static unsigned char image[1 << 20];
  FILE* f = argc == 2 ? fopen(argv[1], "rb") : NULL;
  if (f == NULL) {
    fprintf(stderr, "stub_strip: cannot open the program\n");
    return 1;
  }
  const size_t size = fread(image, 1, sizeof image, f);
  fclose(f);
  if (size < 64 || size == sizeof image || memcmp(image, "\x7f" "ELF\x02\x01", 6) != 0) {
    fprintf(stderr, "stub_strip: %s is no little-endian ELF64 program\n", argv[1]);
    return 1;
  }
  const uint64_t phoff = le(image + 0x20, 8), phentsize = le(image + 0x36, 2),
                 phnum = le(image + 0x38, 2);
  uint64_t end = phoff + phentsize * phnum;
  for (uint64_t i = 0; i < phnum; ++i) {
    const unsigned char* ph = image + phoff + i * phentsize;
    if (phoff + (i + 1) * phentsize > size) return 1;
    const uint64_t last = le(ph + 8, 8) + le(ph + 32, 8); /* p_offset + p_filesz */
    if (last > end) end = last;
  }
  if (end > size) {
    fprintf(stderr, "stub_strip: %s is cut short\n", argv[1]);
    return 1;
  }
  memset(image + 0x28, 0, 8);  /* e_shoff */
  memset(image + 0x3a, 0, 6);  /* e_shentsize, e_shnum, e_shstrndx */
  f = fopen(argv[1], "wb");
  if (f == NULL || fwrite(image, 1, end, f) != end || fclose(f) != 0) {
    fprintf(stderr, "stub_strip: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
