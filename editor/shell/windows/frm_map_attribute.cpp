#include "editor/shell/windows/frm_map_attribute.h"

#include <QLabel>

#include <charconv>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"

namespace velna::editor {

namespace {

// A position kept as decimal text in a Tag; empty (or no number) counts as 0.
int32_t TagNumber(const std::string& tag) {
  int32_t v = 0;
  const auto r = std::from_chars(tag.data(), tag.data() + tag.size(), v);
  return r.ec == std::errc() && r.ptr == tag.data() + tag.size() ? v : 0;
}

}  // namespace

frmMapAttribute::frmMapAttribute(EditorContext& ctx) : Form(ctx.Kit, "frmMapAttribute", Qt::Dialog), ctx_(ctx) {
  resize(460, 330);
  FormKit& kit = ctx.Kit;
  const std::pair<const char*, Twips> captions[] = {{"파일 이름", {120, 150, 1300, 300}},
                                                     {"크기 (가로, 세로)", {120, 570, 1300, 300}},
                                                     {"맵 설명", {120, 990, 1300, 300}},
                                                     {"맵 칩 파일", {120, 1410, 1300, 300}}};
  for (const auto& [text, at] : captions) Place(*new QLabel(QString::fromUtf8(text), this), at);
  AddTextBox(kit, this, txtMapName, {1500, 120, 3000, 330});
  AddTextBox(kit, this, txtWidth, {1500, 540, 900, 330});
  AddTextBox(kit, this, txtHeight, {2520, 540, 900, 330});
  AddTextBox(kit, this, txtDescript, {1500, 960, 5100, 330});
  AddTextBox(kit, this, txtMapChip, {1500, 1380, 3000, 330});
  chkStillDie.Caption("NPC 상태 유지");
  chkAutoMapLoc.Caption("맵 설명을 지역 이름으로 표시");
  AddCheckBox(kit, this, chkStillDie, {1500, 1800, 3000, 300});
  AddCheckBox(kit, this, chkAutoMapLoc, {1500, 2160, 3000, 300});
  cmdStartPos.Caption("시작 위치(&S)...");
  cmdMapLoading.Caption("로딩 이벤트(&L)...");
  cmdTA.Caption("전멸 이벤트(&K)...");
  AddButton(kit, this, cmdStartPos, {120, 2580, 2000, 390});
  AddTextBox(kit, this, txtStartPos, {2220, 2610, 2000, 330});
  AddButton(kit, this, cmdMapLoading, {120, 3060, 2000, 390});
  AddButton(kit, this, cmdTA, {2220, 3060, 2000, 390});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {3900, 4140, 1300, 420});
  AddButton(kit, this, cmdCancel, {5300, 4140, 1300, 420});
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdStartPos.Click = [&ctx] { ctx.Calls.Command(ctx, "frmMapAttribute.cmdStartPos_Click"); };
  cmdMapLoading.Click = [&ctx] { ctx.Calls.Command(ctx, "frmMapAttribute.cmdMapLoading_Click"); };
  cmdTA.Click = [&ctx] { ctx.Calls.Command(ctx, "frmMapAttribute.cmdTA_Click"); };
}

void frmMapAttribute::cmdAccept_Click() {
  EditorState& s = ctx_.State;
  s.StartPosition.X = TagNumber(cmdStartPos.Tag);
  s.StartPosition.Y = TagNumber(txtStartPos.Tag);
  s.MapEventHeader.MapLoadingEvent = cmdMapLoading.Tag;
  s.MapEventHeader.AllKilledEvent = cmdTA.Tag;
  Tag = "1";
  Hide();
}

void frmMapAttribute::cmdCancel_Click() {
  Tag = "2";
  Hide();
}

}  // namespace velna::editor
