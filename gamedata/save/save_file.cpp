/*
 * Turns a SaveFile into the bytes of a saved game and back. WriteSaveFile and ReadSaveFile go
 * through the same parts in the same order, mostly with paired helpers; the parts carry no tags,
 * so order and field widths are the format and both sides must change together. Reading checks
 * counts against the bytes left before tables are sized, then that the data ends exactly after the
 * session, then the texts, and only then hands over the result. ReadSaveTitle needs no more than
 * the start of the data.
 */
#include "gamedata/save/save_file.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/text/cp949.h"
#include "records/record_reader.h"

namespace velna {
namespace {

using records::RecordReader;
using records::RecordWriter;

// The least bytes of the things a count or an array header promises.
constexpr size_t kMinString = 2;
// Kind, Count, Param, the two Unused numbers and two empty strings: 13 bytes. These minimums must
// follow any change to the fields written below.
constexpr size_t kMinTimer = 1 + 2 + 2 + 4 + 2 * kMinString;
constexpr size_t kMinCharacterState = 24 + kMinString;
// An empty name and the 2-byte header of an array never sized: 4 bytes.
constexpr size_t kMinMapState = kMinString + 2;
// The same value as NPCRecord::kMinBytes: 84 + 15 * 2 + 2. The two must stay equal.
constexpr size_t kMinNPCRecord = 116;

// Returns false so that a check can report and leave in one statement; Why may be null.
bool Fail(std::string* Why, const std::string& why) {
  if (Why) *Why = why;
  return false;
}

// Text read from bytes that are not CP949 holds escaped bytes (U+DC80..U+DCFF: ED B2 xx,
// ED B3 xx); a saved game must not.
bool ValidText(std::string_view utf8) {
  // The first two bytes are enough to tell: U+DC80 is ED B2 80 and is refused, while "한" is ED 95
  // 9C and passes. Writing the bound as i + 1 < size keeps an empty text from wrapping below zero.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) == 0xED &&
        (static_cast<unsigned char>(utf8[i + 1]) == 0xB2 || static_cast<unsigned char>(utf8[i + 1]) == 0xB3))
      return false;
  }
  return true;
}

// Takes vectors and fixed arrays of strings alike; an empty one is valid.
template <class Strings>
bool AllValid(const Strings& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string& s) { return ValidText(s); });
}

bool ValidPlayerTexts(const PlayerRecord& p) {
  return ValidText(p.Name) && ValidText(p.ImageFile) && AllValid(p.Skills) && AllValid(p.Inventory) &&
         AllValid(p.Equipment) && AllValid(p.StateStrings1) && AllValid(p.ItemShortcuts) &&
         AllValid(p.SkillShortcuts) && ValidText(p.HitSound) && ValidText(p.DeathSound) &&
         AllValid(p.StateStrings2);
}

// One-dimensional from 0, or never sized (0 dimensions); the element count otherwise.
bool ReadHeader(RecordReader& r, size_t min_element_bytes, size_t max_elements, uint32_t& count,
                const char* what, std::string* Why) {
  const auto dims = r.DynArrayHeader(1, min_element_bytes);
  if (r.Damaged()) return Fail(Why, std::string(what) + ": " + r.Error());
  // An array never sized and one sized to 0 elements both give 0. The difference is not kept here,
  // unlike the movement pattern of an NPCRecord.
  count = dims.empty() ? 0 : dims[0].count;
  // The elements go into vectors that start at 0 and the record has no place for another bound, so
  // such an array is refused rather than shifted.
  if (!dims.empty() && dims[0].lower_bound != 0)
    return Fail(Why, std::string(what) + ": array from " + std::to_string(dims[0].lower_bound));
  // max_elements itself is still allowed.
  if (count > max_elements) return Fail(Why, std::string(what) + ": " + std::to_string(count) + " elements");
  return true;
}

