// Writes the seed corpora of the harnesses: corpus/<target>/<name> under the folder given.
// Run by scripts/fuzz after building; the corpora are not kept in the repository.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/templates/area_file.h"
#include "gamedata/templates/npc_templete_file.h"
#include "editor/shell/files/bookmark_file.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/files/map_chip_info_file.h"
#include "editor/shell/files/recent_positions_file.h"
#include "gamedata/templates/templete_file.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/movement_patterns.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/save/save_file.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/screen_layout_file.h"
#include "gamedata/settings/settings_exports.h"
#include "install/archive/archive_writer.h"
#include "install/common/file_version.h"
#include "install/common/system_paths.h"
#include "records/record_writer.h"
#include "runtime/session/current_users_file.h"
#include "platform/fs/game_folder.h"
#include "platform/gfx/bmp.h"
#include "platform/text/cp949.h"
#include "tests/engine/layer5/view_fixture.h"
#include "tests/gamedata/odd_data_files.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;

// Truncates an existing file of the same name, so a rerun replaces its seeds. Files in the corpus
// folder under other names stay.
void Put(const stdfs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  stdfs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// Goes through std::string so that seeds holding NUL bytes keep their full length, which a plain
// char pointer would not carry.
void Put(const stdfs::path& dir, const std::string& name, const std::string& bytes) {
  Put(dir, name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
// A file that cannot be read comes back as an empty vector. A seed built from it is then empty or
// just its selector byte, and the run goes on.
std::vector<uint8_t> Slurp(const stdfs::path& p) { return fs::ReadWholeFile(p).value_or(std::vector<uint8_t>{}); }

// One set of map objects shared by the map, area and NPC template seeds; the last two take only
// NPCs[0]. The counts are separate fields from the lists, so whoever adds an event, NPC, location
// or pattern line here has to raise the matching count too.
MapObjectPart SampleObjects() {
  MapObjectPart m;
  m.LocalEventCount = 2;
  m.LocalEvents = {{"입구", "문 앞", "MSG 어서 오세요\r\nEND"}, {"e2", "", "PUTCNT L1, 3"}};
  m.NPCCount = 2;
  m.NPCs.assign(2, NPCRecord{});
  m.NPCs[0].Name = "상인";
  m.NPCs[0].ImageFile = "merchant.bmp";
  m.NPCs[0].WidthArea = 4;
  m.NPCs[0].HeightArea = 2;
  m.NPCs[0].X = 12;
  m.NPCs[0].Y = 20;
  m.NPCs[0].MoveType = 5;
  // Two lines, matching the two entries of MovementPattern below.
  m.NPCs[0].PatternLineCount = 2;
  m.NPCs[0].MovementPattern = {"S2", "N2"};
  m.NPCs[1].Name = "slime";
  m.NPCs[1].X = 70;
  m.NPCs[1].Y = 50;
  m.LocationCount = 2;
  m.Locations = {{4, 6, "SN", "문", ""}, {39, 29, "", "", "조사"}};
  m.MapEventHeader.MapLoadingEvent = "입구";
  m.LocalCounterNames[0] = "열쇠";
  m.StartPosition = {"", 8, 12, "", ""};
  m.MapOption = 3;
  m.MapChipFile = "Cave.BMP";
  return m;
}

// A map file is written in two parts through one MapFileOut: SaveMap opens it and writes the
// tiles, then the object part is appended through the same writer. A failure throws, and since
// main does not catch it, the run ends there.
void MapSeeds(const stdfs::path& out, const stdfs::path& scratch) {
  struct Case {
    const char* name;
    int16_t w, h;
    bool objects;
  } cases[] = {{"town.map", 20, 15, true}, {"tiny.map", 1, 1, false}, {"wide.map", 40, 2, true}};
  // wide.map is only 2 tiles high but gets the same objects as the 15-tile town.map. tiny.map gets
  // a default object part, so the case without events, NPCs or locations is covered too.
  for (const Case& c : cases) {
    testsupport::ViewFixture f;
    f.view.MakeEmptyTiles(c.w, c.h);
    // Only cell (0, 0) is set, the one cell that the 1 by 1 map has as well.
    f.view.SetLayer1(0, 0, 7);
    f.view.SetLayer5(0, 0, 1);
    f.view.SetTileTag(0, 0, 1);
    MapFileOut file;
    const stdfs::path p = scratch / c.name;
    if (!f.view.SaveMap(p, "마을", &file)) throw std::runtime_error("SaveMap failed");
    WriteMapObjectPart(file.Writer(), c.objects ? SampleObjects() : MapObjectPart{});
    // Close has to come before Slurp, so that everything written is in the file when it is read
    // back.
    if (!file.Close()) throw std::runtime_error(file.Error());
    Put(out / "map", c.name, Slurp(p));
  }
  // A map written by other code: texts with bytes that are not CP949, pattern arrays sized
  // with no line, a description cut inside its last character.
  testsupport::ViewFixture f;
  f.view.MakeEmptyTiles(20, 15);
  MapFileOut file;
  const stdfs::path p = scratch / "odd.map";
  // 0xB0 is the first byte of a two-byte CP949 character and its second byte is left off. With the
  // 254 letters before it, the CP949 form comes to 255 bytes.
  if (!f.view.SaveMap(p, std::string(254, 'a') + text::FromCp949("\xB0"), &file))
    throw std::runtime_error("SaveMap failed");
  // Written raw instead of through WriteMapObjectPart, so the odd bytes reach the file exactly as
  // the fixture holds them.
  file.Writer().Raw(testsupport::OddMapObjectPart());
  if (!file.Close()) throw std::runtime_error(file.Error());
  Put(out / "map", "odd.map", Slurp(p));
}

void BmpSeeds(const stdfs::path& out) {
  gfx::PaletteEntries pal = gfx::DefaultPaletteEntries();
  std::vector<uint8_t> px(5 * 3);
  // 15 pixels with the values 0, 17, 34 up to 14 * 17 = 238: all different and all within a byte.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 17);
  Put(out / "bmp", "eight.bmp", gfx::WriteBmp8(5, 3, px, pal));
  Put(out / "bmp", "one.bmp", gfx::WriteBmp8(1, 1, std::vector<uint8_t>{9}, pal));
  // Other depths: the 8-bit file with its header rewritten and the colour table shortened.
  auto other = [&](uint16_t bits, uint32_t compression, uint32_t colors, int32_t height) {
    const int32_t w = 3;
    // BMP rows are padded to a multiple of 4 bytes. For 3 pixels at 24 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes; at 1 bit, (3 + 31) / 32 = 1 word, so 4 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    // A colour table entry takes 4 bytes. Compression 3 (bit fields) puts three 4-byte colour
    // masks after the 40-byte header, hence the extra 12.
    const size_t table = colors * 4 + (compression == 3 ? 12 : 0);
    // A negative height marks a picture stored from the top row down; the size of the pixel data
    // needs its magnitude.
    const size_t h = static_cast<size_t>(height < 0 ? -height : height);
    // 54 is the 14-byte file header plus the 40-byte picture header. Whatever is not overwritten
    // below keeps 0x5A: the pixels, the colour table, and the header's resolution (38 to 45) and
    // important-colour (50 to 53) fields.
    std::vector<uint8_t> b(54 + table + stride * h, 0x5A);
    // BMP numbers are little-endian; writing byte by byte gives that on any host.
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(6, 0);
    // Where the pixels start: 54 + 2 * 4 = 62 for mono.bmp, 54 + 12 = 66 for rgb16.bmp with its
    // masks.
    put32(10, static_cast<uint32_t>(54 + table));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1, b[27] = 0, b[28] = static_cast<uint8_t>(bits), b[29] = 0;
    put32(30, compression);
    put32(34, static_cast<uint32_t>(stride * h));
    put32(46, colors);
    // The masks split a 16-bit pixel into 5 bits of red, 6 of green and 5 of blue.
    if (compression == 3) put32(54, 0xF800), put32(58, 0x07E0), put32(62, 0x001F);
    return b;
  };
  Put(out / "bmp", "mono.bmp", other(1, 0, 2, 2));
  Put(out / "bmp", "four.bmp", other(4, 0, 16, -2));
  Put(out / "bmp", "rgb16.bmp", other(16, 3, 0, 2));
  Put(out / "bmp", "rgb24.bmp", other(24, 0, 0, 2));
  Put(out / "bmp", "rgb32.bmp", other(32, 0, 0, -2));
  // Run-length streams (runs, a literal, a jump, row ends, the end mark) and the oldest header.
  auto rle = [&](uint16_t bits, uint32_t compression, std::vector<uint8_t> stream) {
    // Starts from an uncompressed picture of 3 by 3 pixels to get its header and a full colour
    // table of 256 or 16 entries.
    auto b = other(bits, compression, bits == 8 ? 256 : 16, 3);
    // Cuts off the uncompressed pixels, so that the stream begins right after the colour table. At
    // both depths a row of 3 pixels takes 4 bytes, so 12 bytes go.
    b.resize(b.size() - ((static_cast<size_t>(3) * bits + 31) / 32) * 4 * 3);
    // Clears the size of the pixel data, which still held the uncompressed 12.
    b[34] = b[35] = b[36] = b[37] = 0;
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
  };
  // Three rows of 3 pixels. First 7 7 9 as two runs and a row end; then the literal 1 2 3 with a
  // zero to make its length even, and a row end; then a jump of one pixel to the right, a run of
  // two 4s and the end mark.
  Put(out / "bmp", "rle8.bmp", rle(8, 1, {2, 7, 1, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 2, 4, 0, 1}));
  // At 4 bits a run alternates the two halves of its byte, so 3, 0x12 gives 1 2 1. The literal 4 5
  // 6 fills two bytes (0x45, 0x60), which is already even and needs no padding. The last row is
  // just a jump and the end mark.
  Put(out / "bmp", "rle4.bmp", rle(4, 2, {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 1, 0, 0, 1}));
  // A 14-byte file header and the 12-byte picture header, whose width, height, planes and depth
  // take 2 bytes each: 3 by 2 pixels at 4 bits. The pixels start at 26 + 4 * 3 = 38, as the table
  // has four entries of 3 bytes.
  std::vector<uint8_t> os2 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26 + 4 * 3, 0, 0, 0, 12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 4, 0};
  for (uint8_t c : {0, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}) os2.push_back(c);
  // Two rows padded to 4 bytes: 1 2 3, then 0 3 2. The pixel values stay below 4, the number of
  // colours in the table. The low half of 0x21 lies beyond the width.
  for (uint8_t c : {0x12, 0x30, 0, 0, 0x03, 0x21, 0, 0}) os2.push_back(c);
  Put(out / "bmp", "os2.bmp", os2);
}

void DatabaseSeeds(const stdfs::path& out, const stdfs::path& scratch) {
  const fs::GameFolder game(scratch);
  // Reads back what the save call just before it wrote into scratch, so `file` has to be the name
  // that call uses. The selector is the file's index in `kinds` further down; both have to stay in
  // step.
  auto with_selector = [&](uint8_t which, const char* file) {
    std::vector<uint8_t> b{which};
    auto body = Slurp(scratch / file);
    b.insert(b.end(), body.begin(), body.end());
    Put(out / "database", file, b);
  };
  SkillTable skills;
  skills.SkillCount = 2;
  skills.Skills.assign(2, SkillRecord{});
  skills.Skills[0].Name = "화염";
  skills.Skills[1].Name = "ice";
  SaveSkills(game, skills);
  with_selector(0, "Skills.dat");
  ItemTable items;
  items.ItemCount = 2;
  items.Items.assign(2, ItemRecord{});
  items.Items[0].Name = "검";
  items.Items[1].Description = "a shield";
  SaveItems(game, items);
  with_selector(1, "items.dat");
  auto classes = std::make_unique<PlayerClassTable>();
  // Nothing in this program creates scratch/none, so the table saved here is what the loader
  // leaves when it finds no class file.
  LoadPlayerClasses(fs::GameFolder(scratch / "none"), "dumchar.bmp", *classes);
  SavePlayerClasses(game, *classes);
  with_selector(2, "initchar.dat");
  PublicEventTable events;
  events.PublicEventCount = 2;
  events.PublicEvents = {{"시작", "", "MSG 안녕\r\nEND"}, {"b", "d", ""}};
  SavePublicEvents(game, events);
  with_selector(3, "public.evt");
  auto counters = std::make_unique<CounterNameTable>();
  (*counters)[0] = "돈";
  SaveCounterNames(game, *counters);
  with_selector(4, "counters.dat");
  // Files written by other code, with bytes that are not CP949 among their texts.
  const std::string_view kinds[] = {"Skills.dat", "items.dat", "initchar.dat", "public.evt", "counters.dat"};
  int n = 0;
  for (const auto& odd : testsupport::OddDatabaseFiles()) {
    // The selector is the position of the name in `kinds`, for example 3 for public.evt.
    const auto which = static_cast<uint8_t>(std::find(std::begin(kinds), std::end(kinds), odd.name) - std::begin(kinds));
    std::vector<uint8_t> b{which};
    b.insert(b.end(), odd.bytes.begin(), odd.bytes.end());
    // The running number keeps apart several odd files of one kind, as in odd0_Skills.dat.
    Put(out / "database", "odd" + std::to_string(n++) + "_" + odd.name, b);
  }
}

void ScriptSeeds(const stdfs::path& out) {
  Put(out / "script", "branch.set",
      "' 시작\r\nIF GETCNT(3) = 10 THEN\r\n  MSG \"안녕, \"\"친구\"\"\", 2\r\nELSEIF GETNAME() <> \"홍 길동\" THEN\r\n"
      "  PUTCNT GETMONEY() = P3\r\nELSE\r\n  CONVMSG 1, 2, 3\r\nENDIF\r\nEND");
  Put(out / "script", "commands.set",
      "CHARANI 1, 2, 3\r\nFADETO 1\r\nGOTHERE 1, 2, 3, True\r\nKILLHIM 1\r\nADDMONEY %1\r\nGOTO 12");
  // The IF has no ENDIF, so the text ends with the block still open.
  Put(out / "script", "unclosed.set", "IF GETCNT(1) = 1 THEN\r\n  END\r\n");
  // Lines ending in a lone CR run on into the next.
  Put(out / "script", "lone_cr.set",
      "ADDITEM \"a\r\"\"b\", c\rIF GETCNT(1) = 1 THEN\rEND\r\n' x\r' y\r\nENDIF z\rENDIF");
}

// Session streams: a flag byte, a chunk length, then frames in code page 949 and file bytes,
// as a join and a session carry them (see session_fuzz.cpp).
void SessionSeeds(const stdfs::path& out) {
  // A frame is the command, a semicolon, the parameter and a closing NUL. The NUL is built as a
  // one-character string because the literal "\0" would append nothing. Text that CP949 cannot
  // hold leaves only the NUL.
  auto frame = [](const std::string& command, const std::string& parameter) {
    return text::ToCp949(command + ";" + parameter).value_or(std::string()) + std::string(1, '\0');
  };
  const std::string stamp = "20250102030405";
  // A file's frame gives its size in the parameter, and that many raw bytes follow without a NUL.
  // The second file, a NUL b ; c, contains both frame marks, so a reader has to count its 5 bytes
  // and not look for an end. The third has size 0 and no bytes at all.
  const std::string join = frame("%CON_WITH_HOST", "") + frame("%" + stamp + "\\remotes\\시험\\gameinfo.dat", "3") +
                           "abc" + frame("%" + stamp + "\\remotes\\시험\\maps\\town.map", "5") + std::string("a\0b;c", 5) +
                           frame("%" + stamp + "\\remotes\\시험\\empty", "0") + frame("JOIN", "2") +
                           frame("%Proc1", "");
  Put(out / "session", "join", std::string("\x06\x07") + join);
  // The same stream as above, cut into single bytes and not into sevens, so every frame arrives in
  // pieces.
  Put(out / "session", "join_bytewise", std::string("\x06\x01") + join);
  const std::string play = frame("NAME", "0영희") + frame("D)!@*", "영희: 안녕") + frame("PAUSE", "멈춤") +
                           frame("DEPAUSE", "재개") + frame("VER", "1") + frame("MOVEMAP", "town.map;3;4;0") +
                           frame("ACTION", "0;1;4;1;0;0;0;0;0;") + frame("DIS", "2") + frame("BOOT", "_");
  Put(out / "session", "play", std::string("\x00\x10") + play);
  const std::string joiner = frame("NAME", "1철수") + frame("D)!@*", "철수: hi") + frame("ACTION", "1;3;2;1;0;0;0;0;0;") +
                             frame("MOVEMAP", "town.map;3;4;1") + frame("BOOT", "_") + frame("NAME", "2mallory");
  Put(out / "session", "from_joiner", std::string("\x01\x09") + joiner);
  const std::string served = frame("%CON_READY_OK", "21") + frame("%SENDCANCEL", "29") + frame("%RECEIVEOK", "9") +
                             frame("%PROC_2", "1");
  Put(out / "session", "served", std::string("\x03\x40") + served);
}

void TextSeeds(const stdfs::path& out) {
  const std::string korean = "한글 텍스트, 가나다 ABC 漢字";
  Put(out / "text", "cp949", "\x10" + text::ToCp949(korean).value());
  Put(out / "text", "utf8", "\x08" + korean);
  // B0 A1 is a whole CP949 character; the next B0 is followed by a blank, which cannot complete
  // it, and the last B0 by nothing. The literal is split before "end" because the hex escape would
  // otherwise take the e as another digit.
  Put(out / "text", "odd_cp949", "\x05\xFF\xFE\xB0\xA1\xB0 \x80" "end\xB0");
  records::RecordWriter w;
  w.Int32(2);
  w.String("이름");
  w.Int16(-1);
  w.Text("abc", 10);
  w.Byte(7);
  std::vector<uint8_t> record{0x20};
  record.insert(record.end(), w.Bytes().begin(), w.Bytes().end());
  Put(out / "text", "record", record);
}

// A saved game without NPCs and one with a bit of everything.
void SaveSeeds(const stdfs::path& out) {
  // One record serves both seeds: the first is written from it, then it is filled further and
  // written again, so dressed.sav keeps what is not overwritten, such as the title and the timer.
  auto f = std::make_unique<SaveFile>();
  f->Title = "『숲』- 03월 05일";
  f->MapStates[0].MapName = "forest.map";
  f->MapStates[0].States.resize(1);
  f->MapStates[0].States[0].X = -1;
  f->Session.MapName = "forest.map";
  // The inventory texts, tips and tags are separate lists and get one entry each here and again
  // below; keep their lengths equal.
  f->Session.InventoryTexts = {""};
  f->Session.InventoryTips = {""};
  f->Session.InventoryTags = {-9};
  f->Session.SkillTips = {""};
  f->Session.Timers = {TimerRecord{2, 95, 0, {}, "", ""}};
  f->Session.Caption35 = "장착 중";
  std::vector<uint8_t> bytes;
  // A record the writer refuses gives no seed, without any message.
  if (WriteSaveFile(*f, bytes)) Put(out / "save", "minimal.sav", bytes);
  f->LoopingSoundCount = 1;
  f->LoopingSounds = {"rain.wav"};
  f->NPCCount = 1;
  f->NPCs[0].Name = "박쥐";
  f->NPCs[0].MovementPattern = {"S"};
  f->Player.Inventory[0] = "약초";
  f->MapStates.push_back({"Cave.map", {CharacterStateRecord{}}});
  f->Session.InventoryTexts = {"약초"};
  f->Session.InventoryTips = {"2"};
  f->Session.InventoryTags = {2};
  f->Session.Bgm = "town.mid";
  f->Session.WeatherOn = true;
  f->Session.WeatherName = "rain.bmp";
  if (WriteSaveFile(*f, bytes)) Put(out / "save", "dressed.sav", bytes);
}

// A flag byte, the NPC's position, box and contact offsets, a random byte, then the lines.
void PatternSeeds(const stdfs::path& out) {
  // `head` comes by value, so the pattern lines can be appended to it and the whole written as one
  // seed.
  auto seed = [&](const char* name, std::vector<uint8_t> head, const std::string& lines) {
    head.insert(head.end(), lines.begin(), lines.end());
    Put(out / "pattern", name, head);
  };
  // Eight head bytes: flag, x and y in one byte each, then box, offsets and the random byte. The
  // two seeds with bit 0x04 in the flag have 14, since their x and y take four bytes each, lowest
  // first.
  seed("walk", {0x00, 6, 6, 2, 2, 0, 0, 0}, "W 4\nW 4\nV 1\nX");
  seed("goto", {0x21, 10, 3, 3, 2, 1, 0, 7}, "M 2 14\r\nS 17\r\nF\r\nw 1\r\nv 6\r\nm 30 2");
  seed("edge", {0x0C, 30, 0, 0, 0, 1, 0, 0, 0, 4, 4, 1, 1, 0x85}, "W 3\nW 2\nM -5 40\nW 9");
  // The position is at the limits of a 32-bit integer: x is 2147483647 and y is -2147483648, where
  // a step outward would overflow.
  seed("far", {0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80, 2, 2, 5, 5, 0}, "W 8\nW 6\nM 1 1");
}

}  // namespace

void AreaSeeds(const stdfs::path& out) {
  using editor::AreaRecord;
  // Layer5 has twice the cells of the other layers in both directions: a 3 by 2 area gets 6 by 4
  // there.
  const auto sized = [](int32_t w, int32_t h) {
    AreaRecord a;
    a.Width = w;
    a.Height = h;
    for (auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3}) g->Dim(w, h);
    a.Layer5.Dim(2 * w, 2 * h);
    return a;
  };
  Put(out / "area", "empty.ara", *editor::EncodeAreaFile(sized(1, 1)));
  AreaRecord a = sized(3, 2);
  a.X = -999;
  a.NPCNumbers = {2};
  // Column 2, row 1 is the last cell of a 3 by 2 layer. Row 3 in the next line exists only because
  // Layer5 is doubled.
  a.Layer1.Set(2, 1, 17);
  a.Layer5.Set(1, 3, 2);
  a.AreaNPCs = {SampleObjects().NPCs[0]};
  // The sample NPC stands at 12, 20, so it is moved to a place that suits the small area.
  a.AreaNPCs[0].X = 1;
  a.AreaNPCs[0].Y = 2;
  a.AreaLocations = {{3, 1, "W", "문", ""}};
  Put(out / "area", "furnished.ara", *editor::EncodeAreaFile(a));
}

