#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/mapeditor/areas/edit_modes_state.h"
#include "editor/shell/forms/image_list.h"
#include "editor/shell/files/file_hold.h"
#include "editor/shell/state/editor_records.h"
#include "editor/shell/state/navigator_state.h"
#include "engine/host.h"
#include "gamedata/charsheets/character_sheets.h"
#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/item_record.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/skill_record.h"
#include "gamedata/map/map_event_header_record.h"
#include "gamedata/map/map_object_part.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/map/start_position_record.h"
#include "gamedata/templates/templete_record.h"
#include "records/event_record.h"
#include "records/location_record.h"

namespace velna {
class clsCharacters;
class clsDIKey;
class clsDirectDraw;
class clsLayer5;
class DirectDrawObject;
}  // namespace velna

namespace velna::editor {

inline constexpr int32_t kNoNPC = -999;          // NPCIndex of a slot that holds no NPC
inline constexpr size_t kSkillDraggerCount = 4;
inline constexpr size_t kSkillTesterCount = 4;  // SkillTesters elements 1 .. 4

// Why the start's chip sheet gave the palette no chips.
enum class MapChipSheetFault { None, NotLoaded, NoWholeChip };

// The editor's working state: every variable more than one part of the editor uses, by the
// names the editor's code gives them. One per program (tests make their own). Objects the
// code uses without making them ("auto" objects: the keyboard, the surfaces, the views) are
// made on their first use and kept; the engine reads its part through Engine.
class EditorState {
 public:
  EditorState(DirectDrawObject& directdraw, fs::Path editor_folder);
  ~EditorState();
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  // --------------------------------------------------------- platform objects, surfaces
  // DirectDraw, ColorKey, FullScreen (always false), Characters, MapLayer, CharImageSurfaces,
  // SkillImageLayer, Locations and PrimarySurface as the engine reads them.
  Host Engine;
  clsDIKey& DIKey();
  clsDirectDraw& PrimarySurface();
  clsDirectDraw& NPCPreviewSurface();
  clsDirectDraw& MapChipSheet();
  std::string LoadedMapChipFile;  // the sheet in MapChipSheet; empty until the first switch
  CharacterSheets Sheets;         // CharImageNames, CharImageCount and the picker's CharLayer

  // ---------------------------------------------------------------------- map views
  clsLayer5& MapLayer();
  clsLayer5& MapChipLayer();
  clsLayer5& SelectPositionLayer();
  clsLayer5& TempleteLayer();
  clsLayer5& FaceLayer();
  clsLayer5& ItemImageLayer();
  clsLayer5& ItemIconLayer();
  // The item icons cut from ItemIconLayer's sheet, each one charged surface that every list
  // showing them shares; made again when the sheet is another.
  ImageList ItemIcons;
  std::weak_ptr<gfx::Surface> ItemIconsFrom;
  clsLayer5& SkillImageLayer();
  clsLayer5& SkillTestLayer();
  clsLayer5& SkillDraggers(size_t index);  // 0 .. 3
  // The empty surfaces the skill views draw on.
  clsDirectDraw& SkillTestSurface();
  clsDirectDraw& SkillDraggerSurface(size_t index);
  std::array<std::unique_ptr<clsCharacters>, kSkillTesterCount + 1> SkillTesters;
  // Whether a view was made yet.
  bool HasView(const clsLayer5* view) const;

  // ------------------------------------------------------------------ game database
  std::vector<SkillRecord> Skills = std::vector<SkillRecord>(1);
  int32_t SkillCount = 0;
  std::vector<ItemRecord> Items = std::vector<ItemRecord>(1);
  int32_t ItemCount = 0;
  PlayerClassTable PlayerClasses{};
  std::vector<EventRecord> PublicEvents = std::vector<EventRecord>(1);
  int32_t PublicEventCount = 0;
  CounterNameTable GlobalCounterNames{};
  std::vector<SkillRecord> EditSkills = std::vector<SkillRecord>(1);
  int32_t EditSkillCount = 0;
  std::vector<ItemRecord> EditItems = std::vector<ItemRecord>(1);
  int32_t EditItemCount = 0;
  PlayerClassTable EditPlayerClasses{};
  bool ItemPickerIndex = false;
  bool SkillPickerIndex = false;
  // Database files refused when read at start-up and not written since (unread_files.h).
  std::vector<std::string> UnreadDatabaseFiles;
  // Database files read at start-up as far as they go (cut before their last value), each with
  // what its read said, for the start's boxes.
  std::vector<std::pair<std::string, std::string>> CutDatabaseFiles;
  std::array<std::string, 256> SelectedSkillNames{};

  // ---------------------------------------------------------------------- the open map
  bool MapOpen = false;
  bool MapOpenAtActivate = false;
  // The first-start notices were shown in this run (a settings file that cannot be stored
  // would not remember it).
  bool NoticesShown = false;
  bool MapChanged = false;
  std::string CurrentMapName;
  std::string CurrentMapTitle;
  int32_t MapWidth = 20;
  int32_t MapHeight = 15;
  uint8_t MapOption = 0;
  std::string MapChipFile = "mapchips.bmp";
  StartPositionRecord StartPosition;
  // The map's locations are the engine's (Engine.Locations); location i tags its cell i + 1.
  int32_t LocationCount = 0;
  std::vector<EventRecord> LocalEvents = std::vector<EventRecord>(1);
  int32_t LocalEventCount = 0;
  MapEventHeaderRecord MapEventHeader;
  std::array<std::string, kLocalCounterCount> LocalCounterNames{};
  std::vector<NPCRecord> NPCs = std::vector<NPCRecord>(1);  // NPC k is Characters element k + 1
  int32_t NPCCount = 0;

