#pragma once
#include <functional>

class QWidget;

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

// A control's GotFocus and LostFocus: the focus enters or leaves `widget` or a widget
// inside it (a tree's own label editor is the tree's). The handlers run through the guard;
// either may be empty. The watch ends with the widget.
void WatchFocus(QWidget& widget, qt::EventGuard* guard, std::function<void()> GotFocus,
                std::function<void()> LostFocus);

}  // namespace velna::editor
