#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"
#include "editor/shell/pickers/sound_files.h"

class QTreeWidget;

namespace velna::editor {

class EditorContext;

inline constexpr std::string_view kPreHearCaption = "미리듣기 (&P)";
inline constexpr std::string_view kStopCaption = "중지 (&P)";

// The sound picker: the files of one kind in the game's `sounds` folder, a preview, and the
// chosen name in Tag ("-1": none). The opener writes the mode word into Tag ("MIDS", "WAVS",
// "MP3", "WAVW", "MIDW"; see SoundKindOf) and the caption, and shows it through
// OpenSoundList, which runs the window's activation once as it is shown.
class frmOpenMidAndWav : public Form {
 public:
  explicit frmOpenMidAndWav(EditorContext& ctx);

  ListView lvFilesList{"lvFilesList"};
  CommandButton cmdPreHear{"cmdPreHear"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  CommandButton cmdRefresh{"cmdRefresh"};
  QTreeWidget* FilesWidget = nullptr;

  // The mode word the window was opened with (Tag is the answer once it hides).
  std::string Mode;
  // Whether cmdPreHear is the default button (Enter).
  bool PreHearIsDefault = false;
  // The rows' order: off after a fill, else by SortKey (0 name, 1 size).
  bool Sorted = false;
  int32_t SortKey = 0;
  bool SortDescending = false;

  // Fills the list; false (after the box and the cancel) when the folder holds no file.
  bool FillSoundList();
  // The activation steps (one fill); false when the list came out empty.
  bool ActivateList();
  void cmdPreHear_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  void cmdRefresh_Click();
  void lvFilesList_ItemClick();
  void lvFilesList_DblClick();
  // Column from 1.
  void lvFilesList_ColumnClick(int32_t Column);
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // The close box: no answer, and the preview stops.
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;

 private:
  SoundKind Kind() const { return SoundKindOf(Mode); }
  // After a preview of the file `name` failed: logged, and a box when the file was refused.
  void PreviewFailed(const std::string& name);
  void StopPreviews();

  EditorContext& ctx_;
};

// Opens the sound picker in Mode with Caption, owned by Owner (the main window when null),
// and gives its answer: the chosen file's name, or "-1" when nothing was chosen (also when
// the folder holds no file of the kind, and when the window is open already).
std::string OpenSoundList(EditorContext& ctx, std::string_view Mode, std::string_view Caption, Form* Owner = nullptr);

}  // namespace velna::editor
