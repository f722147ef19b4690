// The game information window offscreen: loading and defaults, accept and cancel, links,
// sounds, the user menu, captions and caption sets, failures reading and writing game.inf.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/distribution/frm_game_info.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_set.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/settings_exports.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/sound_samples.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;

// Plays an author in the game information window and reads game.inf back to see what was saved.
// The constructor prepares folders, a main skin and a few events; Open queues the author's step
// and shows the window, which runs the step. Stored holds the two halves of the settings file, so
// that Write can seed the file before the window loads it and Read can check it after accept. The
// window object stays available through Window() once it has closed, and a test can open it a
// second time.
struct GameInfo : ::testing::Test {
  GameInfo() {
    h.Start();
    std::filesystem::create_directory(h.dir.Path() / "datas");
    std::filesystem::create_directory(h.dir.Path() / "skins");
    testing::WriteSheet(h.dir, "skins/main.bmp", 640, 480);
    EditorState& s = h.ctx->State;
    s.LocalEvents = {{"입구", "", ""}};
    // The counts are kept apart from the lists, so a change to one of these lists needs its count
    // changed too.
    s.LocalEventCount = 1;
    s.PublicEvents = {{"시작", "", ""}, {"죽음", "", ""}, {"타이머", "", ""}};
    s.PublicEventCount = 3;
  }
  frmGameInfo& Window() { return h.ctx->Forms.Get<frmGameInfo>(); }
  // Opens the window; `author` plays the author while it is shown.
  void Open(std::function<void(frmGameInfo&)> author) {
    h.doubles.Modal.Expect("frmGameInfo", [author](Form& f) { author(static_cast<frmGameInfo&>(f)); });
    ShowGameInfo(*h.ctx);
    // Proves that the step ran. If the window had not been shown, the expectations inside the step
    // would be skipped and the test would pass without checking them.
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
  }
  // Held by pointer, so a Stored can be returned by value without copying the tables.
  struct Stored {
    std::unique_ptr<SystemCaptionTable> captions = std::make_unique<SystemCaptionTable>();
    std::unique_ptr<GameInfoRecord> info = std::make_unique<GameInfoRecord>();
  };
  Stored Read() {
    Stored s;
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(LoadGameSettings(h.ctx->Game(), *s.captions, *s.info).status, DataFileResult::Status::Ok);
    return s;
  }
  void Write(const Stored& s) { ASSERT_TRUE(SaveGameSettings(h.ctx->Game(), *s.captions, *s.info)); }
  // The author picks public event `row` (from 1) in the event window.
  void PickPublic(int32_t row) {
    // Only queues the choice, so it must be called before the button that opens the event window
    // is clicked.
    h.doubles.Modal.Expect("frmSET", [row](Form& f) {
      auto& set = static_cast<frmSET&>(f);
      set.TabStrip.UserSelect(2);
      // The event window answers through its Tag with a row counted from 0: public event 1 is "0".
      set.Tag = std::to_string(row - 1);
      set.Hide();
    });
  }
  testing::EditorHarness h;
};