// Tile templates: the smallest, and one with chips on every layer and road/wall values.
void TempleteSeeds(const stdfs::path& out) {
  const auto sized = [](int32_t w, int32_t h) {
    editor::TempleteRecord t;
    t.Kind = std::string(editor::kNormalTempleteKind);
    t.Width = w;
    t.Height = h;
    for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(w, h);
    t.Layer5.Dim(2 * w, 2 * h);
    return t;
  };
  Put(out / "templete", "tiny.tmp", *editor::EncodeTempleteFile(sized(1, 1)));
  editor::TempleteRecord t = sized(3, 2);
  t.Description = "돌담";
  t.Author = "Velna";
  t.Layer1.Set(2, 1, 17);
  // 32767 is the largest value of a signed 16-bit number.
  t.Layer2B.Set(0, 0, 32767);
  // The last cell of the 6 by 4 grid.
  t.Layer5.Set(5, 3, 2);
  Put(out / "templete", "wall.tmp", *editor::EncodeTempleteFile(t));
}

// Movement-pattern files as the NPC dialogue saves them.
void PtnFileSeeds(const stdfs::path& out) {
  Put(out / "ptn_file", "walk.ptn", *EncodePatternFile(std::vector<std::string>{"V 4", "W 1", "M 42 18", "X", "F"}));
  Put(out / "ptn_file", "empty.ptn", *EncodePatternFile(std::vector<std::string>{}));
}

