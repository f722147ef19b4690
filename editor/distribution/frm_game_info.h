#pragma once
#include <QMetaObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/database/value_row.h"
#include "editor/distribution/game_settings_model.h"
#include "editor/distribution/screen_layout_page.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

class QTreeWidget;

namespace velna::qt {
class QtPictureBox;
}

namespace velna::editor {

class EditorContext;
class ListLabelEdit;

// "게임 등록 정보": the game's settings in game.inf on six pages (general, screen, keys,
// captions, extended events, mouse events). Loads when first activated after an accept or a
// cancel ("ALREADY" in Tag while loaded), keeps every edit in its own copy, writes game.inf
// on accept. Value row 0 is the version, row 1 selects the key event shown on page 3.
class frmGameInfo : public Form {
 public:
  explicit frmGameInfo(EditorContext& ctx);
  ~frmGameInfo() override;

  GameSettingsModel Settings;
  ValueRows Rows;
  // Page 2: the screen layout (tabScr, picPreview, mnuPop, cmdScrLoad, cmdScrSave).
  ScreenLayoutPage Screen;

  editor::TabStrip TabStrip{"TabStrip"};
  std::array<std::unique_ptr<ControlModel>, 7> picPage;  // 1 .. 6
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  // Page 1.
  TextBox txtName{"txtName"};
  TextBox txtAuthor{"txtAuthor"};
  ComboBox cmbUserMenu{"cmbUserMenu"};
  CommandButton cmdStartPos{"cmdStartPos"};  // Tag: the start map's file name
  int32_t StartX = 0;
  int32_t StartY = 0;
  TextBox txtStartPos{"txtStartPos"};
  CheckBox chkWindowedOnly{"chkWindowedOnly"};
  std::array<std::unique_ptr<CommandButton>, 5> cmdSelectFX;
  std::array<std::unique_ptr<CommandButton>, 5> cmdHearFX;  // Tag: the sound's file name

  // The event links: each button's Tag holds the linked public event's name.
  CommandButton cmdNewGame{"cmdNewGame"}, cmdDie{"cmdDie"}, cmdMenu1{"cmdMenu1"}, cmdMenu2{"cmdMenu2"},
      cmdTimer{"cmdTimer"}, cmdKeyUpEvent{"cmdKeyUpEvent"}, cmdKeyEvent{"cmdKeyEvent"}, cmdMoveEvent{"cmdMoveEvent"},
      cmdLvUpEvent{"cmdLvUpEvent"}, cmdGetEvent{"cmdGetEvent"}, cmdChangeEvent{"cmdChangeEvent"},
      cmdShotEvent{"cmdShotEvent"}, cmdKillEvent{"cmdKillEvent"}, cmdHitEvent{"cmdHitEvent"},
      cmdHarmEvent{"cmdHarmEvent"}, cmdClickEvent{"cmdClickEvent"};
  Label lblNewGameID{"lblNewGameID"}, lblDieID{"lblDieID"}, lblMenu1ID{"lblMenu1ID"}, lblMenu2ID{"lblMenu2ID"},
      lblTimerID{"lblTimerID"}, lblKeyUpEvent{"lblKeyUpEvent"}, lblKeyEvent{"lblKeyEvent"}, lblMovement{"lblMovement"},
      lblLvUpEvent{"lblLvUpEvent"}, lblGetEvent{"lblGetEvent"}, lblChangeEvent{"lblChangeEvent"},
      lblShotEvent{"lblShotEvent"}, lblKillEvent{"lblKillEvent"}, lblHitEvent{"lblHitEvent"},
      lblHarmEvent{"lblHarmEvent"}, lblClickEvent{"lblClickEvent"};
  Label lblMenu1{"lblMenu1"}, lblMenu2{"lblMenu2"};  // "메뉴 이벤트#1:", "메뉴 이벤트#2:"