TEST_F(GameInfo, WithoutGameInfShowsDefaultsAndAcceptWritesWhatTheShellReads) {
  ASSERT_FALSE(std::filesystem::exists(h.dir.Path() / "game.inf"));
  Open([&](frmGameInfo& f) {
    EXPECT_FALSE(std::filesystem::exists(h.dir.Path() / "game.inf")) << "the reader creates nothing";
    // The Tag reads ALREADY while the window holds loaded settings and is empty again after
    // accept.
    EXPECT_EQ(f.Tag, "ALREADY");
    EXPECT_EQ(f.txtName.Text(), "새 게임");
    // The version is one number, shown as one digit, two digits and one digit: 1000 reads 1.00.0
    // and 9999 reads 9.99.9.
    EXPECT_EQ(f.Rows.Row(0).txtValue.Text(), "1.00.0");
    EXPECT_EQ(f.txtAuthor.Text(), "(제작자/팀 이름)");
    EXPECT_EQ(f.cmbUserMenu.ListIndex(), 0);
    EXPECT_EQ(f.txtStartPos.Text(), "(지정되지 않았습니다)");
    EXPECT_EQ(f.lvSysCap.Count(), 200);
    // List rows count from 1 and captions from 0, so row 5 shows caption 4. The key list is
    // shifted the same way: row 1 shows Keys.Codes[0].
    EXPECT_EQ(f.lvSysCap.ListItems(5).Text, "은");
    EXPECT_EQ(f.lvSysCap.ListItems(5).SubItem(1), "통화 단위");
    EXPECT_EQ(f.lvKeyDefine.Count(), 45);
    EXPECT_EQ(f.lvKeyDefine.ListItems(1).Text, "이동 - 남");
    EXPECT_EQ(f.lvKeyDefine.ListItems(1).SubItem(1), "아래쪽 화살표 키");
    EXPECT_EQ(f.lvKeyDefine.ListItems(18).SubItem(1), "위쪽 화살표 키");
    EXPECT_EQ(f.lvKeyDefine.ListItems(42).Text, "DXInput/이벤트 키 5");
    EXPECT_EQ(f.lvKeyDefine.ListItems(42).SubItem(1), "F5");
    // An event link without a name keeps the frame around an empty name.
    EXPECT_EQ(f.lblNewGameID.Caption(), "[이름]『』");
    EXPECT_FALSE(f.cmdHearFX[0]->Enabled());
    EXPECT_EQ(f.Settings.Info().Components[2].Name, "필드 화면");
    // The design's size, or larger where the toolkit's six tabs need it.
    EXPECT_GE(f.Width(), 7800);
    EXPECT_GE(f.Height(), 6300);
    f.cmdAccept.UserClick();
  });
  EXPECT_EQ(Window().Tag, "");
  const Stored s = Read();
  // Compares the file with what the window held when it was accepted, including the fields that no
  // page shows.
  EXPECT_EQ(*s.info, Window().Settings.Info());
  EXPECT_EQ(*s.captions, Window().Settings.Captions());
  EXPECT_EQ(s.info->Title, "새 게임");
  EXPECT_EQ(s.info->Version, 1000);
  EXPECT_EQ(s.info->Keys.Codes[0], 208);
}

TEST_F(GameInfo, StoredValuesPassThroughAndClamp) {
  Stored s;
  s.info->Title = "아주 긴 제목의 게임입니다";
  // Above the largest version the window can show, so it is cut to 9999. The menu count of 5 is
  // cut to 2 in the same way.
  s.info->Version = 20000;
  s.info->UserMenuCount = 5;
  // -1 means that the action has no key. It must not be mistaken for 0, which is replaced by the
  // default key.
  s.info->Keys.Codes[3] = -1;
  // The list shows 45 keys, codes 0 to 44. This one lies beyond them and has to come through a
  // save unchanged, as do captions 200 and 255.
  s.info->Keys.Codes[50] = 77;
  (*s.captions)[200] = "이백";
  (*s.captions)[255] = "끝";
  (*s.captions)[1] = "";
  s.info->Components[1].InUse = 0;
  s.info->Components[1].X = 999;
  s.info->Components[3].InUse = -1;
  s.info->Components[3].X = 123;
  Write(s);
  Open([](frmGameInfo& f) {
    EXPECT_EQ(f.Rows.Row(0).txtValue.Text(), "9.99.9");
    EXPECT_EQ(f.cmbUserMenu.ListIndex(), 2);
    EXPECT_EQ(f.lvKeyDefine.ListItems(4).SubItem(1), "(사용 안함)");
    // Caption 1 is stored empty, and an empty caption is shown with its default text.
    EXPECT_EQ(f.lvSysCap.ListItems(2).Text, "인벤토리입니다. // Enter, Space, Esc, V");
    EXPECT_NE(f.Settings.Info().Components[1].X, 999) << "InUse 0 takes the defaults";
    EXPECT_EQ(f.Settings.Info().Components[3].X, 123);
    // Much shorter than the stored title, so the new file is shorter than the old one and a
    // leftover tail would show.
    f.txtName.UserText("짧음");
    f.cmdAccept.UserClick();
  });
  const Stored r = Read();
  EXPECT_EQ(r.info->Title, "짧음");
  EXPECT_EQ(r.info->Version, 9999) << "saved as shown";
  EXPECT_EQ(r.info->UserMenuCount, 2);
  EXPECT_EQ(r.info->Keys.Codes[3], -1);
  EXPECT_EQ(r.info->Keys.Codes[2], 203) << "0 is saved as the default";
  EXPECT_EQ(r.info->Keys.Codes[50], 77);
  EXPECT_EQ((*r.captions)[200], "이백");
  EXPECT_EQ((*r.captions)[255], "끝");
  // Written whole: no tail of the longer title is left, the file is exactly what reads back.
  const std::vector<uint8_t> accepted = h.dir.Read("game.inf");
  ASSERT_TRUE(SaveGameSettings(h.ctx->Game(), *r.captions, *r.info));
  EXPECT_EQ(h.dir.Read("game.inf"), accepted);
}

