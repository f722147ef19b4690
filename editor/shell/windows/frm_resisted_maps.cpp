#include "editor/shell/windows/frm_resisted_maps.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"
#include "engine/layer5/map_file_format.h"
#include "platform/fs/files.h"

namespace velna::editor {

namespace {

std::string FileDate(const std::filesystem::path& p) {
  std::error_code ec;
  const auto when = std::filesystem::last_write_time(p, ec);
  if (ec) return {};
  const auto sys = std::chrono::file_clock::to_sys(when);
  const std::time_t t = std::chrono::system_clock::to_time_t(sys);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

}  // namespace

frmResistedMaps::frmResistedMaps(EditorContext& ctx) : Form(ctx.Kit, "frmResistedMaps", Qt::Dialog), ctx_(ctx) {
  resize(560, 400);
  lvMapsList.ColumnHeaders = {"맵 설명", "파일 이름", "크기", "날짜"};
  AddListView(ctx.Kit, this, lvMapsList, {120, 120, 8100, 4800});
  cmdAccept.Caption("열기");
  cmdClose.Caption("닫기");
  AddButton(ctx.Kit, this, cmdAccept, {5280, 5100, 1400, 420});
  AddButton(ctx.Kit, this, cmdClose, {6800, 5100, 1400, 420});
  cmdAccept.Click = [this] {
    if (lvMapsList.SelectedIndex() == 0) return;
    Tag = "1";
    Hide();
  };
  cmdClose.Click = [this] {
    Tag = "2";
    Hide();
  };
  lvMapsList.DblClick = [this] {
    if (cmdAccept.Visible()) cmdAccept.UserClick();
  };
}

void frmResistedMaps::FillMapsList() {
  lvMapsList.Clear();
  const auto maps = ctx_.Game().Find("maps");
  if (!maps) return;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(*maps, ec))
    if (e.is_regular_file(ec) && fs::EqualsNoCase(e.path().extension().string(), ".map")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const auto bytes = fs::ReadWholeFile(file);
    if (!bytes) continue;
    records::RecordReader r(*bytes);
    LayerPartHeader header;
    if (ReadLayerPartHeader(r, header) != LayerPartCheck::Ok) continue;
    const std::string name = file.filename().string();
    auto& row = lvMapsList.Add("K" + name, header.Description);
    row.SubItems = {name, std::to_string(header.Width) + "," + std::to_string(header.Height), FileDate(file)};
  }
  lvMapsList.Refresh();
}

}  // namespace velna::editor
