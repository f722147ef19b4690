// Qt's own dialogues (the file pickers) read in Korean once the system's Qt translations are
// installed on the application, whatever the user's locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include "platform/qt/qt_translations.h"

namespace velna::qt {
namespace {

bool HasHangul(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
  return false;
}

TEST(QtTranslations, TheFileDialoguesReadInKorean) {
  const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ko.qm";
  if (!QFile::exists(file)) GTEST_SKIP() << file.toStdString() << " is missing (package qt6-translations-l10n)";
  QCoreApplication& app = *QCoreApplication::instance();
  ASSERT_TRUE(InstallKoreanQtTexts(app));
  {
    QFileDialog dialog(nullptr, QString::fromUtf8("맵칩 파일 지정"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
      const auto* label = dialog.findChild<QLabel*>(name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_TRUE(HasHangul(label->text())) << name << ": " << label->text().toStdString();
    }
    const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    const QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(HasHangul(cancel->text())) << cancel->text().toStdString();
  }
  // The other tests of this program see Qt's texts as they were.
  for (QTranslator* t : app.findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

}  // namespace
}  // namespace velna::qt