// Install archives without stub: the installer's entry order, one of them in two volumes.
void InstallArchiveSeeds(const stdfs::path& out, const stdfs::path& scratch) {
  using namespace velna::install;
  // Writes an archive under scratch and keeps only the file named `name`.exe as the seed. With a
  // volume size of 40 the data runs over into a further volume, which stays behind, so the reader
  // meets an archive whose continuation is absent.
  const auto build = [&](const std::string& name, uint32_t volume_size) {
    const stdfs::path setup = scratch / (name + ".exe");
    char win[kPathSize];
    if (!FromSystemPath(setup.c_str(), win)) return;
    ArchiveWriter* w = ArchiveCreate(win, 0, volume_size);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"QBII", "[General]\r\nTitle=Seed\r\n[DLLFiles]\r\nDLL1={InstallDir}\\lib.so,1,1,0,0,0\r\n"},
        {"Src\\maps\\first.map", std::string(3000, 'M') + "tail"},
        {"Src\\empty\\", ""},
        {"DLL1", "\x7f" "ELF library"}};
    // The first step that fails ends the loop, and the entries written until then still make a
    // seed. The null check comes first because the writer may not have been created.
    for (const auto& [entry, data] : entries) {
      if (w == nullptr || ArchiveBeginEntry(w, entry.c_str(), 0x5A8C6000, kNoVersion, kNoVersion) != 0 ||
          ArchiveWrite(w, data.data(), static_cast<uint32_t>(data.size())) != 0 ||
          ArchiveEndEntry(w) != 0)
        break;
    }
    // Has to come before the file is read below, so that the seed is the finished archive.
    if (w != nullptr) ArchiveFinish(w);
    std::ifstream in(setup, std::ios::binary);
    Put(out / "install_archive", name, std::string(std::istreambuf_iterator<char>(in), {}));
  };
  build("single", kSingleFile);
  build("split-head", 40);
}

