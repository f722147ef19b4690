/*
 * Makes the south gate's scene: the pictures, palette and sounds it needs, and the script that
 * plays them when the player first stands before the gate. WriteDemoShowFiles stores the files
 * under the names SouthGateScript uses, both taken from the show constants. AddSouthGate blocks
 * the gate's tiles on the town map and the script opens the same tiles again, so the two must
 * agree on the gate's place and size.
 */
#include "tools/demo/demo_show.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gfx/bmp.h"
#include "tools/demo/canvas.h"
#include "tools/demo/demo_palette.h"
#include "tools/demo/demo_screen.h"
#include "tools/demo/map_painter.h"
#include "tools/demo/sound_files.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {
namespace {

using namespace colour;

constexpr int32_t kRate = 22050;

// The gate over the map: two wooden wings standing open under an arch, the rest keyed. It is
// shown in the letterbox, whose bars a scene covers: it brings them along, over the map's
// title too.
Canvas MakeGateScene() {
  Canvas c(kScreenWidth, kScreenHeight, kKey);
  c.Fill(0, 0, kScreenWidth, kLetterboxBar, kBlack);
  c.Fill(0, kScreenHeight - kLetterboxBar, kScreenWidth, kLetterboxBar, kBlack);
  c.Fill(170, 90, 300, 34, Grey(8));
  c.Frame(170, 90, 300, 34, Grey(4));
  // Stones start every 30 pixels from 180 to 450 and are 18 wide, so the last ends at 467, inside
  // the arch, whose last column is 469.
  for (int32_t x = 180; x < 470; x += 30) c.Fill(x, 96, 18, 22, Grey(14));
  c.Fill(170, 124, 40, 260, Grey(10));
  c.Fill(430, 124, 40, 260, Grey(10));
  // Open wings: narrow, seen from the side.
  c.Fill(212, 130, 26, 240, Cube(3, 1, 0));
  c.Fill(402, 130, 26, 240, Cube(3, 1, 0));
  for (int32_t y = 150; y < 370; y += 40) {
    c.Fill(212, y, 26, 4, Cube(1, 0, 0));
    c.Fill(402, y, 26, 4, Cube(1, 0, 0));
  }
  return c;
}

// A pale sky with drifting clouds, scrolled behind the map.
Canvas MakeSky() {
  Canvas c(kScreenWidth, kScreenHeight, Cube(2, 3, 5));
  for (int i = 0; i < 14; ++i) {
    const auto x = static_cast<int32_t>(Scatter(i, 0, 31) % kScreenWidth);
    const auto y = static_cast<int32_t>(Scatter(i, 1, 31) % kScreenHeight);
    c.Ellipse(x, y, 40 + i % 3 * 12, 14, kWhite);
  }
  return c;
}

// A small picture whose colour table is the demo palette at dusk: warmer and darker. Only
// its palette is read (FADETO).
std::vector<uint8_t> MakeDusk() {
  gfx::PaletteEntries dusk = DemoPalette();
  for (auto& e : dusk) {
    // Worked out in int and then narrowed: white becomes (249, 153, 102) and black (20, 0, 0).
    e.red = static_cast<uint8_t>(std::min(255, e.red * 9 / 10 + 20));
    e.green = static_cast<uint8_t>(e.green * 6 / 10);
    e.blue = static_cast<uint8_t>(e.blue * 4 / 10);
  }
  const std::vector<uint8_t> rows(16 * 16, kBlack);
  return gfx::WriteBmp8(16, 16, rows, dusk);
}

// Mixes a fading tone into pcm and keeps what is already there, so overlapping notes add up. The
// buffer grows, with silence, only when the tone runs past its end. level is a share of full
// scale, and the fade leaves about 5% of it (e to the power of -3) at the end.
void AddSine(Pcm& pcm, double start_s, double length_s, double hz, double level) {
  const auto first = static_cast<size_t>(start_s * kRate);
  const auto count = static_cast<size_t>(length_s * kRate);
  if (pcm.Samples.size() < first + count) pcm.Samples.resize(first + count, 0);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double decay = std::exp(-3.0 * t / length_s);
    const double v = std::sin(2 * std::numbers::pi * hz * t) * decay * level * 32767.0;
    // Clamped before the cast, because a double outside the range of int16_t cannot be converted
    // to it.
    pcm.Samples[first + i] = static_cast<int16_t>(std::clamp(pcm.Samples[first + i] + v, -32767.0, 32767.0));
  }
}

// A second of soft noise whose loudness swells and falls, so it loops without a seam.
Pcm Wind() {
  Pcm pcm;
  pcm.SampleRate = kRate;
  pcm.Samples.resize(kRate);
  int32_t smooth = 0;
  for (int32_t i = 0; i < kRate; ++i) {
    const int32_t noise = static_cast<int32_t>(Scatter(i, 0, 97) % 20001) - 10000;
    // Keeps 15/16 of the old value and takes in 1/16 of new noise, which softens the hiss. The
    // result stays within 10000 either way, so the sample below fits int16_t.
    smooth = (smooth * 15 + noise) / 16;
    // Goes from 0 to 1 at half a second and back, so the loudness runs from 0.3 to 1.0 and down
    // again.
    const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kRate);
    pcm.Samples[static_cast<size_t>(i)] = static_cast<int16_t>(smooth * (0.3 + 0.7 * swell));
  }
  return pcm;
}

