/*
 * Reads and writes the part of a map file that follows the layers: three counted tables (local
 * events, NPCs, locations), then the fixed fields. ReadObjects and WriteMapObjectPart must keep
 * the same order, since each table starts where the one before it ends. ReadMapObjectPart repeats
 * the whole parse while the file is still being read in. The remaining functions tag locations on
 * a view and fill in default names.
 */
#include "gamedata/map/map_object_part.h"

#include <algorithm>

#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"

namespace velna {

namespace {

// Tags are 16-bit (index + 1); characters are 16-bit slots with the NPCs after 8 players.
constexpr int32_t kMaxLocations = INT16_MAX;
// 32,767 - 8 = 32,759, so the last NPC behind the players still has a 16-bit slot.
constexpr int32_t kMaxNPCs = INT16_MAX - 8;

// Reads the count and then max(count, 1) records: a count of 3 reads three, a count of 0 still
// reads one. The check after each record stops at the first damage instead of running through the
// rest of a large table. On failure count and table are already changed, so callers pass a scratch
// part.
template <class Record>
bool ReadTable(records::RecordReader& r, int32_t max_count, int32_t& count,
               std::vector<Record>& table) {
  count = r.Count(Record::kMinBytes, max_count);
  if (r.Damaged()) return false;
  table.assign(static_cast<size_t>(std::max(count, 1)), Record{});
  for (Record& rec : table) {
    rec.Read(r);
    if (r.Damaged()) return false;
  }
  return true;
}

template <class Record>
bool WriteTable(records::RecordWriter& w, int32_t count, const std::vector<Record>& table) {
  // Exactly max(count, 1) records follow the count, or the next table would be misread.
  if (count < 0 || (count > 0 && static_cast<size_t>(count) > table.size())) return false;
  w.Int32(count);
  // A count of 0 still needs its one record: the table's first if it has one, else a blank one.
  if (count == 0) {
    (table.empty() ? Record{} : table.front()).Write(w);
  } else {
    for (int32_t i = 0; i < count; ++i) table[static_cast<size_t>(i)].Write(w);
  }
  return true;
}

bool ReadObjects(records::RecordReader& r, MapObjectPart& in) {
  // The && chain fixes the file order and leaves the later tables unread once one fails.
  bool ok = ReadTable(r, INT32_MAX, in.LocalEventCount, in.LocalEvents) &&
            ReadTable(r, kMaxNPCs, in.NPCCount, in.NPCs) &&
            ReadTable(r, kMaxLocations, in.LocationCount, in.Locations);
  if (ok) {
    in.MapEventHeader.Read(r);
    for (std::string& name : in.LocalCounterNames) name = r.String();
    in.StartPosition.Read(r);
    in.MapOption = r.Byte();
    in.MapChipFile = r.Text(kMapChipFileBytes);
    ok = !r.Damaged();
  }
  return ok;
}

}  // namespace

bool ReadMapObjectPart(MapFileIn& file, MapObjectPart& out, std::string* error) {
  const size_t start = file.Reader().Pos();
  MapObjectPart in;
  bool ok = false;
  // The file is held as far as the layer part: read on until the object part is held whole.
  while (true) {
    records::RecordReader& r = file.Reader();
    in = MapObjectPart{};
    ok = ReadObjects(r, in);
    // A parse that succeeds but ends past the bytes held is not taken while ReadOn can bring more.
    // Once it cannot, the last parse stands, good or bad.
    if ((ok && r.Pos() <= file.Bytes().size()) || !file.ReadOn()) break;
    // A parse cannot be resumed midway, so the next pass goes back to the start of the object part
    // with an empty result.
    file.Seek(start);
  }
  records::RecordReader& r = file.Reader();
  if (!ok) {
    // The message is fetched before Close, because r belongs to the file.
    if (error) *error = file.Path().string() + ": " + r.Error();
    file.Close();
    return false;
  }
  file.Close();
  // Reached only after a good parse, so a failure leaves the caller's objects as they were.
  out = std::move(in);
  return true;
}

// Gives false for a count that is negative or larger than its table. Earlier tables may be in the
// writer by then, so its bytes must be dropped on false.
bool WriteMapObjectPart(records::RecordWriter& w, const MapObjectPart& objects) {
  if (!WriteTable(w, objects.LocalEventCount, objects.LocalEvents) ||
      !WriteTable(w, objects.NPCCount, objects.NPCs) ||
      !WriteTable(w, objects.LocationCount, objects.Locations))
    return false;
  objects.MapEventHeader.Write(w);
  for (const std::string& name : objects.LocalCounterNames) w.String(name);
  objects.StartPosition.Write(w);
  w.Byte(objects.MapOption);
  w.Text(objects.MapChipFile, kMapChipFileBytes);
  return w.Ok();
}

void TagLocations(clsLayer5& view, std::span<const LocationRecord> locations, int32_t count) {
  // Clamps count to the records there are: 5 with three records gives 3, and -1 gives 0.
  const auto n = static_cast<int32_t>(
      std::min<int64_t>(std::max(count, 0), static_cast<int64_t>(locations.size())));
  for (int32_t i = 0; i < n && i < kMaxLocations; ++i) {
    const LocationRecord& loc = locations[static_cast<size_t>(i)];
    view.SetTileTag(loc.X, loc.Y, static_cast<int16_t>(i + 1));
  }
}

std::string DefaultLocalCounterName(int index) { return std::to_string(index) + "번 카운터"; }

// Names already set stay; an empty one at index 3 becomes "3번 카운터".
void FillEmptyLocalCounterNames(std::array<std::string, kLocalCounterCount>& names) {
  for (int i = 0; i < kLocalCounterCount; ++i)
    if (names[static_cast<size_t>(i)].empty()) names[static_cast<size_t>(i)] = DefaultLocalCounterName(i);
}

std::string NormalizeMapChipFile(std::string_view name) {
  std::string upper(name);
  // Changes only a to z, one byte for one, so a position found in upper also fits name.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const size_t dot = upper.find(".BMP");
  if (dot == std::string::npos) return "mapchips.bmp";
  // Cuts the original name after the dot, so its own case stays and whatever follows the first
  // .bmp is dropped: "Forest.BMP" has its dot at 6 and gives "Forest." + "bmp".
  return std::string(name.substr(0, dot + 1)) + "bmp";
}

}  // namespace velna
