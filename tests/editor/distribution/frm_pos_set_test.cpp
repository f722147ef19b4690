// The screen component dialog over the game information window's screen page: the fields a
// component offers, greying by visibility, docking, colour buttons and their custom colours,
// refused rows, cancel and the close box.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/distribution/frm_pos_set.h"
#include "tests/editor/distribution/screen_page_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;
// Each test opens the game information window, scripts what an author does in the screen component
// dialog, and compares the component record with what it should hold afterwards. The script is
// queued before the dialog is shown and runs while it is up, so expectations on stored values
// stand after the Edit call and expectations on controls stand inside it. These constants are
// indexes into Screen.Components(), and EditScreenComponent takes the same index.
constexpr int16_t kMoney = 8;      // a text: position, width, font, two colours
constexpr int16_t kNotice = 7;     // Visible -1, X/Y -1, fixed negative sizes
constexpr int16_t kInventory = 21; // the inventory window: docking side, pause, show at start

struct PosSetDialog : testing::ScreenPage {
  // One use of the dialog for `entry`, the author's step ending with a button or the close box.
  void Expect(const std::function<void(frmPosSet&)>& author) {
    // The step is captured by copy, so it does not depend on the caller's function object living
    // on. The cast relies on the form name: only a frmPosSet may be shown under it.
    h.doubles.Modal.Expect("frmPosSet", [author](Form& d) { author(static_cast<frmPosSet&>(d)); });
  }
  // The step has to be queued first, because EditScreenComponent is what shows the dialog.
  void Edit(frmGameInfo& f, int16_t entry, const std::function<void(frmPosSet&)>& author) {
    Expect(author);
    f.Screen.EditScreenComponent(entry);
  }
  // The rows used here are 0 for X, 1 for Y, 2 for the width, 3 for the height and 7 for the font
  // size.
  static TextBox& Row(frmPosSet& d, int16_t row) { return d.Rows.Row(row).txtValue; }
  ui::ScriptedFileDialogs& Colors() { return h.doubles.FileDialogs; }
};

// Copies a whole list, so one comparison covers the count, the order and the texts.
std::vector<std::string> Items(const ComboBox& c) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
  return out;
}

