// CP949 conversions and cuts, and the record reader, on any bytes; text read from any bytes
// writes back as those bytes. The first input byte picks the cut width; the rest is both the
// text and the record file.
// Build: scripts/fuzz          Run: scripts/fuzz run text [seconds]
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "records/record_reader.h"
#include "platform/text/cp949.h"

namespace {

using namespace velna;

void Text(std::string_view bytes, size_t cut) {
  // As CP949: every byte sequence reads, and its UTF-8 form (bytes that do not decode kept as
  // escapes) converts back to exactly those bytes.
  const std::string utf8 = text::FromCp949(bytes);
  const auto back = text::ToCp949(utf8);
  FUZZ_CHECK(back.has_value() && *back == bytes);
  FUZZ_CHECK(text::Cp949ByteCount(utf8) == bytes.size());
  // As UTF-8: converted when it can be; read back it is the same text unless it held escapes
  // (a pair of escaped bytes may read back as the character they make up).
  if (auto cp = text::ToCp949(bytes)) {
    FUZZ_CHECK(cp->size() == text::Cp949ByteCount(bytes));
    FUZZ_CHECK(text::ToCp949(text::FromCp949(*cp)) == *cp);
    const bool escapes = bytes.find("\xED\xB2") != std::string_view::npos ||
                         bytes.find("\xED\xB3") != std::string_view::npos;
    if (!escapes) FUZZ_CHECK(text::FromCp949(*cp) == bytes);
  }
  (void)text::CharCount(bytes);
  const std::string_view cutv = text::CutToCp949Bytes(bytes, cut);
  FUZZ_CHECK(cutv.size() <= bytes.size() && bytes.substr(0, cutv.size()) == cutv);
  FUZZ_CHECK(text::Cp949ByteCount(cutv) <= cut);
  const std::string_view cut_utf8 = text::CutToCp949Bytes(utf8, cut);
  FUZZ_CHECK(text::Cp949ByteCount(cut_utf8) <= cut);
  const auto cut_back = text::ToCp949(cut_utf8);
  FUZZ_CHECK(cut_back.has_value() && cut_back->size() <= cut && bytes.starts_with(*cut_back));
}

void Records(std::span<const uint8_t> bytes, uint8_t ops) {
  records::RecordReader r(bytes);
  // The low bits of each byte of the file, read as a program, drive the reads.
  size_t step = 0;
  while (!r.AtEnd() && step < 4096) {
    const uint8_t op = static_cast<uint8_t>((bytes[step % bytes.size()] + ops) % 9);
    ++step;
    const size_t before = r.Pos();
    switch (op) {
      case 0: (void)r.Byte(); break;
      case 1: (void)r.Int16(); break;
      case 2: (void)r.Int32(); break;
      case 3: (void)r.String(); break;
      case 4: (void)r.Text(bytes[step % bytes.size()]); break;
      case 5: (void)r.BareString(bytes[step % bytes.size()]); break;
      case 6: (void)r.Count(1 + bytes[step % bytes.size()] % 64); break;
      case 7: (void)r.DynArrayHeader(1 + op % 3, 1 + bytes[step % bytes.size()] % 8); break;
      case 8: (void)r.Bool16(); break;
    }
    FUZZ_CHECK(r.Pos() >= before);
    if (r.Damaged()) {
      FUZZ_CHECK(r.Byte() == 0 && r.Int32() == 0 && r.String().empty());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t cut = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  Text(rest, cut);
  if (size > 1) Records(std::span<const uint8_t>(data + 1, size - 1), data[0]);
  return 0;
}