TEST_F(GameInfo, CancelRereadsAndPickerReturnsDoNotReload) {
  Stored s;
  s.info->Title = "원래";
  s.info->TimerEvent = "타이머";
  Write(s);
  Open([&](frmGameInfo& f) {
    EXPECT_EQ(f.lblTimerID.Caption(), "[이름]『타이머』");
    f.txtName.UserText("바뀜");
    PickPublic(1);
    f.cmdTimer.UserClick();
    EXPECT_EQ(f.lblTimerID.Caption(), "[이름]『시작』");
    // Called by hand to play the window being activated again; a reload at this point would bring
    // the old title back.
    f.Form_Activate();  // back from the picker
    EXPECT_EQ(f.txtName.Text(), "바뀜");
    f.lvSysCap.ListItems(5).Text = "골드";
    bool cancel = false;
    // The handler is called directly, so the new text is given twice: in the list item and as the
    // handler's argument.
    std::string text = "골드";
    f.lvSysCap_AfterLabelEdit(5, text, cancel);
    f.cmdCancel.UserClick();
  });
  EXPECT_EQ(Read().info->Title, "원래");
  // The second opening has to read the file again. Title, caption and timer event were all changed
  // in the window and must be back at the stored values.
  Open([](frmGameInfo& f) {
    EXPECT_EQ(f.txtName.Text(), "원래");
    EXPECT_EQ(f.lvSysCap.ListItems(5).Text, "은");
    EXPECT_EQ(f.lblTimerID.Caption(), "[이름]『타이머』");
    f.cmdCancel.UserClick();
  });
}

TEST_F(GameInfo, EveryLinkRoundTrips) {
  Stored s;
  int n = 0;
  frmGameInfo& w = Window();
  GameInfoRecord& g = *s.info;
  // Every link gets a name of its own, e1, e2 and so on, so two links that were mixed up would be
  // noticed.
  for (const auto& link : w.Links()) link.Field(g) = "e" + std::to_string(++n);
  // The key events are set by hand, because one button and one label serve them all and they are
  // not among the Links().
  g.KeyEvent1 = "k1";
  g.KeyEvent8 = "k8";
  g.UserMenuCount = 2;
  Write(s);
  Open([&](frmGameInfo& f) {
    int i = 0;
    // Relies on Links() giving the same order as in the loop that numbered the names.
    for (const auto& link : f.Links()) EXPECT_EQ(link.Display->Caption(), "[이름]『e" + std::to_string(++i) + "』");
    EXPECT_EQ(f.lblKeyEvent.Caption(), "[이름]『k1』");
    // Page Up on row 1 takes the key event number from 1 to 8, and the label and the button must
    // follow it.
    f.Rows.txtValue_KeyDown(1, input::vk::Prior);
    EXPECT_EQ(f.lblKeyEvent.Caption(), "[이름]『k8』");
    EXPECT_EQ(f.cmdKeyEvent.Caption(), "키 이벤트 #&8");
    f.cmdAccept.UserClick();
  });
  const Stored r = Read();
  for (const auto& link : w.Links()) EXPECT_EQ(link.Field(*r.info), link.Field(g));
  EXPECT_EQ(r.info->KeyEvent1, "k1");
  EXPECT_EQ(r.info->KeyEvent8, "k8");
}

