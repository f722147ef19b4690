/* Writes a program, deflated, as the C header the installer stub's loader inflates it from. */
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

int main(int argc, char** argv) {
  static unsigned char program[1 << 20];
  FILE* in = argc == 3 ? fopen(argv[1], "rb") : NULL;
  const size_t size = in != NULL ? fread(program, 1, sizeof program, in) : 0;
  /* A filled buffer cannot be told from a longer file that was cut, so the largest program
     accepted is 1048575 bytes. */
  if (in == NULL || size == 0 || size == sizeof program) {
    fprintf(stderr, "program_pack: cannot read the program\n");
    return 1;
  }
  fclose(in);
  /* The worst-case size goes in as the capacity; compress2 replaces it with the bytes really used,
     which the loop below writes. */
  uLongf packed_size = compressBound(size);
  unsigned char* packed = malloc(packed_size);
  FILE* out = fopen(argv[2], "w");
  if (packed == NULL || out == NULL ||
      compress2(packed, &packed_size, program, size, Z_BEST_COMPRESSION) != Z_OK) {
    fprintf(stderr, "program_pack: cannot write %s\n", argv[2]);
    return 1;
  }
  fprintf(out, "/* Made by program_pack. */\nenum { kProgramSize = %zu };\n", size);
  fprintf(out, "static const unsigned char kPackedProgram[] = {");
  for (uLongf i = 0; i < packed_size; ++i)
    fprintf(out, "%s0x%02x,", i % 16 == 0 ? "\n" : "", packed[i]);
  fprintf(out, "\n};\n");
  free(packed);
  /* Closing flushes what is still buffered, so a failure here must fail the run too. */
  return fclose(out) == 0 ? 0 : 1;
}
