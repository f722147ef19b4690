/*
 * Shows a modal Qt box and turns the button pressed into a ui::MsgAnswer. Both entry points end in
 * ShowBoxWithDefault, which picks an owner, builds the box from the icon and button tables, and
 * notes the answer that belongs to each button it adds. Once exec() returns, the clicked button is
 * looked up in those notes, and EscapeAnswer covers a result that matches none of them.
 */
#include "platform/qt/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <vector>

#include "platform/qt/qt_window_place.h"

namespace velna::qt {

namespace {

// A box centred over its owner. The toolkit's own placing guesses the frame from other
// windows, and where no window manager frames them it allows for one that is not there.
class CentredBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  // A spontaneous show comes from the window system, as when a minimized window is restored, so
  // the box then stays where it was. Without a parent the toolkit's placing stands.
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // sizes the box for its text and buttons
    if (!e->spontaneous() && parentWidget()) move(CentredOver(*parentWidget(), size()));
  }
};

struct ButtonSpec {
  ui::MsgAnswer answer;
  const char* label;
  QMessageBox::ButtonRole role;
};

// ShowBoxWithDefault counts the default button along this order, so reordering a set changes what
// Enter presses. On screen Qt arranges the buttons by role and platform style.
std::vector<ButtonSpec> ButtonsOf(ui::MsgButtons buttons) {
  using A = ui::MsgAnswer;
  const ButtonSpec ok{A::Ok, "확인", QMessageBox::AcceptRole};
  const ButtonSpec cancel{A::Cancel, "취소", QMessageBox::RejectRole};
  const ButtonSpec yes{A::Yes, "예(&Y)", QMessageBox::YesRole};
  const ButtonSpec no{A::No, "아니요(&N)", QMessageBox::NoRole};
  const ButtonSpec retry{A::Retry, "다시 시도(&R)", QMessageBox::AcceptRole};
  switch (buttons) {
    case ui::MsgButtons::Ok: return {ok};
    case ui::MsgButtons::OkCancel: return {ok, cancel};
    case ui::MsgButtons::AbortRetryIgnore:
      return {{A::Abort, "중단(&A)", QMessageBox::RejectRole}, retry,
              {A::Ignore, "무시(&I)", QMessageBox::AcceptRole}};
    case ui::MsgButtons::YesNoCancel: return {yes, no, cancel};
    case ui::MsgButtons::YesNo: return {yes, no};
    case ui::MsgButtons::RetryCancel: return {retry, cancel};
  }
  // Reached only by a value outside the cases above; the box still gets a button to close it.
  return {ok};
}

QMessageBox::Icon IconOf(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::Critical: return QMessageBox::Critical;
    case ui::MsgIcon::Question: return QMessageBox::Question;
    case ui::MsgIcon::Exclamation: return QMessageBox::Warning;
    case ui::MsgIcon::Information: return QMessageBox::Information;
    case ui::MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// The answer of a box closed with Escape or its close box.
ui::MsgAnswer EscapeAnswer(ui::MsgButtons buttons) {
  switch (buttons) {
    case ui::MsgButtons::Ok: return ui::MsgAnswer::Ok;
    case ui::MsgButtons::YesNo: return ui::MsgAnswer::No;
    case ui::MsgButtons::AbortRetryIgnore: return ui::MsgAnswer::Abort;
    // The named sets that come here are OkCancel, YesNoCancel and RetryCancel, and each has a
    // Cancel button.
    default: return ui::MsgAnswer::Cancel;
  }
}

}  // namespace

QString BoxText(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Pairs go first: if lone CRs were replaced before them, "a\r\nb" would become "a\n\nb" and show
  // an empty line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

ui::MsgAnswer QtMessageBoxes::ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                      ui::MsgButtons buttons) {
  return ShowBoxWithDefault(title, text, icon, buttons, ui::MsgDefault::Button1);
}

ui::MsgAnswer QtMessageBoxes::ShowBoxWithDefault(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                                 ui::MsgButtons buttons, ui::MsgDefault default_button) {
  QWidget* owner = owner_ ? owner_() : nullptr;
  if (!owner) owner = QApplication::activeWindow();
  CentredBox box(IconOf(icon), QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                  BoxText(text), QMessageBox::NoButton, owner);
  std::vector<std::pair<QAbstractButton*, ui::MsgAnswer>> made;
  for (const ButtonSpec& b : ButtonsOf(buttons)) {
    QPushButton* button = box.addButton(QString::fromUtf8(b.label), b.role);
    made.emplace_back(button, b.answer);
    // The default is a zero-based index: for YesNoCancel and the value 1, the size is 2 once No is
    // added, so No becomes the default.
    if (made.size() == static_cast<size_t>(default_button) + 1) box.setDefaultButton(button);
  }
  // An index past the last button, such as 2 for a set of two, matched nothing above, so the first
  // button takes the default.
  if (!box.defaultButton() && !made.empty()) box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
  box.exec();
  // The return value of exec() is opaque for buttons added by label, so the pointer finds the
  // answer.
  QAbstractButton* chosen = box.clickedButton();
  for (const auto& [button, answer] : made)
    if (button == chosen) return answer;
  return EscapeAnswer(buttons);
}

}  // namespace velna::qt
