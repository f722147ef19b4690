// The path search reads its walker's step rule straight from the grid. This checks it
// against the search it replaced, kept here only as the reference: every step asked of
// the walker's own CheckThereByDirection. On random maps, walkers and targets both give
// the same result, the same path, the same cells entered with the same back directions,
// and leave the walker's contact record as the last tested step left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;
using Path = std::vector<uint8_t>;

struct Reference {
  bool found = false;
  Path path;
  std::vector<uint8_t> back;  // per fine cell: 0 not entered, else the back direction + 1
};

// The earlier search, step by step as it was.
Reference ReferenceSearch(const clsLayer5& view, clsCharacters& walker, int32_t X, int32_t Y,
                          int16_t MaxLoop, bool ToDest, int32_t BackLimit, Path vPath) {
  const int32_t fw = view.FineGridWidth(), fh = view.FineGridHeight();
  Reference r;
  r.back.assign(static_cast<size_t>(fw) * static_cast<size_t>(fh), 0);
  r.path = std::move(vPath);
  const int32_t last_x = fw - 1, last_y = fh - 1;
  int32_t min_x = 0, min_y = 0, max_x = last_x, max_y = last_y;
  if (ToDest) {
    const int32_t cx = walker.X(), cy = walker.Y();
    const int32_t w = walker.WidthArea(), h = walker.HeightArea();
    switch (walker.DirectionByThere(X, Y, -1, -1, false)) {
      case 1: min_x = 0; min_y = cy - BackLimit; max_x = last_x; max_y = last_y; break;
      case 2: min_x = 0; min_y = 0; max_x = last_x; max_y = cy + BackLimit; break;
      case 3: min_x = 0; min_y = 0; max_x = cx + w - 1 + BackLimit; max_y = last_y; break;
      case 4: min_x = cx - BackLimit; min_y = 0; max_x = last_x; max_y = last_y; break;
      case 5: min_x = 0; min_y = cy - BackLimit; max_x = cx + w - 1 + BackLimit; max_y = last_y; break;
      case 6: min_x = 0; min_y = 0; max_x = cx + w - 1 + BackLimit; max_y = cy + h - 1 + BackLimit; break;
      case 7: min_x = cx - BackLimit; min_y = 0; max_x = last_x; max_y = cy + h - 1 + BackLimit; break;
      case 8: min_x = cx - BackLimit; min_y = cy - BackLimit; max_x = last_x; max_y = last_y; break;
      default: break;
    }
    min_x = std::max(min_x, 0);
    min_y = std::max(min_y, 0);
    max_x = std::min(max_x, last_x);
    max_y = std::min(max_y, last_y);
  }
  const int32_t sx = walker.X(), sy = walker.Y();
  if (sx < 0 || sy < 0 || sx >= fw || sy >= fh) return r;
  auto at = [&](int32_t x, int32_t y) -> uint8_t& {
    return r.back[static_cast<size_t>(y) * static_cast<size_t>(fw) + static_cast<size_t>(x)];
  };
  at(sx, sy) = 1;
  std::vector<std::pair<int32_t, int32_t>> frontier{{sx, sy}}, next;
  bool found = false;
  int32_t cur_x = 0, cur_y = 0;
  auto expand = [&](int32_t x, int32_t y, uint8_t back, uint8_t d) {
    if (x < min_x || x > max_x || y < min_y || y > max_y) return;
    if (at(x, y) != 0) return;
    if (!walker.CheckThereByDirection(d, cur_x, cur_y)) return;
    next.push_back({x, y});
    at(x, y) = static_cast<uint8_t>(back + 1);
    if (x == X && y == Y) found = true;
  };
  int32_t waves = 0;
  while (!found) {
    next.clear();
    for (const auto& cell : frontier) {
      cur_x = cell.first;
      cur_y = cell.second;
      const int32_t cx = cur_x, cy = cur_y;
      expand(cx, cy + 1, 2, 1);
      if (!found) expand(cx, cy - 1, 1, 2);
      if (!found) expand(cx - 1, cy, 4, 3);
      if (!found) expand(cx + 1, cy, 3, 4);
      if (!found) expand(cx - 1, cy + 1, 7, 5);
      if (!found) expand(cx - 1, cy - 1, 8, 6);
      if (!found) expand(cx + 1, cy - 1, 5, 7);
      if (!found) expand(cx + 1, cy + 1, 6, 8);
      if (found) break;
    }
    if (found) break;
    if (next.empty()) return r;
    std::swap(frontier, next);
    ++waves;
    if (MaxLoop >= 1 && waves > MaxLoop) return r;
  }
  Path steps;
  int32_t x = X, y = Y;
  while (x != sx || y != sy) {
    const uint8_t back = static_cast<uint8_t>(at(x, y) - 1);
    steps.push_back(back);
    switch (back) {
      case 1: y += 1; break;
      case 2: y -= 1; break;
      case 3: x -= 1; break;
      case 4: x += 1; break;
      case 5: x -= 1; y += 1; break;
      case 6: x -= 1; y -= 1; break;
      case 7: x += 1; y -= 1; break;
      case 8: x += 1; y += 1; break;
      default: return r;
    }
  }
  r.found = true;
  r.path.resize(steps.size());
  for (size_t i = 0; i < steps.size(); ++i)
    r.path[i] = clsLayer5::GetReverseDirection(steps[steps.size() - 1 - i]);
  return r;
}

