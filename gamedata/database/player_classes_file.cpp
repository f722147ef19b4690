/*
 * Moves the eight player classes between initchar.dat and a PlayerClassTable, and supplies
 * defaults for classes without a name. LoadPlayerClasses builds on ReadPlayerClasses and then
 * fills in the unnamed ones; SavePlayerClasses writes the table as it stands. Both loaders fill a
 * table of their own first, so a result that tests false leaves the caller's table untouched.
 */
#include "gamedata/database/player_classes_file.h"

#include <memory>
#include <string>

#include "gamedata/database/database_file_names.h"
#include "gamedata/database/database_io.h"
#include "gamedata/database/default_exp_table.h"

namespace velna {

std::string_view DefaultClassName(size_t class_index) {
  static constexpr std::string_view kNames[kPlayerClassCount] = {
      "전사", "창병", "궁수", "무술가", "레인져", "드워프", "엘프", "마법사"};
  // Index 2 gives 궁수; an index of 8 or more gives an empty view instead of reading past the array.
  return class_index < kPlayerClassCount ? kNames[class_index] : std::string_view{};
}

// class_index only picks the name. Fields not set here, such as ClassIndex, Vital and Mana, keep
// what they held, as do inventory slots from 10 on and skills from 30 on.
void SetDefaultPlayerClass(PlayerRecord& cls, size_t class_index,
                           std::string_view first_char_image) {
  cls.Name = std::string(DefaultClassName(class_index));
  cls.Level = 1;
  cls.BonusPerLevel = 3;
  cls.ImageFile = std::string(first_char_image);
  cls.FaceIndex = 1;
  for (size_t i = 0; i < 10; ++i) cls.Inventory[i].clear();
  cls.VitalPerLevel = cls.ManaPerLevel = cls.OffensePerLevel = cls.DefensePerLevel = 1;
  cls.MaxVital = 25;
  cls.MaxMana = 5;
  cls.Offense = 3;
  cls.Defense = 2;
  cls.CrashX = 2;
  cls.CrashY = 6;
  cls.WidthArea = 4;
  cls.HeightArea = 2;
  cls.Sight = 3;
  for (size_t i = 0; i < 30; ++i) cls.Skills[i].clear();
  SetDefaultExpTable(cls.ExpTable);
  cls.WeaponMastery.fill(0);
}

DataFileResult ReadPlayerClasses(const fs::GameFolder& game, PlayerClassTable& PlayerClasses, size_t* held) {
  std::vector<uint8_t> bytes;
  // On the heap, since eight records hold 10,240 strings.
  auto loaded = std::make_unique<PlayerClassTable>();
  const auto parse = [&](records::RecordReader& r) {
    for (auto& cls : *loaded) cls.Read(r);
  };
  auto opened = database::ReadDataFile(game, kPlayerClassesFileName, kPlayerClassesMaxBytes, bytes, parse);
  // Set before the checks, so the caller gets the size even when the read fails.
  if (held) *held = bytes.size();
  if (!opened) return opened;
  records::RecordReader r(bytes);
  parse(r);
  auto result = database::ReaderResult(r, kPlayerClassesFileName,
                                       opened.status == DataFileResult::Status::Missing);
  if (!result) return result;
  // A file cut where only numbers are missing reads on as zeros, and the game plays with it.
  result.cut_short = database::CutShortWords(r, bytes.size(), "its player classes");
  for (size_t i = 0; i < kPlayerClassCount; ++i) PlayerClasses[i] = std::move((*loaded)[i]);
  return result;
}

DataFileResult LoadPlayerClasses(const fs::GameFolder& game, std::string_view first_char_image,
                                 PlayerClassTable& PlayerClasses) {
  auto loaded = std::make_unique<PlayerClassTable>();
  auto result = ReadPlayerClasses(game, *loaded);
  if (!result) return result;
  for (size_t i = 0; i < kPlayerClassCount; ++i) {
    // The empty name alone decides; a named class keeps its stored numbers, zeros included.
    if ((*loaded)[i].Name.empty()) SetDefaultPlayerClass((*loaded)[i], i, first_char_image);
    PlayerClasses[i] = std::move((*loaded)[i]);
  }
  return result;
}

DataFileResult SavePlayerClasses(const fs::GameFolder& game,
                                 const PlayerClassTable& PlayerClasses) {
  records::RecordWriter w;
  // The reader expects exactly eight records, so no count goes first.
  for (const auto& cls : PlayerClasses) cls.Write(w);
  return database::SaveDataFile(game, kPlayerClassesFileName, w);
}

}  // namespace velna
