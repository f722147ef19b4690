#pragma once
#include <string>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt

namespace velna::editor {

class EditorContext;

// The windows that show a map view or a picture sheet. Their controls are what start-up
// binds the views to; their own commands belong to their pickers and editors.

// The map position picker.
class frmSelectPosition : public Form {
 public:
  explicit frmSelectPosition(EditorContext& ctx);
  qt::QtPictureBox* picTiles = nullptr;
  qt::QtScrollBar* hsTiles = nullptr;
  qt::QtScrollBar* vsTiles = nullptr;
};

// The template properties with the template's preview.
class frmTempleteInfo : public Form {
 public:
  explicit frmTempleteInfo(EditorContext& ctx);
  qt::QtPictureBox* picTiles = nullptr;
  qt::QtScrollBar* hsTiles = nullptr;
  qt::QtScrollBar* vsTiles = nullptr;
};

// A picker of one picture sheet (faces, item pictures, item icons, skill pictures,
// character images): the sheet's picture box with its scroll bars; its Tag carries the
// picked number.
class SheetPickerForm : public Form {
 public:
  SheetPickerForm(EditorContext& ctx, std::string name, const char* picture, const char* hscroll, const char* vscroll);
  qt::QtPictureBox* Picture = nullptr;
  qt::QtScrollBar* HScroll = nullptr;  // null when the window has none
  qt::QtScrollBar* VScroll = nullptr;
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
};

class frmFaces : public SheetPickerForm {
 public:
  explicit frmFaces(EditorContext& ctx) : SheetPickerForm(ctx, "frmFaces", "picFaces", nullptr, "vsFaces") {}
};
class frmItemImages : public SheetPickerForm {
 public:
  explicit frmItemImages(EditorContext& ctx)
      : SheetPickerForm(ctx, "frmItemImages", "picItemImages", nullptr, "vsItemImages") {}
};
class frmItemIcons : public SheetPickerForm {
 public:
  explicit frmItemIcons(EditorContext& ctx)
      : SheetPickerForm(ctx, "frmItemIcons", "picItemIcons", nullptr, "vsItemIcons") {}
};
class frmSkillImages : public SheetPickerForm {
 public:
  explicit frmSkillImages(EditorContext& ctx)
      : SheetPickerForm(ctx, "frmSkillImages", "picSkillImages", "hsSkillImages", "vsSkillImages") {}
};
class frmCharImage : public SheetPickerForm {
 public:
  explicit frmCharImage(EditorContext& ctx)
      : SheetPickerForm(ctx, "frmCharImage", "picChars", nullptr, "vsChars") {}
};

// The skill editor's test arena and its four frame pickers.
class frmSkillModify : public Form {
 public:
  explicit frmSkillModify(EditorContext& ctx);
  qt::QtPictureBox* picTest = nullptr;
  qt::QtPictureBox* picFloatImage[4] = {};
};

}  // namespace velna::editor
