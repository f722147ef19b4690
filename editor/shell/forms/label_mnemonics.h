#pragma once

class QWidget;

namespace velna::editor {

// A label's access key ("이름(&N):") works as in the forms' design: the letter is underlined,
// not printed with its "&", and Alt+letter focuses the control that follows the label in the
// order the form made its controls. Labels given a control of their own keep it.
void GiveLabelsTheirControls(QWidget& form);

}  // namespace velna::editor
