#pragma once

namespace velna::demo {

class FolderWriter;

// datas\pond.ara: a small pond with a bench, a fisher and a location, for the map editor's
// "영역 파일 부르기".
void WriteDemoAreaFile(FolderWriter& out);

}  // namespace velna::demo