// True says only that the header was good. Damage met in the strings themselves stays in the
// reader for a later check.
bool ReadStringArray(RecordReader& r, std::vector<std::string>& out, size_t max_elements, const char* what,
                     std::string* Why) {
  uint32_t n = 0;
  if (!ReadHeader(r, kMinString, max_elements, n, what, Why)) return false;
  out.resize(n);
  for (std::string& s : out) s = r.String();
  return true;
}

// The count comes from the vector itself, so header and elements cannot disagree.
void WriteStringArray(RecordWriter& w, const std::vector<std::string>& texts) {
  w.DynArrayHeader1(static_cast<uint32_t>(texts.size()));
  for (const std::string& s : texts) w.String(s);
}

void WriteState(RecordWriter& w, const CharacterStateRecord& s) {
  w.Int32(s.X);
  w.Int32(s.Y);
  w.Int16(s.ClipX);
  w.Int16(s.ClipY);
  s.Died.Write(w);
  s.Visible.Write(w);
  w.Byte(s.MoveType);
  w.Byte(s.SkipRate);
  w.Byte(s.Direction);
  // Reserved has no count in the file: the array's size in the record fixes how many bytes are
  // written and read, and changing it moves all that follows.
  for (uint8_t b : s.Reserved) w.Byte(b);
  w.String(s.Extra);
}

void ReadState(RecordReader& r, CharacterStateRecord& s) {
  s.X = r.Int32();
  s.Y = r.Int32();
  s.ClipX = r.Int16();
  s.ClipY = r.Int16();
  s.Died.Read(r);
  s.Visible.Read(r);
  s.MoveType = r.Byte();
  s.SkipRate = r.Byte();
  s.Direction = r.Byte();
  for (uint8_t& b : s.Reserved) b = r.Byte();
  s.Extra = r.String();
}

void WriteTimer(RecordWriter& w, const TimerRecord& t) {
  w.Byte(t.Kind);
  w.Int16(t.Count);
  w.Int16(t.Param);
  w.Int16(t.Unused[0]);
  w.Int16(t.Unused[1]);
  w.String(t.EventName);
  w.String(t.MapName);
}

void ReadTimer(RecordReader& r, TimerRecord& t) {
  t.Kind = r.Byte();
  t.Count = r.Int16();
  t.Param = r.Int16();
  t.Unused[0] = r.Int16();
  t.Unused[1] = r.Int16();
  t.EventName = r.String();
  t.MapName = r.String();
}

void WriteSession(RecordWriter& w, const SessionRecord& s) {
  w.String(s.MapName);
  w.Int32(s.X);
  w.Int32(s.Y);
  w.Byte(s.Direction);
  WriteStringArray(w, s.InventoryTexts);
  WriteStringArray(w, s.InventoryTips);
  // The tags are 16-bit numbers, which is why ReadSession gives ReadHeader a minimum of 2 bytes
  // for each.
  w.DynArrayHeader1(static_cast<uint32_t>(s.InventoryTags.size()));
  for (int16_t t : s.InventoryTags) w.Int16(t);
  WriteStringArray(w, s.SkillTips);
  w.String(s.Bgm);
  w.Int32(s.Volume);
  s.BattleMode.Write(w);
  w.String(s.LocationCaption);
  w.Int32(s.Money);
  w.Int16(s.Night);
  w.Int16(s.RadiusIndex);
  w.String(s.FieldBack);
  w.Int16(s.HScroll);
  w.Int16(s.VScroll);
  w.DynArrayHeader1(static_cast<uint32_t>(s.Timers.size()));
  for (const TimerRecord& t : s.Timers) WriteTimer(w, t);
  s.WeatherOn.Write(w);
  w.Byte(s.WeatherKind);
  w.String(s.WeatherName);
  w.Int16(s.WeatherMode);
  for (int32_t v : s.ViewScroll) w.Int32(v);
  w.String(s.Mp3);
  w.Byte(s.Lightning);
  w.String(s.Caption35);
  w.Byte(s.AppliedScreenMode);
  for (int16_t f : s.MenuAllowed) w.Int16(f);
  w.Int16(s.MouseOn);
  w.Int16(s.MouseCursor);
  w.Byte(s.MouseHotX);
  w.Byte(s.MouseHotY);
}