// game.inf as the editor saves it (defaults filled) and bare; caption and key sets. The first
// byte picks the reader (see game_settings_fuzz.cpp).
void GameSettingsSeeds(const stdfs::path& out, const stdfs::path& scratch) {
  const fs::GameFolder game(scratch);
  // `which` matches the cases of the harness: 0 loads game.inf strictly, 1 reads it as far as
  // valid, 2 is a caption set, 3 a key set. The seed's name is separate from the file's because
  // several seeds come from game.inf.
  auto put = [&](uint8_t which, const std::string& seed, const char* file) {
    std::vector<uint8_t> b{which};
    auto body = Slurp(scratch / file);
    b.insert(b.end(), body.begin(), body.end());
    Put(out / "game_settings", seed, b);
  };
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  SaveGameSettings(game, *captions, *info);
  // Copied at once, as the next SaveGameSettings overwrites game.inf.
  put(0, "bare.inf", "game.inf");
  FillGameSettingsDefaults(*captions, *info);
  // Set after the defaults are filled in, so that they cannot replace these texts.
  info->Title = "숲의 노래";
  info->MenuEvent1 = "메뉴";
  SaveGameSettings(game, *captions, *info);
  put(0, "filled.inf", "game.inf");
  // The same file again, this time for the lenient reader.
  put(1, "filled_editor.inf", "game.inf");
  SaveCaptionSet(game, "set.cap", *captions);
  put(2, "set.cap", "set.cap");
  SaveKeySet(game, "set.key", info->Keys);
  put(3, "set.key", "set.key");
}