TEST_F(GameInfo, KeyEventLinkUsesRowOne) {
  Open([&](frmGameInfo& f) {
    // The number in row 1 decides which key event the button edits: 3 leads to KeyEvent3.
    f.Rows.Row(1).txtValue.UserText("3");
    PickPublic(2);
    f.cmdKeyEvent.UserClick();
    // The event window carries its prompt in the Tag of picLogo.
    EXPECT_EQ(h.ctx->Forms.Get<frmSET>().picLogo->Tag, "3번 키 이벤트를 선택하십시오");
    EXPECT_EQ(f.lblKeyEvent.Caption(), "[이름]『죽음』");
    // A map event is refused with the picker's own box, and the picker asks again.
    h.doubles.Modal.Expect("frmSET", [](Form& form) {
      auto& set = static_cast<frmSET&>(form);
      set.TabStrip.UserSelect(1);
      set.Tag = "0";
      set.Hide();
    });
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    // The second step queued for the same click. Steps are used in order: the map event first,
    // then, after the box, this one.
    PickPublic(3);
    f.cmdKeyEvent.UserClick();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "전역 이벤트만 선택 가능합니다");
    EXPECT_EQ(f.lblKeyEvent.Caption(), "[이름]『타이머』");
    f.cmdAccept.UserClick();
  });
  EXPECT_EQ(Read().info->KeyEvent3, "타이머");
}

TEST_F(GameInfo, UserMenuNoneDisablesButKeepsAndNoteOnCheckOnly) {
  Stored s;
  s.info->UserMenuCount = 1;
  s.info->MenuEvent1 = "시작";
  // The record stores a checked box as -1, while the control's Value is 1.
  s.info->WindowedOnly = -1;
  Write(s);
  Open([&](frmGameInfo& f) {
    EXPECT_EQ(f.chkWindowedOnly.Value(), 1) << "checked by the load, without the note";
    EXPECT_TRUE(f.cmdMenu1.Enabled());
    EXPECT_FALSE(f.cmdMenu2.Enabled());
    f.cmbUserMenu.ListIndex(0);
    EXPECT_FALSE(f.cmdMenu1.Enabled());
    EXPECT_FALSE(f.lblMenu1ID.Enabled());
    EXPECT_FALSE(f.lblMenu1.Enabled());
    // No box is queued here, since unchecking gives no note. The note belongs to the check that
    // follows.
    f.chkWindowedOnly.Value(0);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.chkWindowedOnly.Value(1);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Information);
    // Finding the text at position 0 tests that the message starts with it.
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("이 옵션을 켜 놓으면", 0), 0u);
    f.cmdAccept.UserClick();
  });
  EXPECT_TRUE(h.doubles.Boxes.Pending() == 0);
  const Stored r = Read();
  EXPECT_EQ(r.info->UserMenuCount, 0);
  // Choosing no user menu only disables its controls; the event linked to the first entry is still
  // saved.
  EXPECT_EQ(r.info->MenuEvent1, "시작");
  EXPECT_EQ(r.info->WindowedOnly, -1);
}

TEST_F(GameInfo, SoundsAndStartPosition) {
  h.dir.Write("sounds/ding.wav", testsupport::SilentWav(8000, 1));
  Open([&](frmGameInfo& f) {
    // The file name lives in the Tag of the button that plays it. Setting it does not enable the
    // button by itself, so RefreshSoundButtons has to run next.
    f.cmdHearFX[2]->Tag = "ding.wav";
    f.RefreshSoundButtons();
    EXPECT_TRUE(f.cmdHearFX[2]->Enabled());
    f.cmdHearFX[2]->UserClick();
    f.cmdHearFX[2]->UserClick();
    const auto& effects = h.doubles.Sound.Effects();
    ASSERT_FALSE(effects.empty());
    int playing = 0;
    // Earlier effects may still be in the list, so the ones still playing are counted and not the
    // entries.
    for (const auto& e : effects) playing += e.playing ? 1 : 0;
    EXPECT_EQ(playing, 1) << "a new play cuts the last";
    // The picker's map list cancelled: nothing changes.
    h.doubles.Modal.Expect("frmResistedMaps", [](Form& list) { list.Hide(); });
    f.cmdStartPos.UserClick();
    EXPECT_EQ(f.txtStartPos.Text(), "(지정되지 않았습니다)");
    // The start position is held in two places, the map name in the button's Tag and the
    // coordinates in StartX and StartY. ShowStartPosition only builds the text from them, so it
    // comes last.
    f.cmdStartPos.Tag = "first.map";
    f.StartX = 12;
    f.StartY = 34;
    f.ShowStartPosition();
    EXPECT_EQ(f.txtStartPos.Text(), "first.map, X:12, Y:34");
    f.cmdAccept.UserClick();
  });
  const Stored r = Read();
  // Play button 2 belongs to BasicSound.
  EXPECT_EQ(r.info->BasicSound, "ding.wav");
  EXPECT_EQ(r.info->StartPosition.MapName, "first.map");
  EXPECT_EQ(r.info->StartPosition.Y, 34);
}

