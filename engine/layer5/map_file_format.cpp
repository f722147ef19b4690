/*
 * Checks a map file's fixed header before a caller sizes anything from it, and ends the program
 * when a file is refused. The tests run in file order, from signature through fields and size
 * range to remaining length, and the first failure decides the result, so the output may be partly
 * filled by then.
 */
#include "engine/layer5/map_file_format.h"

#include <algorithm>

#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace velna {

LayerPartCheck ReadLayerPartHeader(records::RecordReader& r, LayerPartHeader& out) {
  // A short or missing file fails here too: fewer than 81 bytes never read as the signature.
  std::string signature = r.BareString(MapFileSignature.size());
  if (r.Damaged() || signature != MapFileSignature) return LayerPartCheck::NotAMap;

  std::string desc = r.Text(kMapDescriptionBytes);  // trailing blanks already gone
  // A description of blanks alone gives npos here; min turns that into its length, and substr
  // returns an empty string instead of throwing.
  out.Description = desc.substr(std::min(desc.size(), desc.find_first_not_of(' ')));
  out.FormatWord = r.Int16();
  out.Width = r.Int16();
  out.Height = r.Int16();
  if (r.Damaged()) return LayerPartCheck::Truncated;
  if (out.Width < 1 || out.Height < 1 || out.Width > kMaxMapSide || out.Height > kMaxMapSide)
    return LayerPartCheck::BadSize;
  // A 10 x 10 map needs 21 * 100 = 2100 more bytes at this point.
  if (r.Remaining() < LayerPartBytes(out.Width, out.Height) - kLayerPartHeaderBytes)
    return LayerPartCheck::Truncated;
  return LayerPartCheck::Ok;
}

void EndOnBadMapFile(Host& host, const fs::Path& path) {
  std::string text = "잘못된 파일입니다. 확인해 보십시오 : \r\n\r\n" + path.string() +
                     "\r\n\r\n이 파일이 없거나 올바른 Layer 5 맵 파일이 아닙니다.";
  ui::MessageBoxService* boxes = host.MessageBoxes;
  if (!boxes && host.DirectDraw) boxes = &host.DirectDraw->MessageBoxes();
  if (boxes) {
    boxes->ShowBeforeEnd(1, text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, "Kestrovane Games Layer 5 Game Engine");
  }
  throw sys::ProgramEnd(1, "not a map file: " + path.string());
}

}  // namespace velna