  // Map-chip information, indexed 1 .. n by palette tile (element 0 unused). An entry i is
  // valid only when 1 <= i <= MapChipCount.
  int32_t MapChipCount = 0;
  std::vector<uint8_t> MapChipPrimaryLayer;
  std::vector<std::string> MapChipNames;
  std::vector<int16_t> MapChipEachX;
  std::vector<int16_t> MapChipEachY;
  // What the start's read of mapchips.inf found: one there and unread is left as it is at
  // exit, whatever 맵 칩 속성 changed.
  FileHold MapChipInfoFile = FileHold::Missing;
  // The start's mapchips.bmp did not load, or holds no whole chip: the tables fit no sheet, and
  // mapchips.inf is left as it is at exit.
  MapChipSheetFault MapChipSheetFailed = MapChipSheetFault::None;
  // What the start's read of bookmark.inf found.
  FileHold BookmarkFile = FileHold::Missing;
  // The start has loaded the game and the editor's files: only from then on do the end steps
  // own them (an end before writes nothing over what was never read).
  bool StartDone = false;
  // The end steps of an end nobody answers have run: a second end (a signal, then the
  // display's loss) writes nothing again.
  bool EndStepsRun = false;
  // What work under way (a game-disk build) leaves undone when the editor ends from under it
  // without going back up through it (the display's end): set while it runs, through
  // UnfinishedWork.
  std::function<void()> UndoUnfinishedWork;

  // --------------------------------------------------------- editing state of the map
  uint8_t CurrentLayer = 0;  // 0 floor, 1-3 objects 2A-2C, 4 ceiling, 5 road/wall, 6 open wall
  uint8_t CurrentTool = 0;   // 0 brush, 1 area fill, 2 flood bucket
  std::vector<int16_t> SelectedNPCs{-1};  // Characters indexes; a single -1: none; -999 removed
  NPCRecord NewNPCRecord;
  NPCRecord EditedNPCRecord;
  NPCRecord NPCClipboard;
  NPCRecord CurrentNPC;
  LocationRecord LocationBuffer;
  AreaRecord AreaClipboard;
  AreaRecord AreaBuffer;
  AreaRecord UndoRecord;
  AreaRecord RedoRecord;
  bool UndoToggled = false;  // the last undo command was an undo: the next one redoes
  std::array<BookmarkRecord, 5> PaletteBookmarks{};  // keys Z, X, C, V, B
  int16_t CurrentBookmark = 0;
  uint8_t LastObjectMode = 0;    // 0 flat, 1 at position, 2 one cell lower
  uint8_t LastRoadWallMode = 0;  // 0 ordinary, 1 see-through
  int32_t SelectedPosX = 0;
  int32_t SelectedPosY = 0;
  std::vector<EventRecord> BackupLocalEvents = std::vector<EventRecord>(1);
  int32_t BackupLocalEventCount = 0;
  std::vector<EventRecord> BackupPublicEvents = std::vector<EventRecord>(1);
  int32_t BackupPublicEventCount = 0;
  bool LocalEventsChanged = false;
  bool PublicEventsChanged = false;
  // The map canvas's mouse: the two buttons held and the cell already painted in this drag.
  struct CanvasFlags {
    bool LeftDown = false;
    bool RightDown = false;
    bool CellPainted = false;
  } Canvas;
  bool WalkTestRunning = false;
  EditModesState EditModes;  // what area selection and location mode put back
  TempleteRecord CurrentTemplete;
  int32_t PickCycle = 0;  // the layer the next map-chip pick reads: 1 floor .. 5 ceiling

  // ----------------------------------------------------------- editor files, counters
  std::array<HistoryRecord, 5> MapHistory{};
  std::array<HistoryRecord, 7> SETHistory{};
  std::vector<RecentPositionRecord> RecentPositions{RecentPositionRecord{}};
  // What the last reads of these files found (the recent lists' at each opening of their menu,
  // recentxy.dat's at the start): a file found unread is left as it is by their writes.
  FileHold MapHistoryFile = FileHold::Missing;
  FileHold SETHistoryFile = FileHold::Missing;
  FileHold RecentPositionsFile = FileHold::Missing;
  std::vector<TipRecord> Tips{TipRecord{}};
  int16_t LastTipCount = 0;
  int16_t TotalCount = 0;
  std::vector<std::string> MacroNames;
  std::vector<std::string> MacroBodies;

  // -------------------------------------------------------------------- navigator
  NavigatorState Navigator;

 private:
  clsLayer5& View(std::unique_ptr<clsLayer5>& view);
  clsDirectDraw& Surface(std::unique_ptr<clsDirectDraw>& surface);

  fs::Path folder_;
  std::unique_ptr<clsDIKey> dikey_;
  std::unique_ptr<clsDirectDraw> primary_;
  std::unique_ptr<clsDirectDraw> npc_preview_;
  std::unique_ptr<clsDirectDraw> map_chip_sheet_;
  std::unique_ptr<clsDirectDraw> skill_test_surface_;
  std::array<std::unique_ptr<clsDirectDraw>, kSkillDraggerCount> dragger_surfaces_;
  std::unique_ptr<clsLayer5> map_layer_;
  std::unique_ptr<clsLayer5> map_chip_layer_;
  std::unique_ptr<clsLayer5> select_position_layer_;
  std::unique_ptr<clsLayer5> templete_layer_;
  std::unique_ptr<clsLayer5> face_layer_;
  std::unique_ptr<clsLayer5> item_image_layer_;
  std::unique_ptr<clsLayer5> item_icon_layer_;
  std::unique_ptr<clsLayer5> skill_image_layer_;
  std::unique_ptr<clsLayer5> skill_test_layer_;
  std::array<std::unique_ptr<clsLayer5>, kSkillDraggerCount> skill_draggers_;
};

}  // namespace velna::editor