TEST_F(GameInfo, CaptionPage) {
  Stored s;
  (*s.captions)[4] = "골드";
  (*s.captions)[200] = "그대로";
  Write(s);
  Open([&](frmGameInfo& f) {
    // Caption 35's note comes after the edit, which is still stored.
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    std::string text = "[E]";
    bool cancel = false;
    // The handler takes the list row, counted from 1, so row 36 edits caption 35.
    f.lvSysCap_AfterLabelEdit(36, text, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(f.Settings.Captions()[35], "[E]");
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text.rfind("참고 : ", 0), 0u);
    // One caption back to its default.
    f.lvSysCap.SelectedIndex(5);
    // The same kind of box asks for confirmation here: Ok goes on with the reset, and Cancel,
    // tried further down, leaves the captions alone.
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.cmdOriginal.UserClick();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "『골드』\r\n\r\n이 캡션을 기본값으로 변경하시겠습니까?");
    EXPECT_EQ(f.lvSysCap.ListItems(5).Text, "은");
    // All: 200 to 255 stay.
    f.Settings.Captions()[10] = "열";
    h.doubles.Boxes.Expect(MsgAnswer::Cancel);
    f.cmdAllOriginal.UserClick();
    EXPECT_EQ(f.Settings.Captions()[10], "열");
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.cmdAllOriginal.UserClick();
    EXPECT_EQ(f.Settings.Captions()[10], "");
    // Reset from the "[E]" stored above, which shows that the reset covers edited captions and not
    // only the one set directly.
    EXPECT_EQ(f.Settings.Captions()[35], "장착 중");
    EXPECT_EQ(f.Settings.Captions()[200], "그대로");
    // Esc in the caption list never closes the window.
    f.Focus = [] { return frmGameInfo::FocusOn::CaptionList; };
    int16_t key = input::vk::Escape;
    f.Form_KeyDown(key, 0);
    EXPECT_TRUE(f.Visible());
    f.Focus = [] { return frmGameInfo::FocusOn::Other; };
    // Set again because the handler takes the key by reference and may have changed it.
    key = input::vk::Escape;
    f.Form_KeyDown(key, 0);
    EXPECT_FALSE(f.Visible());
  });
}

TEST_F(GameInfo, CaptionAndKeySets) {
  Open([&](frmGameInfo& f) {
    // Saved under a name typed without extension: the set's own is added.
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "기본");
    f.cmdSaveCapt.UserClick();
    EXPECT_EQ(h.doubles.FileDialogs.Requests().back().Title, "현재 캡션 설정 저장");
    EXPECT_EQ(h.dir.Read("datas/기본.cap").size(), 2065u) << "512 + 1,553";
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "keys");
    f.cmdSaveKey.UserClick();
    // 63 key codes of two bytes each, 63 * 2 = 126: the 45 in the list and those behind it.
    EXPECT_EQ(h.dir.Read("datas/keys.key").size(), 126u);

    SystemCaptionTable other;
    other[4] = "냥";
    // Caption 250 is not in the list, yet loading a set brings it in as well.
    other[250] = "남의 것";
    ASSERT_TRUE(SaveCaptionSet(h.ctx->Game(), "datas\\other.cap", other));
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "other.cap");
    f.cmdLoadCapt.UserClick();
    EXPECT_EQ(f.Settings.Captions()[250], "남의 것");
    EXPECT_EQ(f.lvSysCap.ListItems(5).Text, "냥");
    EXPECT_EQ(f.lvSysCap.ListItems(2).Text, "인벤토리입니다. // Enter, Space, Esc, V");

    // A damaged set: a box, the captions unchanged.
    h.dir.Write("datas/bad.cap", std::vector<uint8_t>{0x40, 0, 'x'});
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "bad.cap");
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.cmdLoadCapt.UserClick();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "다음 파일을 읽지 못했습니다.\r\n\r\ndatas\\bad.cap");
    EXPECT_EQ(f.Settings.Captions()[250], "남의 것");

    // A short key set fills the defaults.
    h.dir.Write("datas/short.key", std::vector<uint8_t>{30, 0});
    h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "datas" / "short.key");
    f.cmdLoadKey.UserClick();
    EXPECT_EQ(f.lvKeyDefine.ListItems(1).SubItem(1), "A");
    EXPECT_EQ(f.Settings.Key(1), 200);
    f.cmdCancel.UserClick();
  });
}

