/*
 * Builds the repeated widgets of the database dialogs at their design places, with a parent that
 * makes Qt delete them together with the dialog. AddShortValueRow only works out a bar position
 * and leaves the rest to AddValueRow, which binds box and bar to the row.
 */
#include "editor/database/dialog_parts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>

#include "editor/database/value_row.h"
#include "editor/database/value_row_qt.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

QGroupBox* GroupFrame(QWidget* parent, const char* title, Twips at) {
  auto* g = new QGroupBox(QString::fromUtf8(title), parent);
  Place(*g, at);
  return g;
}

QLineEdit* AddValueRow(ValueRows& rows, int16_t index, QWidget* parent, Twips text, Twips bar, qt::EventGuard* guard) {
  auto* box = new QLineEdit(parent);
  Place(*box, text);
  auto* scroll = new QScrollBar(Qt::Horizontal, parent);
  Place(*scroll, bar);
  BindValueRow(rows, index, *box, scroll, guard);
  return box;
}

QLineEdit* AddShortValueRow(ValueRows& rows, int16_t index, QWidget* parent, int32_t left, int32_t top, int32_t width,
                            qt::EventGuard* guard) {
  // With left 1200 and width 600 the bar starts at 1820; being 290 high against the box's 330, it
  // is centred by the offset of 20.
  return AddValueRow(rows, index, parent, {left, top, width, 330}, {left + width + 20, top + 20, 500, 290}, guard);
}

void MakeTabPages(QWidget* owner, std::span<QWidget*> pages, std::span<const char* const> names, Twips at) {
  // The shorter span ends the loop, so surplus pages keep their old pointers.
  for (size_t i = 0; i < pages.size() && i < names.size(); ++i) {
    auto* page = new QWidget(owner);
    page->setObjectName(names[i]);
    Place(*page, at);
    page->setVisible(i == 0);
    pages[i] = page;
  }
}

// A tab outside 1 to the page count hides every page.
void ShowTabPage(std::span<QWidget* const> pages, int32_t tab) {
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->setVisible(static_cast<int32_t>(i) + 1 == tab);
}

void HearSoundFile(EditorContext& ctx, const Form& form, const std::string& file) {
  if (file.empty()) return;
  if (const auto path = ctx.Game().Find("sounds\\" + file))
    ctx.Sounds.PlayWave(*path);
  else
    ctx.Log(form.Name() + ": no sound file sounds\\" + file);
}

}  // namespace velna::editor
