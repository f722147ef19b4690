/*
 * Maps Korean Windows face names, in Hangul or roman spelling, to one of three font families by a
 * linear search of a fixed table.
 */
#include "platform/gfx/font_names.h"

#include <array>
#include <utility>

#include "platform/fs/game_folder.h"

namespace velna::gfx {
namespace {

// Same text as kHangulSans in the header but a separate constant, so changing one leaves the other
// behind.
constexpr std::string_view kSans = "NanumGothic";
constexpr std::string_view kSerif = "NanumMyeongjo";
constexpr std::string_view kMono = "NanumGothicCoding";

// The faces of Korean Windows and their roman spellings.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTable{{
    {"굴림", kSans},       {"Gulim", kSans},         {"돋움", kSans},      {"Dotum", kSans},
    {"새굴림", kSans},     {"New Gulim", kSans},     {"맑은 고딕", kSans}, {"Malgun Gothic", kSans},
    {"바탕", kSerif},      {"Batang", kSerif},       {"궁서", kSerif},     {"Gungsuh", kSerif},
    {"굴림체", kMono},     {"GulimChe", kMono},      {"돋움체", kMono},    {"DotumChe", kMono},
    {"바탕체", kMono},     {"BatangChe", kMono},     {"궁서체", kMono},    {"GungsuhChe", kMono},
}};

}  // namespace

std::string_view HangulStandIn(std::string_view face_name) {
  // The views returned point at string literals, so callers may keep them without owning a copy.
  for (const auto& [name, family] : kTable)
    if (fs::EqualsNoCase(name, face_name)) return family;
  return {};
}

}  // namespace velna::gfx