void DelegateSeeds(const stdfs::path& out, const stdfs::path& scratch) {
  auto table = std::make_unique<DelegateTable>();
  // A reference into the table, so the values set through it are part of what SaveDelegates
  // writes.
  DelegateRecord& d = *table->Find(3, 2);
  d.PassCount = 2;
  d.Experience = 120;
  d.Vital = 40;
  d.Range = -1;
  SaveDelegates(fs::GameFolder(scratch), *table);
  Put(out / "delegate", "delegate.dat", Slurp(scratch / "delegate.dat"));
  const auto whole = Slurp(scratch / "delegate.dat");
  // Cut to the length of three records and 5 bytes, so the end falls inside a record. The whole
  // file has to be at least that long.
  Put(out / "delegate", "short.dat", std::vector<uint8_t>(whole.begin(), whole.begin() + 3 * DelegateRecord::kBytes + 5));
}

void ScreenLayoutSeeds(const stdfs::path& out) {
  auto table = std::make_unique<ScreenComponentTable>();
  // Encoded before the defaults are filled in, for a layout with the components as constructed.
  Put(out / "screen_layout", "empty.scr", EncodeScreenLayout(*table));
  FillDefaultComponents(*table);
  (*table)[3].Name = "체력";
  Put(out / "screen_layout", "default.scr", EncodeScreenLayout(*table));
}