TEST_F(GameInfo, UnreadableDamagedAndUnwritableGameInf) {
  // A folder of that name makes game.inf exist without being readable as a file.
  std::filesystem::create_directory(h.dir.Path() / "game.inf");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  ShowGameInfo(*h.ctx);  // no modal step: the window stays closed
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "다음 파일을 읽지 못했습니다.\r\n\r\ngame.inf");
  EXPECT_FALSE(Window().Visible());
  std::filesystem::remove(h.dir.Path() / "game.inf");

  Stored s;
  s.info->Title = "제목";
  s.info->Author = "팀";
  Write(s);
  auto bytes = h.dir.Read("game.inf");
  // The captions take 512 bytes, the title 6 and the version 2, so the author's count sits at 520.
  // The file is cut to 524 bytes, and a count starting with 0x40 asks for far more than what
  // remains.
  bytes.resize(512 + 6 + 2 + 4);
  bytes[512 + 6 + 2] = 0x40;  // the author's count runs past the end
  h.dir.Write("game.inf", bytes);
  // The damage is reported while the window loads, so the answer has to wait in the queue before
  // Open.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Open([&](frmGameInfo& f) {
    // The message must end with the file name, which is 8 characters long.
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text.find("game.inf"), h.doubles.Boxes.Shown().back().text.size() - 8);
    EXPECT_EQ(f.txtName.Text(), "제목") << "what came before the damage";
    EXPECT_EQ(f.txtAuthor.Text(), "(제작자/팀 이름)");
    // game.inf cannot be replaced: a box, the window and its edits stay.
    std::filesystem::remove(h.dir.Path() / "game.inf");
    // A folder again, this time to make the save fail while the window is open.
    std::filesystem::create_directory(h.dir.Path() / "game.inf");
    f.txtName.UserText("새 제목");
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.cmdAccept.UserClick();
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "다음 파일을 저장하지 못했습니다.\r\n\r\ngame.inf");
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.txtName.Text(), "새 제목");
    // The settings still count as loaded, so the author can go on editing after the failed save.
    EXPECT_EQ(f.Tag, "ALREADY");
    f.cmdCancel.UserClick();
  });
}

TEST_F(GameInfo, TabsResizeAndCentre) {
  Open([&](frmGameInfo& f) {
    // The screen page shows the main screen; the main window's map canvas is smaller than it.
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    f.TabStrip.UserSelect(2);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text,
              "화면에 출력된 맵의 크기가 너무 작아 출력할 수 없습니다. 화면 크기를 늘리십시오.");
    // At least the designed size; wider or taller where the toolkit draws the page larger.
    EXPECT_GE(f.Width(), 10485);
    EXPECT_GE(f.Height(), 9465);
    EXPECT_TRUE(f.picPage[2]->Visible());
    EXPECT_FALSE(f.picPage[1]->Visible());
    const Form& main = h.Main();
    // Centred on the main window: its left edge plus half its width, less half of this window's
    // own width.
    EXPECT_NEAR(f.Left(), main.Left() + main.Width() / 2 - f.Width() / 2, 15);
    f.TabStrip.UserSelect(4);
    EXPECT_GE(f.Width(), 7800);
    // Leaving the screen page has to shrink the window again, and the centring is worked out anew
    // for the smaller width.
    EXPECT_LT(f.Width(), 10485);
    EXPECT_NEAR(f.Left(), main.Left() + main.Width() / 2 - f.Width() / 2, 15);
    EXPECT_TRUE(f.picPage[4]->Visible());
    f.cmdCancel.UserClick();
  });
}

}  // namespace
}  // namespace velna::editor
