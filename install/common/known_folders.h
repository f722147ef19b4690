#pragma once

namespace velna::install {

// The per-user folder that stands in for the Windows folder: $XDG_DATA_HOME (when absolute),
// else ~/.local/share, then "velna/windows", in Windows form (kPathSize). 0 when there is no
// home folder or the path has no Windows form. Nothing is created.
int GetWindowsFolder(char* out);

// The temporary folder, created when missing: $TEMP, $TMP, $TMPDIR, then the Windows folder;
// the first that names a folder, or one that can be made. Windows form without a trailing
// "\" (kPathSize); 0 when none works.
int GetTempFolder(char* out);

}  // namespace velna::install
