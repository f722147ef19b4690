#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna {
class clsDirectDraw;
struct DataFileResult;
}

namespace velna::runtime {

class RuntimeContext;

// The runtime's readers of the game's database files and character sheets. Each replaces
// its table whole on every load, so nothing of a previous game survives a reload or a
// join. They never create a file: a missing one reads as empty. A damaged one shows a box
// naming the file and ends the program, leaving the table as it was.

// public.evt into BackupPublicEvents: the count, then max(n, 1) events.
void ReadPublicEvents(RuntimeContext& ctx);
// Skills.dat into Skills: SkillCount records; with none, one empty placeholder record.
void ReadSkillTable(RuntimeContext& ctx);
// items.dat into Items: ItemCount records; with none, one item named "-1".
void ReadItemTable(RuntimeContext& ctx);
// initchar.dat into PlayerClasses, eight classes as stored (no defaults). A class 0 without
// a name ends the program with "플레이어 캐릭터 정보가 없습니다".
void ReadInitChar(RuntimeContext& ctx);
// Lists chars\*.bmp (sorted without regard to case, so sheet numbers do not depend on the
// file system) and loads every sheet into the host's CharImageSurfaces. No sheet, or one
// that is not 1,024 wide and at least 64 high, ends the program with its box.
void LoadCharImages(RuntimeContext& ctx);

// The sheet number of a file name, compared without regard to case; an empty name stands
// for "dumchar.bmp". A name that is not loaded is reported and gives sheet 0.
int16_t FindCharImage(RuntimeContext& ctx, std::string_view Name);

// The loaded sheet of that number; sheet 0 for a number out of range, null with no sheet.
clsDirectDraw* CharImageSurface(RuntimeContext& ctx, int16_t Index);

// The index of a public event, or -1: silently for an empty name (or one wrapped in NUL
// characters), after a runtime message ending in Message for a name that is no event.
// Only public events are searched: the index is run later as a public event's number.
int16_t ResolveEventName(RuntimeContext& ctx, std::string_view EventName, std::string_view Message);

// Binds each skill's EventName to its EventIndex and the eighteen hook events of the game
// settings to HookEventIndexes.
void BindEventHooks(RuntimeContext& ctx);

// The box of a game file that cannot be read as its format says; ends the program.
[[noreturn]] void EndOnDamagedFile(RuntimeContext& ctx, std::string_view File, const std::string& Why);

// One rule for every data file read: a missing file reads as empty; one whose bytes could
// not be held ends the program with the out-of-memory box, whichever step ran out; any
// other failure with the damaged-file box. Both boxes name the file.
void CheckDataFileRead(RuntimeContext& ctx, std::string_view File, const DataFileResult& Read);

}  // namespace velna::runtime