void CurrentUsersSeeds(const stdfs::path& out) {
  runtime::CurrentUsers u;
  u.Players[0] = {"영희", 0, "", {1, 2, 3, 4}};
  u.Players[1] = {"mallory", 1, "x", {-1, 0, 0, 0}};
  u.MyPlayerSlot = 1;
  Put(out / "current_users", "two", runtime::EncodeCurrentUsers(u));
}

void NPCTempleteSeeds(const stdfs::path& out) {
  Put(out / "npc_templete", "merchant.npc", *editor::EncodeNPCTemplete(SampleObjects().NPCs[0]));
  Put(out / "npc_templete", "blank.npc", *editor::EncodeNPCTemplete(NPCRecord{}));
}

// Section, key, value, another section and key (each ended by NUL), then the file.
void InstallIniSeeds(const stdfs::path& out) {
  auto put = [&](const char* name, const std::vector<std::string>& fields, const std::string& ini) {
    std::string b;
    // The harness cuts off five fields at their NULs and gives up if one is missing or longer than
    // 600 bytes, so each list below needs exactly five short entries.
    for (const std::string& f : fields) b += f + std::string(1, '\0');
    Put(out / "install_ini", name, b + ini);
  };
  const std::string ini =
      "[General]\r\nTitle=\"Seed\"\r\nCount = 12abc\r\n\r\n[DLLFiles]\r\nDLL1={InstallDir}\\lib.so,1\r\n[general]\r\nLast=1";
  // "title" differs from the file's Title only in case, and the value has outer blanks, which the
  // harness expects trimmed to "new". DLL1 has to read the same before and after.
  put("replace", {"General", "title", " new ", "DLLFiles", "DLL1"}, ini);
  // Neither the section nor the key is in the file, so the writer has to add both.
  put("add", {"New", "Key", "'quoted'", "General", "Count"}, ini);
  // Lines end in a bare LF and the last one has no end at all.
  put("lf_only", {"a", "b", "\"c\"", "a", "d"}, "[a]\nd=1\nb=2");
}

