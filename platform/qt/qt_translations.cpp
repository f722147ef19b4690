#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velna::qt {

bool InstallKoreanQtTexts(QCoreApplication& app) {
  // Korean whatever the user's locale: every other text of the windows is Korean.
  auto* texts = new QTranslator(&app);
  if (!texts->load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qtbase", "_",
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete texts;
    return false;
  }
  return QCoreApplication::installTranslator(texts);
}

}  // namespace velna::qt
