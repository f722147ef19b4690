/*
 * Opens the editor's dialogs for tests through the calls the program makes, with a test's step
 * acting as the user. An opener first queues the step on the modal double under the form's name,
 * then makes the call that shows the form, so the step runs inside that call. The constructor
 * prepares the folder and map-chip state the dialogs draw on. Where a dialog's result lands in a
 * local variable of the opener, it is copied into the fixture after the call returns, for the test
 * to check.
 */
#include "tests/editor/shell/dialogs_fixture.h"

#include <stdexcept>

#include "editor/database/frm_counters.h"
#include "editor/database/frm_item.h"
#include "editor/database/frm_modify_item.h"
#include "editor/database/frm_npc.h"
#include "editor/database/frm_player_class.h"
#include "editor/database/frm_skill.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "editor/mapeditor/templates/frm_templete.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/shared_services.h"
#include "gamedata/map/npc_record.h"
#include "platform/fs/files.h"

namespace velna::editor::testing {

namespace {

// A dialog the program activates as it shows it.
Dialogs::Step Activated(Dialogs::Step step) {
  // Runs the form's activation handler first, so the step meets the controls as that handler
  // leaves them. The step is captured by value because the returned function runs after this call
  // has ended.
  return [step](Form& f) {
    f.Form_Activate();
    step(f);
  };
}

// A dialog its list's "new" button opens; the list is cancelled after it.
template <class List>
void ExpectNewFromList(Dialogs& d, const char* list, const char* form, Dialogs::Step step) {
  // The inner form is expected from within the list's own step, just before the click that opens
  // it, so the two expectations nest as the dialogs do. List must be the type of the form named by
  // `list`, since the cast is unchecked.
  d.h.doubles.Modal.Expect(list, [&d, form, step](Form& f) {
    d.h.doubles.Modal.Expect(form, step);
    static_cast<List&>(f).cmdNew.UserClick();
    static_cast<List&>(f).cmdCancel.UserClick();
  });
}

}  // namespace

Dialogs::Dialogs() {
  std::filesystem::create_directory(h.dir.Path() / "datas");
  std::filesystem::create_directory(h.dir.Path() / "skins");
  WriteSheet(h.dir, "skins/main.bmp", 640, 480);
  s().MapChipCount = 4;
  // Chips count from 1, so four chips need five entries in each table and slot 0 belongs to none.
  // Chip 1, for example, is "풀" with primary layer 0.
  s().MapChipPrimaryLayer = {255, 0, 3, 1, 2};
  s().MapChipNames = {"", "풀", "돌", "물", "꽃"};
  s().MapChipEachX = {0, 0, 0, 0, 0};
  s().MapChipEachY = {0, 0, 0, 0, 0};
  Chip(1, 0);
}

// A file that is found but gives no bytes also reads as "(none)", while an existing empty file
// gives an empty string, so the two can be told apart.
std::string Dialogs::FileBytes(std::string_view name) {
  const auto path = h.ctx->Game().Find(name);
  const auto bytes = path ? fs::ReadWholeFile(*path) : std::nullopt;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

const std::vector<Dialogs::Opener>& Dialogs::Openers() {
  static const std::vector<Opener> openers = {
      {"frmNPC",
       [](Dialogs& d, Step step) {
         NPCRecord r;
         InitNewNPCRecord(*d.h.ctx, r);
         d.h.doubles.Modal.Expect("frmNPC", Activated(step));
         EditNPCRecord(*d.h.ctx, r, 0, 0);
         // Read after the dialog has closed, because the call edits the local record in place.
         d.npc_name = r.Name;
       }},
      {"frmPlayerCharacter",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmPlayerCharacter", step);
         mnuPlayerCharacter_Click(*d.h.ctx);
       }},
      {"frmSkill",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmSkill", step);
         bool cancelled = false;
         FillSkillPickerList(*d.h.ctx, "", false, false, cancelled);
       }},
      {"frmSkillModify",
       [](Dialogs& d, Step step) {
         ExpectNewFromList<frmSkill>(d, "frmSkill", "frmSkillModify", step);
         bool cancelled = false;
         FillSkillPickerList(*d.h.ctx, "", false, false, cancelled);
       }},
      {"frmModifyItem",
       [](Dialogs& d, Step step) {
         ExpectNewFromList<frmItem>(d, "frmItem", "frmModifyItem", [step](Form& f) {
           // A new item is accepted only with a description.
           static_cast<frmModifyItem&>(f).txtDescribe.UserText("설명");
           step(f);
         });
         FillItemPickerList(*d.h.ctx, "아이템 등록정보", false);
       }},
      {"frmMapAttribute",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmMapAttribute", step);
         std::string name = "small.map", description = "작은 맵", chips = "mapchips.bmp";
         int32_t width = 20, height = 15;
         uint8_t option = 0;
         EditMapProperties(*d.h.ctx, "속성", name, width, height, description, option, chips, "small.map");
         d.map_description = description;
       }},
      {"frmTileimageAttribute",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmTileimageAttribute", step);
         mnuMapChipAttribute_Click(*d.h.ctx);
       }},
      {"frmResistedMaps",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmResistedMaps", step);
         ChooseRegisteredMap(*d.h.ctx, "열기", "맵 열기");
       }},
      {"frmCounters",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmCounters", Activated(step));
         bool cancelled = false;
         uint8_t scope = 0;
         SelectCounter(*d.h.ctx, "카운터 등록정보", false, cancelled, scope);
       }},
      {"frmGameInfo",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmGameInfo", step);
         ShowGameInfo(*d.h.ctx);
       }},
      {"frmTemplete",
       [](Dialogs& d, Step step) {
         d.h.doubles.Modal.Expect("frmTemplete", step);
         // As its callers do: every field set before each use.
         frmTemplete& f = d.h.ctx->Forms.Get<frmTemplete>();
         for (TextBox* box : {&f.txtName, &f.txtDesc, &f.txtAuthor}) box->Text("");
         f.Tag = "CCC";
         d.h.ctx->Modal().ShowModal(f, &d.Main());
       }},
  };
  return openers;
}

// The reference points into the static table and stays valid between tests. An unknown name
// throws, so a misspelt form fails loudly instead of leaving its dialog untested.
const Dialogs::Opener& Dialogs::OpenerOf(const std::string& form) {
  for (const Opener& o : Openers())
    if (form == o.form) return o;
  throw std::logic_error("no opener for " + form);
}

}  // namespace velna::editor::testing
