#pragma once
#include <QIcon>

#include <string_view>

namespace velna::editor {

// The picture of a toolbar button, drawn by our own code from its key (and, where two bars
// use one key for different commands, its tooltip). Every key gets a picture; a key we do
// not know gets a plain marker, never an empty face.
QIcon ToolbarPicture(std::string_view key, std::string_view tooltip);

// The side of the pictures, in pixels.
inline constexpr int kToolbarPictureSize = 16;

}  // namespace velna::editor