TEST_F(PosSetDialog, CaptionsAndLists) {
  Open([&](frmGameInfo& f) {
    Edit(f, kMoney, [](frmPosSet& d) {
      EXPECT_EQ(d.Caption(), "화면 구성 요소 편집 - 돈 출력부");
      EXPECT_EQ(d.chkVisible.Caption(), "화면에 보임(&V)");
      EXPECT_EQ(d.chkPause.Caption(), "이 창 열때 일시 정지(&P)");
      EXPECT_EQ(d.chkInitShow.Caption(), "게임 시작할때 보여줌(&N)");
      const std::vector<std::string> frames = {d.fraPosition.Caption(), d.fraShape.Caption(), d.fraEtc.Caption()};
      EXPECT_EQ(frames, (std::vector<std::string>{"위치(&L)", "모양(&M)", "기타(&E)"}));
      std::vector<std::string> labels;
      // The captions are gathered in the order of this pointer list, so the expected texts below
      // must keep the same order.
      for (Label* l : {&d.lblX, &d.lblY, &d.lblWidth, &d.lblHeight, &d.lblFontName, &d.lblFont, &d.lblFontSize,
                       &d.lblColor1, &d.lblColor2, &d.lblColor3, &d.lblColor4, &d.lblColor5, &d.lblAlign,
                       &d.lblContainer})
        labels.push_back(l->Caption());
      EXPECT_EQ(labels, (std::vector<std::string>{"&X:", "&Y:", "너비(&W):", "높이(&H):", "글꼴(&F):", "속성(&A):",
                                                  "크기(&S):", "색&1:", "색&2:", "색&3:", "색&4:", "색&5:",
                                                  "정렬(&L):", "컨테이너(&L):"}));
      // The order matters as much as the texts, since a style is chosen by its position: no style
      // first, then single styles, pairs and larger combinations.
      EXPECT_EQ(Items(d.cmbFont),
                (std::vector<std::string>{"(보통)", "굵음", "기울임", "밑줄", "취소선", "굵고 기울임", "굵고 밑줄",
                                          "굵고 취소선", "기울인 밑줄", "기울인 취소선", "밑줄 취소선",
                                          "굵고 기울인 밑줄", "굵고 기울인 취소선", "굵고 기울인 밑줄 취소선"}));
      EXPECT_EQ(Items(d.cmbAlign), (std::vector<std::string>{"가운데", "왼쪽", "오른쪽"}));
      // The position in this list is also what the record stores: choosing row 1, the bottom side,
      // gives Container 1 in the docking test.
      EXPECT_EQ(Items(d.cmbContainer), (std::vector<std::string>{"(붙지 않음)", "아래쪽", "위쪽", "왼쪽", "오른쪽"}));
      EXPECT_EQ(Items(d.cmbFontName), (std::vector<std::string>{"굴림", "굴림체", "돋음", "돋음체", "바탕", "바탕체",
                                                                "궁서", "궁서체"}));
      // The list only suggests fonts. A name outside it can be typed, and the refused-rows test
      // stores one.
      EXPECT_TRUE(d.cmbFontName.Editable());
      EXPECT_EQ(d.cmdAccept.Caption(), "확인");
      EXPECT_EQ(d.cmdCancel.Caption(), "취소");
      d.cmdCancel.UserClick();
    });
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, OffersOnlyTheFieldsThatApplyAndKeepsTheOthers) {
  struct Case {
    const char* what;
    int16_t entry;
    // Changes the live record before the dialog opens; null leaves the entry as it was loaded.
    std::function<void(ScreenComponentRecord&)> set;
    bool visible_fixed, position, width, height;
  };
  // The two kMoney cases share one record, so the order counts. The width of -150 set by the first
  // is still there in the second, which therefore expects no width row either.
  const Case cases[] = {
      {"notice: fixed visibility and sizes, no position", kNotice, nullptr, true, false, false, false},
      {"location label: a width, no height", 1, nullptr, false, true, true, false},
      {"a text with a fixed width", kMoney, [](ScreenComponentRecord& c) { c.Width = -150; }, false, true, false, false},
      {"no position", kMoney, [](ScreenComponentRecord& c) { c.X = c.Y = -1; }, false, false, false, false},
  };
  Open([&](frmGameInfo& f) {
    for (const Case& k : cases) {
      ScreenComponentRecord& c = f.Screen.Components()[static_cast<size_t>(k.entry)];
      if (k.set) k.set(c);
      // Copied after the change, so the negative values behind hidden rows, such as -150 or -1,
      // must come through accept untouched.
      ScreenComponentRecord expected = c;
      // Accept marks the entry as in use. Loading gives an entry with InUse 0 its defaults, so
      // without the mark an edit would be lost on the next load.
      expected.InUse = -1;
      Edit(f, k.entry, [&](frmPosSet& d) {
        EXPECT_EQ(d.chkVisible.Value(), 1) << k.what;
        // A fixed visibility shows as a checked box that is greyed, hence the negation.
        EXPECT_EQ(!d.chkVisible.Enabled(), k.visible_fixed) << k.what;
        EXPECT_EQ(Row(d, 0).Visible(), k.position) << k.what;
        EXPECT_EQ(d.lblY.Visible(), k.position) << k.what;
        EXPECT_EQ(Row(d, 2).Visible(), k.width) << k.what;
        EXPECT_EQ(d.lblWidth.Visible(), k.width) << k.what;
        EXPECT_EQ(Row(d, 3).Visible(), k.height) << k.what;
        EXPECT_EQ(d.lblHeight.Visible(), k.height) << k.what;
        EXPECT_FALSE(d.cmbContainer.Visible()) << k.what;
        d.cmdAccept.UserClick();
      });
      EXPECT_EQ(c, expected) << k.what;
    }
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, ADockingSideSnapsTheWindowToTheSkin) {
  Open([&](frmGameInfo& f) {
    ScreenLayoutPage& s = f.Screen;
    s.tabScr.UserSelect(5);  // the inventory group: its skin is 240 x 300
    ScreenComponentRecord& window = s.Components()[kInventory];
    // Starts undocked and at a position that differs from the docked one, so that a snap which did
    // nothing would be noticed.
    window.Container = 0;
    window.X = 7;
    window.Y = 9;
    // The double click below takes no entry number; it edits whichever component is selected.
    s.State.SelectedComponent = kInventory;
    Expect([](frmPosSet& d) {
      EXPECT_EQ(d.cmbContainer.Text(), "(붙지 않음)");
      d.cmbContainer.ListIndex(1);  // "아래쪽"
      d.cmdAccept.UserClick();
    });
    // Goes through the preview instead of EditScreenComponent, which is why the step was queued
    // with Expect and not with Edit.
    s.picPreview_DblClick();
    EXPECT_EQ(s.State.SelectedComponent, 0) << "the preview is composed again";
    EXPECT_EQ(window.X, 0);
    // With the skin's height of 300 the lower edge lies at 180 + 300 = 480. The typed position 7,
    // 9 is gone, and the size comes from the skin.
    EXPECT_EQ(window.Y, 180);
    EXPECT_EQ(window.Width, 240);
    EXPECT_EQ(window.Height, 300);
    EXPECT_EQ(window.Container, 1);

    // The side it has already: only the other fields change.
    Edit(f, kInventory, [](frmPosSet& d) {
      // Snapping follows a change of side, not the mere presence of one. If accept snapped again
      // here, X would go back to 0 and the 5 would be lost.
      Row(d, 0).UserText("5");
      d.chkPause.Value(1);
      d.cmdAccept.UserClick();
    });
    EXPECT_EQ(window.X, 5);
    EXPECT_EQ(window.Y, 180);
    EXPECT_EQ(window.Width, 240);
    EXPECT_EQ(window.Height, 300);
    EXPECT_EQ(window.PauseWhileOpen, 1);
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, UncheckingVisibleGreysEveryOtherField) {
  Open([&](frmGameInfo& f) {
    ScreenComponentRecord& c = f.Screen.Components()[kInventory];
    c.Visible = 1;
    c.Width = 100;
    // Copied before the edit, so the final comparison shows that greying a field does not clear
    // its value.
    ScreenComponentRecord expected = c;
    Edit(f, kInventory, [](frmPosSet& d) {
      d.chkVisible.Value(0);
      std::vector<ControlModel*> greyed = {&d.fraPosition, &d.fraShape,     &d.fraEtc,       &d.lblX,
                                           &d.lblWidth,    &d.lblFontSize,  &d.lblColor5,    &d.cmbFontName,
                                           &d.cmbFont,     &d.cmbAlign,     &d.cmbContainer, &d.chkPause,
                                           &d.cmdBackColor, &d.cmdColor5,   &Row(d, 0),      &Row(d, 7)};
      for (ControlModel* m : greyed) EXPECT_FALSE(m->Enabled()) << m->Name;
      EXPECT_TRUE(d.cmdAccept.Enabled());
      d.cmdAccept.UserClick();
    });
    expected.Visible = 0;
    expected.InUse = -1;
    EXPECT_EQ(c, expected);
    // The second use starts from the stored Visible 0: the fields must be grey at once, without a
    // click, and come back when the box is checked.
    Edit(f, kInventory, [](frmPosSet& d) {
      EXPECT_FALSE(d.fraEtc.Enabled());
      d.chkVisible.Value(1);
      EXPECT_TRUE(d.fraEtc.Enabled());
      EXPECT_TRUE(d.cmbContainer.Enabled());
      d.cmdCancel.UserClick();
    });
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, ColourButtonsAndTheirCustomColours) {
  Open([&](frmGameInfo& f) {
    ScreenComponentRecord& c = f.Screen.Components()[kMoney];
    c.BackColor = 0x123456;
    c.ForeColor = 0x00FF00;
    Edit(f, kMoney, [&](frmPosSet& d) {
      // This text has two colours, so the third button is not offered.
      EXPECT_FALSE(d.cmdColor3.Visible());
      EXPECT_EQ(d.cmdBackColor.BackColor(), 0x123456);
      // Queues the author's answer: the colour chosen, and a change made to the custom colours
      // while the colour dialog is up.
      Colors().ExpectColor(0x0000FF, [](std::array<int32_t, 16>& custom) { custom[3] = 0xABCDEF; });
      d.cmdBackColor.UserClick();
      ASSERT_EQ(Colors().ColorRequests().size(), 1u);
      // The request is recorded as the colour dialog received it, so it holds the first custom
      // colours with slot 15 replaced, and not yet the author's change to slot 3.
      std::array<int32_t, 16> expected = kInitialCustomColors;
      expected[15] = 0x123456;
      EXPECT_EQ(Colors().ColorRequests()[0], expected) << "slot 15 is the button's colour";
      EXPECT_EQ(d.cmdBackColor.BackColor(), 0x0000FF);
      // An empty answer stands for a cancelled colour dialog.
      Colors().ExpectColor(std::nullopt);
      d.cmdForeColor.UserClick();
      EXPECT_EQ(Colors().ColorRequests()[1][3], 0xABCDEF) << "the author's custom colour stays";
      // Slot 15 is filled anew for the button clicked, while the other slots carry over: 0x123456
      // for the first button, 0x00FF00 for this one.
      EXPECT_EQ(Colors().ColorRequests()[1][15], 0x00FF00);
      EXPECT_EQ(d.cmdForeColor.BackColor(), 0x00FF00) << "a cancelled choice leaves the colour";
      d.cmdAccept.UserClick();
    });
    EXPECT_EQ(c.BackColor, 0x0000FF);
    EXPECT_EQ(c.ForeColor, 0x00FF00);
    Edit(f, kMoney, [&](frmPosSet& d) {
      Colors().ExpectColor(std::nullopt);
      d.cmdForeColor.UserClick();
      EXPECT_EQ(Colors().ColorRequests().back()[3], 0xABCDEF) << "kept from one use to the next";
      d.cmdCancel.UserClick();
    });
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, CancelAndTheCloseBoxLeaveTheEntry) {
  Open([&](frmGameInfo& f) {
    ScreenComponentRecord& c = f.Screen.Components()[kMoney];
    // A copy, where `c` is a reference to the live record.
    const ScreenComponentRecord before = c;
    // The order matters: the check after the loop needs the close box to have been the last
    // ending, because custom colours live on when the dialog ends by a button.
    const std::function<void(frmPosSet&)> ends[] = {[](frmPosSet& d) { d.cmdCancel.UserClick(); },
                                                    [](frmPosSet& d) { d.close(); }};
    for (const auto& end : ends) {
      Edit(f, kMoney, [&](frmPosSet& d) {
        Row(d, 0).UserText("99");
        d.cmbFont.ListIndex(3);
        // Slot 0 is changed on each pass, so the check after the loop can tell whether the custom
        // colours were started afresh.
        Colors().ExpectColor(0xFF, [](std::array<int32_t, 16>& custom) { custom[0] = 0x111111; });
        d.cmdBackColor.UserClick();
        end(d);
        EXPECT_EQ(d.Tag, "");
      });
      EXPECT_EQ(c, before);
    }
    // The close box ended the dialog: the next one starts with the first custom colours.
    Edit(f, kMoney, [&](frmPosSet& d) {
      // The rows are filled from the record again, so the 99 typed before does not return.
      EXPECT_EQ(Row(d, 0).Text(), "15");
      Colors().ExpectColor(std::nullopt);
      d.cmdBackColor.UserClick();
      EXPECT_EQ(Colors().ColorRequests().back()[0], kInitialCustomColors[0]);
      d.cmdCancel.UserClick();
    });
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, ARowTheEntryCannotHoldIsNamedAndNothingStored) {
  struct Case {
    int16_t row;  // -1: the font name
    const char* text;
    const char* field;
  };
  // An empty text, a fraction, digits followed by letters, 32768 (one more than a signed 16-bit
  // number holds) and an empty font name. Each must be refused with a message that names its
  // field.
  const Case cases[] = {{0, "", "X"},         {1, "3.5", "Y"}, {2, "12a", "너비"},
                        {7, "32768", "크기"}, {-1, "", "글꼴"}};
  Open([&](frmGameInfo& f) {
    ScreenComponentRecord& c = f.Screen.Components()[kMoney];
    const ScreenComponentRecord before = c;
    for (const Case& k : cases) {
      Edit(f, kMoney, [&](frmPosSet& d) {
        // A good change beside the bad one: if accept stored row by row until it met the fault,
        // the 77 would reach the record. In the case for row 2 the bad text replaces it.
        Row(d, 2).UserText("77");
        if (k.row >= 0)
          Row(d, k.row).UserText(k.text);
        else
          d.cmbFontName.UserText(k.text);
        // The answer to the message has to be queued before the click that raises it.
        h.doubles.Boxes.Expect(MsgAnswer::Ok);
        d.cmdAccept.UserClick();
        ASSERT_TRUE(d.Visible()) << k.text << ": the dialog stays open";
        EXPECT_NE(h.doubles.Boxes.Shown().back().text.find(k.field), std::string::npos)
            << h.doubles.Boxes.Shown().back().text;
        d.cmdCancel.UserClick();
      });
      EXPECT_EQ(c, before) << k.field;
    }
    // Mended, it is taken, with a font name of the author's own. A font no larger than the
    // screen is tall.
    Edit(f, kMoney, [&](frmPosSet& d) {
      // 361 is the first size above the range and 360 the last inside it, so both sides of the
      // limit are tried.
      Row(d, 7).UserText("361");
      h.doubles.Boxes.Expect(MsgAnswer::Ok);
      d.cmdAccept.UserClick();
      EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "크기 값이 올바르지 않습니다. 0 에서 360 사이의 정수를 입력하십시오.");
      Row(d, 7).UserText("360");
      d.cmbFontName.UserText("내 글꼴");
      d.cmdAccept.UserClick();
    });
    EXPECT_EQ(c.FontSize, 360);
    EXPECT_EQ(c.FontName, "내 글꼴");
    f.cmdCancel.UserClick();
  });
}

TEST_F(PosSetDialog, ValueRowsFloorAtZeroAndLeaveOtherText) {
  Open([&](frmGameInfo& f) {
    ScreenComponentRecord& c = f.Screen.Components()[kMoney];
    c.X = -1;  // shown, as Y is not negative, but never read back
    c.Y = 5;
    // Taken before the dialog opens, because filling the rows already beeps once for the negative
    // X.
    const int beeps = h.doubles.Desktop.beeps;
    Edit(f, kMoney, [&](frmPosSet& d) {
      EXPECT_EQ(Row(d, 0).Text(), "0") << "a negative value shown is rewritten";
      EXPECT_EQ(h.doubles.Desktop.beeps, beeps + 1);
      // The floor works while the author types: -12 becomes 0 at once, with a beep, and does not
      // wait for accept.
      Row(d, 1).UserText("-12");
      EXPECT_EQ(Row(d, 1).Text(), "0");
      EXPECT_EQ(h.doubles.Desktop.beeps, beeps + 2);
      Row(d, 1).UserText("abc");
      EXPECT_EQ(Row(d, 1).Text(), "abc");
      EXPECT_EQ(h.doubles.Desktop.beeps, beeps + 2) << "text that is no number: no beep";
      // Ranges are checked on accept, so a number too large may stand in the row until then.
      Row(d, 1).UserText("40000");
      EXPECT_EQ(Row(d, 1).Text(), "40000") << "no upper bound while typing";
      Row(d, 1).UserText("7");
      d.cmdAccept.UserClick();
    });
    EXPECT_EQ(c.X, -1);
    EXPECT_EQ(c.Y, 7);
    f.cmdCancel.UserClick();
  });
}

}  // namespace
}  // namespace velna::editor