// What the walker's last step test left behind.
struct Record {
  std::vector<int16_t> chars, targets;
  bool block = false;
  int16_t tag = -1;
  bool operator==(const Record&) const = default;
};
Record RecordOf(const clsCharacters& c) {
  Record r;
  c.GetCurrentCrashChar(r.chars);
  r.targets = c.TargetChars();
  r.block = c.CurrentCrashBlock();
  r.tag = c.CrashedTileTag();
  return r;
}

// A random map of walls, open walls, odd layer-5 values, locations and characters, with a
// walker of random body, flags and facing.
struct RandomScene {
  int16_t walker = 0;
  int32_t tx = 0, ty = 0;
  int16_t max_loop = 0;
  bool to_dest = false;
  int32_t back_limit = 10;
};

RandomScene MakeScene(CharFixture& f, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Half-tiles; now and then wide enough for a row of more than 64 fine cells.
  const int most = pick(0, 4) == 0 ? 40 : 20;
  const int w = pick(4, most), h = pick(4, 20);
  const int walls = pick(0, 16), open_walls = pick(0, 8);
  std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
  for (auto& row : rows)
    for (char& c : row) {
      const int p = pick(0, 99);
      if (p < walls) c = '#';
      else if (p < walls + open_walls) c = 'o';
      else if (p < walls + open_walls + 3) c = static_cast<char>('1' + pick(0, 2));
    }
  f.Map(rows);
  for (const char* dirs : {"", "SN", "WE"}) f.Location(dirs);
  const int32_t fw = f.view.FineGridWidth(), fh = f.view.FineGridHeight();
  if (pick(0, 9) == 0) f.view.SetLayer5(pick(0, fw / 2 - 1), pick(0, fh / 2 - 1), 7);

  // Mostly on the grid, now and then a little off it.
  auto spot = [&](int32_t limit) {
    return pick(0, 19) == 0 ? pick(-3, limit + 3) : pick(0, limit - 1);
  };
  const int others = pick(0, 5);
  const int walker_at = pick(0, others);
  RandomScene s;
  for (int i = 0; i <= others; ++i) {
    const bool is_walker = i == walker_at;
    // A side of the body: mostly 2, sometimes up to 4, and now and then 0 (a flat body).
    auto side = [&] {
      const int lo = is_walker && pick(0, 9) ? 1 : 0;
      const int hi = pick(0, 2) ? 2 : 4;
      return static_cast<uint8_t>(pick(lo, hi));
    };
    const uint8_t bw = side(), bh = side();
    const int32_t x = is_walker && pick(0, 3) ? pick(2, fw - 7) : spot(fw);
    const int32_t y = is_walker && pick(0, 3) ? pick(2, fh - 7) : spot(fh);
    const auto crash_x = static_cast<uint8_t>(pick(0, 2));
    const auto crash_y = static_cast<uint8_t>(pick(0, 2));
    auto& c = f.Add(x, y, bw, bh, crash_x, crash_y);
    if (!is_walker) continue;
    s.walker = static_cast<int16_t>(i);
    c.Direction(static_cast<uint8_t>(pick(1, 4)));
    c.IgnoreChar(pick(0, 3) == 0);
    c.IamSkill(pick(0, 4) == 0);
    if (pick(0, 9) == 0) c.Transparent(true);
  }
  const clsCharacters& c = f.C(static_cast<size_t>(s.walker));
  switch (pick(0, 9)) {
    case 0: s.tx = c.X(); s.ty = c.Y(); break;  // its own place
    case 1: s.tx = pick(-5, fw + 5); s.ty = pick(-5, fh + 5); break;
    case 2: case 3: s.tx = pick(0, fw - 1); s.ty = pick(0, fh - 1); break;
    default: s.tx = c.X() + pick(-10, 10); s.ty = c.Y() + pick(-10, 10); break;  // nearby
  }
  s.max_loop = static_cast<int16_t>(pick(0, 2) == 0 ? pick(-1, 12) : 0);
  s.to_dest = pick(0, 1) == 1;
  s.back_limit = pick(-4, 24);
  return s;
}