  // Page 3: the key list.
  ListView lvKeyDefine{"lvKeyDefine"};
  CommandButton cmdKeyDefineDefault{"cmdKeyDefineDefault"};
  CommandButton cmdKeyDefineAllDefault{"cmdKeyDefineAllDefault"};
  CommandButton cmdLoadKey{"cmdLoadKey"};
  CommandButton cmdSaveKey{"cmdSaveKey"};

  // Page 4: the captions.
  ListView lvSysCap{"lvSysCap"};
  CommandButton cmdOriginal{"cmdOriginal"};
  CommandButton cmdAllOriginal{"cmdAllOriginal"};
  CommandButton cmdLoadCapt{"cmdLoadCapt"};
  CommandButton cmdSaveCapt{"cmdSaveCapt"};

  // Where the focus is, for Enter, Esc and Space (the widgets answer; tests may replace it).
  enum class FocusOn { Other, KeyList, CaptionList };
  std::function<FocusOn()> Focus;
  // Set by the widgets: start editing the selected caption in place.
  std::function<void()> StartCaptionEdit;
  std::function<bool()> CaptionEditing;

  // Runs the loading steps unless the settings are loaded already; false when game.inf could
  // not be read (the window must not open).
  bool LoadSettings();
  void Form_Activate() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void TabStrip_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();

  void RefreshEventLabels();
  void ShowKeyEvent();
  void RefreshCaptionList();
  void RefreshSoundButtons();
  void ShowStartPosition();
  void EnableMenuEventButtons();

  void LinkEvent(CommandButton& Button);
  void cmdKeyEvent_Click();
  void cmdStartPos_Click();
  void cmdSelectFX_Click(int16_t Index);
  void cmdHearFX_Click(int16_t Index);
  void chkWindowedOnly_Click();

  void lvSysCap_AfterLabelEdit(int32_t Row, std::string& NewString, bool& Cancel);
  void cmdOriginal_Click();
  void cmdAllOriginal_Click();
  void cmdLoadCapt_Click();
  void cmdSaveCapt_Click();

  void RefreshKeyList();
  void CaptureSelectedKey();
  void cmdKeyDefineDefault_Click();
  void cmdKeyDefineAllDefault_Click();
  void cmdLoadKey_Click();
  void cmdSaveKey_Click();

  // The event links other than cmdKeyEvent, in the order of their labels.
  struct Link {
    CommandButton* Button;
    Label* Display;
    std::string_view Prompt;
    std::string& (*Field)(GameInfoRecord&);
  };
  const std::vector<Link>& Links() const { return links_; }

 private:
  void MakeWidgets();
  void MakeKeyRows();
  void MakePage1(QWidget& page);
  void MakeScreenPage(QWidget& page);
  void MakePage3(QWidget& page);
  void MakePage4(QWidget& page);
  void MakeEventPages(QWidget& page5, QWidget& page6);
  void PutLinks();
  void Gather();
  void ShowKeyRow(uint8_t action);
  std::string* KeyEventField(int32_t n);

  EditorContext& ctx_;
  std::vector<Link> links_;
  ListLabelEdit* caption_edit_ = nullptr;
  QTreeWidget* key_list_widget_ = nullptr;
  QTreeWidget* caption_list_widget_ = nullptr;
  QWidget* tab_widget_ = nullptr;
  QWidget* accept_widget_ = nullptr;
  QWidget* cancel_widget_ = nullptr;
  QWidget* screen_page_ = nullptr;
  std::array<QWidget*, 7> pages_{};
  // Pixels the top tab strip needs beyond its designed width and row height, and each page's
  // controls beyond the page's designed size: the toolkit draws wider than the design.
  int strip_wider_ = 0;
  int strip_taller_ = 0;
  std::array<int, 7> page_wider_{};
  std::array<int, 7> page_taller_{};
  qt::QtPictureBox* preview_box_ = nullptr;
  // Cut when the window ends, before its widgets go.
  std::vector<QMetaObject::Connection> connections_;
};

// The main menu's "게임 등록 정보(&G)...": shows the window modally over the main window.
void ShowGameInfo(EditorContext& ctx);

}  // namespace velna::editor
