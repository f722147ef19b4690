/*
 * Turns one NPC record into the bytes of a template file and back, leaving the field layout to the
 * record's own Write and Read.
 */
#include "gamedata/templates/npc_templete_file.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna::editor {

std::optional<std::vector<uint8_t>> EncodeNPCTemplete(const NPCRecord& Rec, std::string* without_cp949) {
  records::RecordWriter w;
  Rec.Write(w);
  if (without_cp949) *without_cp949 = w.TextWithoutCp949();
  if (!w.Ok()) return std::nullopt;
  return w.Bytes();
}

std::optional<NPCRecord> DecodeNPCTemplete(std::span<const uint8_t> bytes, std::string* why) {
  records::RecordReader r(bytes);
  NPCRecord n;
  n.Read(r);
  std::string fault;
  // Reads past the end yield zeros, so a cut file may show only in the position.
  if (r.Damaged())
    fault = r.Error();
  else if (r.Pos() > bytes.size())
    fault = "the file ends inside the record";
  if (fault.empty()) return n;
  if (why) *why = fault;
  return std::nullopt;
}

}  // namespace velna::editor
