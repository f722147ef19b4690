#pragma once
#include <string>
#include <vector>

class QWidget;

namespace velna::editor::testing {

// What an author would see wrong in a window as it stands: controls lying on each other,
// captions cut by their control, a literal "&" in a label, toolbar buttons pushed into the
// overflow or without a picture, controls running past their container. Each fault names
// the window's path to the control.
// `tickers` name controls that scroll through their container on purpose (a line moved
// sideways by a timer): they may run past it.
std::vector<std::string> LayoutFaults(QWidget& window, const std::vector<std::string>& tickers = {});

// The same over every page the window's tab strips show, each page chosen as the author
// chooses it, by a click on its tab (and every page of a strip on a page); each fault names
// the tabs that showed it. The strips are left on the pages they showed before.
std::vector<std::string> EveryPageFaults(QWidget& window, const std::vector<std::string>& tickers = {});

}  // namespace velna::editor::testing