// Returns false only for a refused array. Plain fields are read without a check, so the caller
// must still look at Damaged and the position after a true result.
bool ReadSession(RecordReader& r, SessionRecord& s, std::string* Why) {
  s.MapName = r.String();
  s.X = r.Int32();
  s.Y = r.Int32();
  s.Direction = r.Byte();
  // The three inventory arrays share a limit but each has its own length; they are not compared
  // with each other.
  if (!ReadStringArray(r, s.InventoryTexts, kSaveInventoryRows, "inventory texts", Why)) return false;
  if (!ReadStringArray(r, s.InventoryTips, kSaveInventoryRows, "inventory tips", Why)) return false;
  uint32_t tags = 0;
  if (!ReadHeader(r, 2, kSaveInventoryRows, tags, "inventory tags", Why)) return false;
  s.InventoryTags.resize(tags);
  for (int16_t& t : s.InventoryTags) t = r.Int16();
  if (!ReadStringArray(r, s.SkillTips, std::numeric_limits<int16_t>::max(), "skill tips", Why)) return false;
  s.Bgm = r.String();
  s.Volume = r.Int32();
  s.BattleMode.Read(r);
  s.LocationCaption = r.String();
  s.Money = r.Int32();
  s.Night = r.Int16();
  s.RadiusIndex = r.Int16();
  s.FieldBack = r.String();
  s.HScroll = r.Int16();
  s.VScroll = r.Int16();
  uint32_t timers = 0;
  // Allows 32768 timers, so the highest index, 32767, still fits a 16-bit number.
  if (!ReadHeader(r, kMinTimer, static_cast<size_t>(std::numeric_limits<int16_t>::max()) + 1, timers, "timers", Why))
    return false;
  s.Timers.resize(timers);
  for (TimerRecord& t : s.Timers) ReadTimer(r, t);
  s.WeatherOn.Read(r);
  s.WeatherKind = r.Byte();
  s.WeatherName = r.String();
  s.WeatherMode = r.Int16();
  for (int32_t& v : s.ViewScroll) v = r.Int32();
  s.Mp3 = r.String();
  s.Lightning = r.Byte();
  s.Caption35 = r.String();
  s.AppliedScreenMode = r.Byte();
  // Like ViewScroll, this array is stored without a count, so its size in SessionRecord is part of
  // the format.
  for (int16_t& f : s.MenuAllowed) f = r.Int16();
  s.MouseOn = r.Int16();
  s.MouseCursor = r.Int16();
  s.MouseHotX = r.Byte();
  s.MouseHotY = r.Byte();
  return true;
}

// Covers the session's strings, including both names in each timer; a string added to the session
// needs a test here as well.
bool ValidSessionTexts(const SessionRecord& s) {
  if (!AllValid(s.InventoryTexts) || !AllValid(s.InventoryTips) || !AllValid(s.SkillTips)) return false;
  for (const TimerRecord& t : s.Timers) {
    if (!ValidText(t.EventName) || !ValidText(t.MapName)) return false;
  }
  return ValidText(s.MapName) && ValidText(s.Bgm) && ValidText(s.LocationCaption) && ValidText(s.FieldBack) &&
         ValidText(s.WeatherName) && ValidText(s.Mp3) && ValidText(s.Caption35);
}

// The title: its length in characters, then those characters' CP949 bytes without a count.
bool ReadTitle(RecordReader& r, std::string& title) {
  // Remaining is tested before each byte, so a title cut short fails here instead of reading on
  // past the end.
  if (r.Remaining() == 0) return false;
  // Counts characters, not bytes: "A가" is stored as 2, 41, B0 A1, so the end of the title is found
  // only by walking it.
  const uint8_t chars = r.Byte();
  std::string raw;
  for (uint8_t i = 0; i < chars; ++i) {
    if (r.Remaining() == 0) return false;
    const uint8_t lead = r.Byte();
    raw.push_back(static_cast<char>(lead));
    // Lead bytes 0x81 to 0xFE take a second byte with them. For B0 A1 the loop reads both bytes
    // but counts one character.
    if (lead >= 0x81 && lead != 0xFF) {
      if (r.Remaining() == 0) return false;
      raw.push_back(static_cast<char>(r.Byte()));
    }
  }
  // Bytes that form no CP949 character come back escaped, and ValidText then refuses the title.
  title = text::FromCp949(raw);
  return ValidText(title);
}

}  // namespace