// The editor's binary files; the first byte picks the file (see editor_files_fuzz.cpp).
void EditorFileSeeds(const stdfs::path& out) {
  auto put = [&](uint8_t which, const std::string& name, std::vector<uint8_t> body) {
    body.insert(body.begin(), which);
    Put(out / "editor_files", name, body);
  };
  editor::MapChipInfo chips;
  // Comes before the entries 1 to 3 are filled in below.
  editor::FitMapChipInfo(chips, 3);
  chips.Names[2] = "돌";
  chips.PrimaryLayer[1] = 2;
  chips.EachX[3] = -1;
  std::vector<uint8_t> b;
  // As with the other encoders tested by an if here, a refusal just leaves the seed out.
  if (editor::EncodeMapChipInfo(chips, b)) put(0, "mapchips.inf", b);
  std::vector<editor::HistoryRecord> maps(editor::kMapHistoryCount);
  maps[0] = {"마을", "town.map"};
  maps[1] = {"", "Cave.map"};
  if (editor::EncodeHistory(maps, b)) put(1, "historys.dat", b);
  std::vector<editor::HistoryRecord> events(editor::kEventHistoryCount);
  events[0] = {"시작", std::string(editor::kPublicEventMark)};
  if (editor::EncodeHistory(events, b)) put(2, "sethis.dat", b);
  // 70000 does not fit in 16 bits, and -1 tries a negative coordinate.
  const std::vector<editor::RecentPositionRecord> positions = {{3, 4, "town.map"}, {-1, 70000, "숲.map"}};
  if (editor::EncodeRecentPositions(positions, b)) put(3, "recentxy.dat", b);
  editor::PaletteBookmarkTable marks{};
  marks[1].X = 32;
  marks[4].Y = -5;
  put(4, "bookmark.inf", editor::EncodeBookmarks(marks));
}

