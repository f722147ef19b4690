#pragma once

class QCoreApplication;

namespace velna::qt {

// Qt's own texts (the file dialogues' "Look in:", "File name:", "Cancel" …) in Korean, as the
// kit's own texts are: the system's translations of Qt are installed on the application for
// its lifetime. False when they are not there (those texts then stay English).
bool InstallKoreanQtTexts(QCoreApplication& app);

}  // namespace velna::qt