bool WriteSaveFile(const SaveFile& file, std::vector<uint8_t>& bytes, std::string* Why) {
  // The length is checked before it is narrowed to the single byte that stores it.
  const size_t chars = text::CharCount(file.Title);
  if (chars > kSaveTitleMaxChars) return Fail(Why, "title of " + std::to_string(chars) + " characters");
  const auto title = text::ToCp949(file.Title);
  if (!title) return Fail(Why, "title has no CP949 form");
  // The loops below write whole tables, while the reader sizes its tables from the stored counts.
  // A mismatch would shift every later part, so it is refused before anything is written.
  if (file.LoopingSounds.size() != RecordWriter::StoredRecords(file.LoopingSoundCount) ||
      file.NPCs.size() != RecordWriter::StoredRecords(file.NPCCount) || file.MapStates.empty() ||
      file.MapStates.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()) + 1)
    return Fail(Why, "tables out of step with their counts");
  RecordWriter w;
  w.Byte(static_cast<uint8_t>(chars));
  w.Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(title->data()), title->size()));
  w.Raw(file.Palette);
  w.Int16(file.LoopingSoundCount);
  for (const std::string& s : file.LoopingSounds) w.String(s);
  w.Int32(file.NPCCount);
  for (const NPCRecord& n : file.NPCs) n.Write(w);
  file.Player.Write(w);
  for (const std::string& c : file.GlobalCounters) w.String(c);
  for (const std::string& c : file.LocalCounters) w.String(c);
  w.Byte(file.ScreenMode);
  // Stores the last index instead of the count: 1 state gives 0 and 32768 give 32767, the largest
  // a 16-bit number holds. An empty table would give -1, hence the check above.
  w.Int16(static_cast<int16_t>(file.MapStates.size() - 1));
  for (const MapStateRecord& m : file.MapStates) {
    w.String(m.MapName);
    w.DynArrayHeader1(static_cast<uint32_t>(m.States.size()));
    for (const CharacterStateRecord& s : m.States) WriteState(w, s);
  }
  for (const PlayerRecord& p : file.StatSlots) p.Write(w);
  WriteSession(w, file.Session);
  // Faults from the whole run of writes are collected in the writer and looked at once. The
  // caller's bytes are replaced only after that, so a failure leaves them as they were.
  if (!w.Ok()) return Fail(Why, w.Error());
  bytes = w.Bytes();
  return true;
}