// The editor's text files; the first byte picks the file (see editor_texts_fuzz.cpp).
void EditorTextSeeds(const stdfs::path& out) {
  // The texts are UTF-8 in this source and CP949 in the seed. A character CP949 lacks makes
  // value() throw, which ends the run, so keep to characters it has.
  auto put = [&](uint8_t which, const std::string& name, const std::string& utf8) {
    Put(out / "editor_texts", name, std::string(1, static_cast<char>(which)) + text::ToCp949(utf8).value());
  };
  put(0, "macros.dat", "' 인사\r\nhi MSG \"안녕\"\r\n\r\nnospace\r\nHI MSG 2\rmove MOVEMAP town.map, 3, 4\n");
  put(1, "shortcut.dat", "MSG \r\nIF \r\n\r\nENDIF\rGOTO\nEND");
  put(2, "tips.txt", "<//START>\r\n첫 팁\r\nVelna\r\n지도\r\n3\r\n12\r\n한 줄\r\n 둘째 줄\r\n  <//start>  \r\nb\r\n\r\n\r\n\r\n300x\r\n");
  put(3 + 4 * 2, "page.txt", "SET 명령\r\n\r\nMSG 텍스트\rLF 줄\n끝");
}

// Events: a flag byte, then the scripts of "a", "3", "p0" and "p1" (see event_fuzz.cpp).
void EventSeeds(const stdfs::path& out) {
  auto put = [&](const char* name, uint8_t flags, const std::vector<std::string>& scripts) {
    std::string b(1, static_cast<char>(flags));
    // A NUL goes between scripts but not after the last. The "loop" seed is thus its flag, GOTO 1
    // and three NULs for three empty scripts, while a list of one script holds no NUL.
    for (size_t i = 0; i < scripts.size(); ++i) b += (i ? std::string(1, '\0') : std::string()) + scripts[i];
    Put(out / "event", name, b);
  };
  put("message", 0, {"MSG \"안녕\", 2\r\nPUTCNT L1, 3\r\nIF GETCNT(L1) = 3 THEN\r\n  ADDMONEY 10\r\nENDIF\r\nEND"});
  // "a" links to "3" and then to "p0" with two arguments, and "p0" links on to "p1", so links are
  // nested two deep.
  put("links", 2, {"LINKTO 3\r\nLINKTO p0, %1, %2\r\nEND", "PUTCNT L2, %P\r\nEND", "MSG %1\r\nLINKTO p1\r\nEND",
                   "EXITEVENT"});
  put("loop", 1, {"GOTO 1", "", "", ""});
  put("waits", 0, {"SLEEP 100\r\nFADETO 1\r\nCHARANI 1, 2, 3\r\nPAUSE\r\nEND"});
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_seeds CORPUS_FOLDER\n";
    return 2;
  }
  const stdfs::path out = argv[1];
  const stdfs::path scratch = stdfs::temp_directory_path() / "velna-fuzz-seeds";
  // Clears what a run that ended early may have left, since the clean-up at the end is skipped
  // then. The folder name is fixed, so run one instance at a time.
  stdfs::remove_all(scratch);
  stdfs::create_directories(scratch);
  MapSeeds(out, scratch);
  BmpSeeds(out);
  DatabaseSeeds(out, scratch);
  ScriptSeeds(out);
  TextSeeds(out);
  SessionSeeds(out);
  PatternSeeds(out);
  SaveSeeds(out);
  AreaSeeds(out);
  TempleteSeeds(out);
  PtnFileSeeds(out);
  InstallArchiveSeeds(out, scratch);
  GameSettingsSeeds(out, scratch);
  DelegateSeeds(out, scratch);
  ScreenLayoutSeeds(out);
  CurrentUsersSeeds(out);
  NPCTempleteSeeds(out);
  InstallIniSeeds(out);
  EditorFileSeeds(out);
  EditorTextSeeds(out);
  EventSeeds(out);
  stdfs::remove_all(scratch);
  return 0;
}
