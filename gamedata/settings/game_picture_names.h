#pragma once
#include <string_view>

namespace velna {

// The pictures of the game folder's top that the runtime and the editor open, spelled as they
// open them: where the folder holds two spellings of one, the very spelling is the one they
// open, and the one the game disk ships.
inline constexpr std::string_view kFacesPicture = "faces.bmp";
inline constexpr std::string_view kFaceSkinPicture = "faceskin.bmp";
inline constexpr std::string_view kItemIconsPicture = "itemicon.bmp";
inline constexpr std::string_view kItemImagesPicture = "itemimgs.bmp";
inline constexpr std::string_view kMapChipsPicture = "mapchips.bmp";
inline constexpr std::string_view kSkillImagesPicture = "skillimg.bmp";
inline constexpr std::string_view kStatusPicture = "status.bmp";
inline constexpr std::string_view kInterfacePicture = "intrface.bmp";  // the engine's view opens it
inline constexpr std::string_view kMaskPicture = "mask.bmp";
inline constexpr std::string_view kRadiusPicture = "radius.bmp";
inline constexpr std::string_view kCursorPicture = "cursor.bmp";

}  // namespace velna