bool ReadSaveFile(std::span<const uint8_t> bytes, SaveFile& out, std::string* Why, size_t* End) {
  RecordReader r(bytes);
  // A file that ends inside a part is refused as soon as that part is read.
  const auto cut = [&] { return r.Pos() > bytes.size(); };
  const auto cut_short = [&](const char* part) { return Fail(Why, std::string("the file ends inside the ") + part); };
  // All parts are read into this separate object, so a refusal at any point leaves out untouched.
  auto f = std::make_unique<SaveFile>();
  if (!ReadTitle(r, f->Title)) return Fail(Why, "title cut short or not CP949");
  for (uint8_t& b : f->Palette) b = r.Byte();
  if (cut()) return cut_short("palette");
  f->LoopingSoundCount = r.Int16();
  // A negative count is refused before it is used to size a table.
  if (f->LoopingSoundCount < 0) return Fail(Why, "looping sound count " + std::to_string(f->LoopingSoundCount));
  const size_t sounds = RecordWriter::StoredRecords(f->LoopingSoundCount);
  // Each string takes at least 2 bytes, so 100 sounds need 200 bytes left. Checking this first
  // keeps a wrong count from allocating a table the file cannot fill.
  if (sounds * kMinString > r.Remaining()) return Fail(Why, "looping sounds past the end");
  f->LoopingSounds.assign(sounds, std::string());
  for (std::string& s : f->LoopingSounds) s = r.String();
  f->NPCCount = r.Count(kMinNPCRecord);
  if (r.Damaged()) return Fail(Why, "NPCs: " + r.Error());
  // Count looks at the stored number; this looks at the records that will really be read, which is
  // what StoredRecords gives.
  if (RecordWriter::StoredRecords(f->NPCCount) * kMinNPCRecord > r.Remaining())
    return Fail(Why, "NPCs past the end");
  f->NPCs.assign(RecordWriter::StoredRecords(f->NPCCount), NPCRecord());
  for (NPCRecord& n : f->NPCs) n.Read(r);
  if (cut()) return cut_short("NPC records");
  f->Player.Read(r);
  if (cut()) return cut_short("player record");
  for (std::string& c : f->GlobalCounters) c = r.String();
  for (std::string& c : f->LocalCounters) c = r.String();
  if (cut()) return cut_short("counters");
  f->ScreenMode = r.Byte();
  // The last index, not the count: 0 means one map state, and a negative value is refused.
  const int16_t bound = r.Int16();
  if (bound < 0) return Fail(Why, "map-state bound " + std::to_string(bound));
  // A bound of 4 promises 5 states, so at least 5 * 4 = 20 bytes must be left.
  if ((static_cast<size_t>(bound) + 1) * kMinMapState > r.Remaining()) return Fail(Why, "map states past the end");
  f->MapStates.assign(static_cast<size_t>(bound) + 1, MapStateRecord());
  for (MapStateRecord& m : f->MapStates) {
    m.MapName = r.String();
    uint32_t n = 0;
    if (!ReadHeader(r, kMinCharacterState, std::numeric_limits<int16_t>::max(), n, "map states", Why)) return false;
    m.States.resize(n);
    for (CharacterStateRecord& s : m.States) ReadState(r, s);
  }
  if (cut()) return cut_short("map states");
  for (PlayerRecord& p : f->StatSlots) {
    p.Read(r);
    // Tested after each slot, so reading stops at the first one that runs past the end.
    if (cut()) return cut_short("stat slots");
  }
  if (!ReadSession(r, f->Session, Why)) return false;
  if (r.Damaged()) return Fail(Why, r.Error());
  // Set before the two length checks, so a caller whose data has bytes after the session is
  // refused but still learns where the session ended. Earlier failures leave it unset.
  if (End) *End = r.Pos();
  if (r.Pos() > bytes.size()) return Fail(Why, "the file ends inside the save");
  if (r.Pos() < bytes.size()) return Fail(Why, std::to_string(bytes.size() - r.Pos()) + " bytes after the session");
  // Comes after the structure checks, so these texts are known to lie within the data. Once one
  // fails, the && skips the remaining tests.
  bool texts = ValidPlayerTexts(f->Player) && AllValid(f->LoopingSounds) && AllValid(f->GlobalCounters) &&
               AllValid(f->LocalCounters) && ValidSessionTexts(f->Session);
  for (const PlayerRecord& p : f->StatSlots) texts = texts && ValidPlayerTexts(p);
  for (const MapStateRecord& m : f->MapStates) {
    texts = texts && ValidText(m.MapName);
    for (const CharacterStateRecord& s : m.States) texts = texts && ValidText(s.Extra);
  }
  if (!texts) return Fail(Why, "text that is not CP949");
  out = std::move(*f);
  return true;
}

// Does not look past the title, so it also works on data whose later parts are damaged. An empty
// result can mean an unreadable title or one of 0 characters.
std::string ReadSaveTitle(std::span<const uint8_t> bytes) {
  RecordReader r(bytes);
  std::string title;
  if (!ReadTitle(r, title)) return {};
  return title;
}

}  // namespace velna
