#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::ui {
class FileDialogService;
}

namespace velna::editor {

class EditorContext;
class Form;

// The text after the last "\" or "/" of a path; the whole text when it holds neither.
std::string ExtractFileTitle(std::string_view path);

// The Open, Save and colour dialogues with their settings, over the injected dialogue
// service. Filter holds "|"-separated pairs of description and pattern; the pattern "*.*"
// lists every file, with or without a dot in its name.
class clsFileDialogue {
 public:
  explicit clsFileDialogue(ui::FileDialogService& service) : service_(service) {}

  const std::string& FilePath() const { return FilePath_; }
  const std::string& FileTitle() const { return FileTitle_; }
  const std::string& DefExt() const { return DefExt_; }
  void DefExt(std::string v) { DefExt_ = std::move(v); }
  const std::string& Filter() const { return Filter_; }
  void Filter(std::string v) { Filter_ = std::move(v); }
  int32_t FilterIndex() const { return FilterIndex_; }
  void FilterIndex(int32_t v) { FilterIndex_ = v; }
  const std::string& InitDir() const { return InitDir_; }
  void InitDir(std::string v) { InitDir_ = std::move(v); }
  const std::string& Title() const { return Title_; }
  void Title(std::string v) { Title_ = std::move(v); }
  void BindingForm(Form* v) { BindingForm_ = v; }
  // Save: whether the toolkit asks before a file of the very name typed is replaced.
  void ConfirmOverwrite(bool v) { ConfirmOverwrite_ = v; }

  // The chosen file's title; empty (and FilePath empty) after a cancel.
  std::string LaunchOpenDIalog();
  std::string LaunchSaveDIalog();
  // The chosen colour as an RGB long (red + 256·green + 65536·blue); -1 after a cancel, so
  // black (0) is an answer. The custom colours are the caller's: the dialogue shows them and
  // they take the author's changes.
  int32_t LaunchChooseColor(std::array<int32_t, 16>& CustomColors);

 private:
  std::string Launch(bool save);

  ui::FileDialogService& service_;
  std::string FilePath_;
  std::string FileTitle_;
  std::string DefExt_;
  std::string Filter_;
  int32_t FilterIndex_ = 0;
  std::string InitDir_;
  std::string Title_;
  Form* BindingForm_ = nullptr;
  bool ConfirmOverwrite_ = true;
};

// Asks for a file that must lie directly in the folder InitDir (matched without regard to
// case). A Save outside it or an Open of a missing file is refused with a box and asked
// again; an Open choice elsewhere is offered a copy into InitDir (never onto itself, asking
// before it replaces a file; written to a temporary file and renamed). A name is the game's
// file as the writes find it (fs::SameGameName: any case, blanks and dots at its end dropped):
// a Save over such a file is asked about here, whatever the toolkit's dialogue saw, a No
// asking again. FileName is then the name on disk: the replaced file's own, or the one typed
// less its blanks and dots at the end. True: a file named FileName lies (now) in InitDir.
// False: cancelled, refused, or the copy failed (after a box).
bool ShowGameFileDialog(EditorContext& ctx, bool IsSave, Form* OwnerForm, const std::string& Title,
                        const std::string& Filter, const std::string& InitDir, std::string& FileName,
                        const std::string& DefExt);

}  // namespace velna::editor