// How a search ended, and whether it searched at all (a search refused at once, for a
// target never reached, enters nothing).
enum class Outcome { Refused, NotFound, Found };

// Runs the reference and then the view's search for the same walker and target, and checks
// that both agree in result, path, contact record and the cells entered.
Outcome Compare(CharFixture& f, int16_t index, const RandomScene& s) {
  clsCharacters& walker = f.C(static_cast<size_t>(index));
  walker.ClearCrashInfos();
  const Reference want =
      ReferenceSearch(f.view, walker, s.tx, s.ty, s.max_loop, s.to_dest, s.back_limit, Path{9, 9});
  const Record want_record = RecordOf(walker);

  walker.ClearCrashInfos();
  const int32_t before = f.view.PathSearchCounter();
  Path got{9, 9};
  const bool found =
      f.view.GetPathGetThere(index, s.tx, s.ty, got, s.max_loop, s.to_dest, s.back_limit);
  const Record got_record = RecordOf(walker);
  EXPECT_EQ(found, want.found);
  EXPECT_EQ(got, want.path);
  if (f.view.PathSearchCounter() == before) return Outcome::Refused;
  EXPECT_EQ(got_record, want_record);
  for (int32_t y = 0; y < f.view.FineGridHeight(); ++y)
    for (int32_t x = 0; x < f.view.FineGridWidth(); ++x) {
      const uint8_t back = want.back[static_cast<size_t>(y * f.view.FineGridWidth() + x)];
      const bool entered = f.view.PathReached(x, y);
      // A plain test first: an assertion for every cell costs more than the search.
      if (entered != (back != 0)) {
        ADD_FAILURE() << "entered " << entered << " at " << x << "," << y;
        break;
      }
      if (entered && f.view.PathDirection(x, y) + 1 != back) {
        ADD_FAILURE() << "back direction at " << x << "," << y;
        break;
      }
    }
  return found ? Outcome::Found : Outcome::NotFound;
}

TEST(PathSearchReference, RandomMapsGiveTheSameSearch) {
  std::mt19937 rng(20240611);
  int found = 0, not_found = 0;
  for (int round = 0; round < 400 && !HasFailure(); ++round) {
    SCOPED_TRACE(round);
    CharFixture f;
    const RandomScene s = MakeScene(f, rng);
    const Outcome o = Compare(f, s.walker, s);
    found += o == Outcome::Found;
    not_found += o == Outcome::NotFound;
  }
  // The scenes reach both outcomes often.
  EXPECT_GT(found, 100);
  EXPECT_GT(not_found, 50);
}

// A walker that stands on another view is asked about each step, as before: the search
// runs over this view's cells with the other view's walls.
TEST(PathSearchReference, WalkerOfAnotherViewAnswersForItself) {
  CharFixture f;
  f.Map(std::vector<std::string>(12, std::string(12, '.')));
  f.Add(2, 2);
  clsLayer5 other{f.host};
  other.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "다른 맵", &f.tile_sheet);
  other.MakeEmptyTiles(f.view.WidthNumber(), f.view.HeightNumber());
  for (int32_t y = 0; y < 10; ++y) other.SetLayer5(5, y, 1);  // a wall open at the bottom only
  f.C(0).SetBindedLayer5(&other);
  RandomScene s;
  s.tx = 20;
  s.ty = 2;
  EXPECT_EQ(Compare(f, 0, s), Outcome::Found);
  std::vector<uint8_t> path;
  ASSERT_TRUE(f.view.GetPathGetThere(0, 20, 2, path));
  EXPECT_GT(path.size(), 30u) << "round the other view's wall";
  s.max_loop = 10;
  EXPECT_EQ(Compare(f, 0, s), Outcome::NotFound);
}

}  // namespace
}  // namespace velna