// Three bell notes, under two seconds.
Pcm Chime() {
  Pcm pcm;
  pcm.SampleRate = kRate;
  AddSine(pcm, 0.0, 1.2, 1046.5, 0.3);
  AddSine(pcm, 0.3, 1.2, 1318.5, 0.25);
  AddSine(pcm, 0.6, 1.2, 1568.0, 0.25);
  return pcm;
}

std::vector<Note> March() {
  constexpr uint32_t kBeat = 96;
  const int line[] = {67, 67, 72, 72, 71, 69, 67, 64, 65, 67, 69, 71, 72, 72, 72, 72};
  std::vector<Note> notes;
  // Each note stops 12 ticks before the next beat, so repeated pitches such as 72, 72 are heard
  // apart.
  for (size_t i = 0; i < std::size(line); ++i)
    notes.push_back({static_cast<uint8_t>(line[i]), static_cast<uint32_t>(i) * kBeat, kBeat - 12, 90});
  // One long low note under each four beats: bar 2 starts at 2 * 4 * 96 = 768.
  for (uint32_t bar = 0; bar < 4; ++bar) notes.push_back({48, bar * 4 * kBeat, 4 * kBeat - 12, 70});
  return notes;
}

}  // namespace

std::string SouthGateScript() {
  using namespace show;
  const std::string seen = "P" + std::to_string(kSeen);
  std::string open;
  // Eight SETWALL lines cover the two gate tiles, 4 by 2 half tiles. Each carries its own line
  // end, because the text is placed between two Script results as it is.
  for (int32_t hy = 2 * kGateTileY; hy < 2 * kGateTileY + 2; ++hy)
    for (int32_t hx = 2 * kGateTileX; hx < 2 * kGateTileX + 4; ++hx)
      open += "SETWALL " + std::to_string(hx) + ", " + std::to_string(hy) + ", FALSE\r\n";
  // The IF in the first part is closed by the ENDIF in the second, with the wall lines between
  // them. The seen counter is set at once, so stepping here again skips the whole scene.
  // Letterbox, snow, wind and dusk are all undone before ENDIF.
  return Script({
             "IF GETCNT(" + seen + ") = 0 THEN",
             "SETCNT " + seen + ", 1",
             "SCREENCOMPONENT 3, TRUE",
             std::string("PLAYMIDI ") + kMusic,
             std::string("PLAYFX ") + kWind + ", TRUE",
             std::string("FIELDBACK ") + kSky + ", 2, 0",
             "WEATHERFX 1, snow",
             "SLEEP 900",
             std::string("VISUALSCENE ") + kScene + ", TRUE",
             "SLEEP 900",
             std::string("FADETO ") + kDusk + ", 8",
             "SCREENCOMPONENT 0, TRUE",
             "WEATHERFX 0, 맑음.bmp",
             "FIELDBACK 없음.bmp",
         }) +
         open +
         Script({
             std::string("PLAYFX ") + kWind + ", FALSE, TRUE",
             std::string("PLAYFX ") + kChime,
             "NOTICE \"남문이 열렸습니다.\", 3",
             "FADETO -, 8",
             "ENDIF",
         });
}

void WriteDemoShowFiles(FolderWriter& out) {
  out.Put(std::string("vscenes\\") + show::kScene, MakeGateScene());
  out.Put(std::string("vscenes\\") + show::kSky, MakeSky());
  out.Put(std::string("pals\\") + show::kDusk, MakeDusk());
  out.Put(std::string("sounds\\") + show::kWind, WavBytes(Wind()));
  out.Put(std::string("sounds\\") + show::kMusic, MidiBytes(March(), 56 /* trumpet */, 96, 450000));
  out.Put(std::string("sounds\\") + show::kChime, WavBytes(Chime()));
}

void AddSouthGate(MapPainter& town) {
  using namespace show;
  town.Floor(kGateTileX, kGateTileY, 2, 1, tile::kPlanks);
  // These two tiles stay shut until the script's SETWALL lines open them.
  town.Block(kGateTileX, kGateTileY);
  town.Block(kGateTileX + 1, kGateTileY);
  // Four half tiles span both gate tiles, so the player meets each of the three rows of events at
  // either tile.
  for (int32_t hx = 2 * kGateTileX; hx < 2 * kGateTileX + 4; ++hx) {
    town.Location(hx, kStepHY, kEvent, "");
    town.Location(hx, kBeyondHY, kBeyondEvent, "");
    town.Location(hx, kSouthRoadHY, kSouthRoadEvent, "");
  }
  town.AddEvent(kEvent, "처음 남문 앞에 설 때: 남문이 열리는 장면", SouthGateScript());
  town.AddEvent(kBeyondEvent, "남문 밖으로 나갔을 때",
                Script({"CNTOPS P" + std::to_string(kBeyond) + ", +1"}));
  town.AddEvent(kSouthRoadEvent, "남쪽 길: 동쪽 들판으로 돌아 나갑니다", Script({"MOVEMAP field, 8, 78"}));
}

}  // namespace velna::demo
