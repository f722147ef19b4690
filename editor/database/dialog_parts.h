#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "editor/shell/windows/form_parts.h"

class QGroupBox;
class QLineEdit;
class QWidget;

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

class EditorContext;

// The side of a list icon (items, skills), in pixels.
inline constexpr int32_t kListIconSize = 16;
class Form;
class ValueRows;

// Pieces the database dialogs lay out: a framed group, and a value row's text box and bar
// at their design places, bound to the row. (Fixed captions: StaticText of form_parts.h.)
QGroupBox* GroupFrame(QWidget* parent, const char* title, Twips at);
QLineEdit* AddValueRow(ValueRows& rows, int16_t index, QWidget* parent, Twips text, Twips bar, qt::EventGuard* guard);
// A value row whose short bar sits just right of its `width`-wide text box.
QLineEdit* AddShortValueRow(ValueRows& rows, int16_t index, QWidget* parent, int32_t left, int32_t top, int32_t width,
                            qt::EventGuard* guard);

// The pages under a tab strip: one named widget each, all at `at`, only the first shown.
void MakeTabPages(QWidget* owner, std::span<QWidget*> pages, std::span<const char* const> names, Twips at);
// Shows page `tab` (from 1, as the tab strip counts) and hides the others.
void ShowTabPage(std::span<QWidget* const> pages, int32_t tab);

// A sound button's preview: the wave file of the game's sounds folder; a missing file is
// logged under the form's name, an empty name plays nothing.
void HearSoundFile(EditorContext& ctx, const Form& form, const std::string& file);

}  // namespace velna::editor
