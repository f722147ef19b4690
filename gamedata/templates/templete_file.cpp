/*
 * Converts a tile template between record and bytes, and loads one from disk. Encoding and
 * decoding walk the same fields in the same order, so a change to one needs its match in the
 * other. Loading runs the decoder on the head read so far until it yields a record or the
 * signature proves wrong.
 */
#include "gamedata/templates/templete_file.h"

#include <algorithm>

#include "gamedata/templates/grid_codec.h"
#include "platform/fs/bounded_read.h"

namespace velna::editor {

namespace {

std::optional<TempleteRecord> RefuseTemplete(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return std::nullopt;
}

}  // namespace

bool HasTempleteSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= kTempleteFileSignature.size() &&
         std::equal(kTempleteFileSignature.begin(), kTempleteFileSignature.end(), bytes.begin(),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

std::optional<std::vector<uint8_t>> EncodeTempleteFile(const TempleteRecord& Rec, std::string* without_cp949) {
  records::RecordWriter w;
  w.Raw(std::span(reinterpret_cast<const uint8_t*>(kTempleteFileSignature.data()), kTempleteFileSignature.size()));
  for (const std::string* s : {&Rec.Kind, &Rec.Description, &Rec.Author, &Rec.LastModified}) w.String(*s);
  w.Int32(Rec.Width);
  w.Int32(Rec.Height);
  bool ok = true;
  // WriteGrid stands before ok, so a failed layer does not skip the later ones; the bytes are
  // dropped at the end instead.
  for (const auto* g : {&Rec.Layer1, &Rec.Layer2A, &Rec.Layer2B, &Rec.Layer2C, &Rec.Layer3})
    ok = WriteGrid(w, *g, Rec.Width, Rec.Height) && ok;
  ok = WriteGrid(w, Rec.Layer5, 2 * Rec.Width, 2 * Rec.Height) && ok;
  w.String("");  // Spare
  w.Int32(0);    // Reserved
  if (without_cp949) *without_cp949 = w.TextWithoutCp949();
  if (!ok || !w.Ok()) return std::nullopt;
  return w.Bytes();
}

std::optional<TempleteRecord> DecodeTempleteFile(std::span<const uint8_t> bytes, std::string* why) {
  if (!HasTempleteSignature(bytes)) return RefuseTemplete(why, "no template file signature");
  records::RecordReader r(bytes, kTempleteFileSignature.size());
  TempleteRecord t;
  for (std::string* s : {&t.Kind, &t.Description, &t.Author, &t.LastModified}) *s = r.String();
  t.Width = r.Int32();
  t.Height = r.Int32();
  if (r.Damaged()) return RefuseTemplete(why, r.Error());
  if (r.Pos() > bytes.size()) return RefuseTemplete(why, "the file ends inside the record");
  // Checked before any grid is read, so 2 * Width cannot overflow and the largest layer allocated
  // is 2046 x 2046 cells.
  if (t.Width < 1 || t.Width > kMaxTempleteSide || t.Height < 1 || t.Height > kMaxTempleteSide)
    return RefuseTemplete(why, "template of " + std::to_string(t.Width) + " x " + std::to_string(t.Height) + " tiles");
  std::string fault;
  bool ok = true;
  // Here ok comes first: after a bad layer the reader no longer stands at the next one, and the
  // first fault is kept.
  for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3})
    ok = ok && ReadGrid(r, *g, t.Width, t.Height, fault);
  ok = ok && ReadGrid(r, t.Layer5, 2 * t.Width, 2 * t.Height, fault);
  if (ok) {
    r.String();  // Spare
    r.Int32();   // Reserved
  }
  // ReadGrid leaves fault empty when the reader is damaged, so the reader's own error is used
  // then.
  if (!ok || r.Damaged()) return RefuseTemplete(why, r.Damaged() ? r.Error() : fault);
  // Reading past the end yields zeros: a cut file shows as a position beyond its size.
  if (r.Pos() > bytes.size()) return RefuseTemplete(why, "the file ends inside the record");
  for (const auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3})
    for (int32_t v : g->Cells())
      if (v < 0 || v > kMaxTempleteChip) return RefuseTemplete(why, "a chip number " + std::to_string(v));
  return t;
}

std::optional<TempleteRecord> ReadTempleteFile(const std::filesystem::path& path, std::string* why) {
  std::optional<TempleteRecord> t;
  std::string fault;
  const fs::HeadDecides decides = [&](std::span<const uint8_t> head, uint64_t file_size) {
    const bool signed_head = HasTempleteSignature(head);
    // A head shorter than the 35-byte signature refuses only if it is the whole file: 20 bytes of
    // a 20-byte file decide, 20 of 5000 do not.
    if (!signed_head && (head.size() >= kTempleteFileSignature.size() || head.size() == file_size)) {
      fault = "no template file signature";
      return true;
    }
    // A head that cuts the record fails here, and false asks for more; fault keeps the last
    // attempt's reason.
    t = DecodeTempleteFile(head, &fault);
    return t.has_value();
  };
  const fs::FileBytes read = fs::ReadFileUntil(path, kMaxTempleteFileBytes, decides);
  if (!read.Ok()) return RefuseTemplete(why, fs::ReadFailureText(read));
  if (!t) return RefuseTemplete(why, fault);
  return t;
}

}  // namespace velna::editor
