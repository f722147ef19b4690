/*
 * Supplies built-in texts for captions that were left empty. The defaults sit in a sparse table
 * sorted by index; DefaultSysCaption searches it, and FillEmptySysCaptions asks it for the
 * captions that have no text. An empty result means there is no default, so such a caption simply
 * stays empty.
 */
#include "gamedata/settings/system_captions.h"

#include <algorithm>
#include <utility>

namespace velna {
namespace {

// Sorted by index. Many are the tail of a sentence whose head is an item or skill name.
constexpr std::pair<uint8_t, std::string_view> kDefaults[] = {
    {1, "인벤토리입니다. // Enter, Space, Esc, V"},
    {2, "구입할 아이템을 선택해 주십시오."},
    {3, "판매할 아이템을 선택해 주십시오."},
    {4, "은"},
    {5, "●"},
    {6, "Fire"},
    {7, "Ice"},
    {8, "Lightning"},
    {11, "Vital"},
    {12, "Mana"},
    {13, "Offense"},
    {14, "Defense"},
    {15, "L.Radius"},
    {16, "ZERO"},
    {17, "MAX"},
    {22, "을(를) 끼웠습니다."},
    {23, "을(를) 뺐습니다."},
    {24, "을(를) 입었습니다."},
    {25, "을(를) 벗었습니다."},
    {26, "을(를) 장착 합니다."},
    {27, "을(를) 장착 해제 합니다."},
    {28, "을(를) 걸었습니다"},
    {29, "을(를) 풀었습니다"},
    {30, "을(를) 묶었습니다"},
    {31, "을(를) 풀었습니다"},
    {33, "레벨이 모자랍니다"},
    {35, "장착 중"},
    {36, "사용 중이어서 버릴 수 없습니다"},
    {43, "을(를) 사용했습니다."},
    {45, "을(를) 단축키로// 설정했습니다."},
    {50, "스킬이 하나도 없습니다"},
    {51, "의 사용을 준비시켰습니다"},
    {52, "스킬이 선택되지 않았습니다"},
    {54, "지금 스킬을 사용할 수 없습니다."},
    {55, "무기가 장비되지 않았습니다."},
    {57, "레벨이 되었습니다"},
    {58, "스탯 보너스를 할당해 주십시오"},
    {59, "마나가 모자랍니다"},
    {62, "새 게임을 시작한다."},
    {63, "취소한다."},
    {64, "새게임을 시작하겠습니다. 좋습니까?"},
    {65, "끝낸다"},
    {66, "끝내지 않는다"},
    {67, "게임을 끝내시겠습니까?"},
    {68, "이 아이템은 버릴 수 없습니다."},
    {69, "완전히 버리시려면 // 다시 Delete 키를 누르십시오"},
    {70, "을/를 버렸습니다."},
    {72, "포션 아이템들이 없습니다."},
    {73, "장비 아이템들이 없습니다."},
    {76, "이 무기로 이 스킬을 사용할 수 없습니다"},
    {77, "무기가 잘못되었습니다"},
    {79, "아이템을 전부 버렸습니다."},
    {81, "구입한다"},
    {82, "구입하지 않는다"},
    {83, "을/를 구입하시겠습니까?"},
    {84, "돈이 모자랍니다."},
    {85, "을/를 샀습니다."},
    {86, "은/는 팔 수 없습니다"},
    {87, "팔아 버린다"},
    {88, "팔지 않는다"},
    {89, "에 팔 수 있습니다."},
    {90, "을/를 팔았습니다."},
    {91, "이제 팔 수 있는 아이템이 하나도 없습니다."},
    {92, "현재 소지금 -"},
    {93, "비었음"},
    {94, "현재 게임을 저장할 곳을 선택해 주십시오."},
    {95, "어떤 게임을 부르겠습니까?"},
    {98, "말하기: "},
    {110, "새 플레이어가 참가했습니다. 잠시 기다려 주십시오..."},
    {111, "전송이 끝났습니다."},
    {115, "어떤 사용자가 접속하려 했으나 인원 초과로 인해 실패했습니다"},
    {116, "참가가 취소되었습니다. 게임을 재개합니다."},
    {120, "접속하신것을 환영합니다. 게임을 읽고 있는 중입니다..."},
    {121, "접속이 끊어지셨습니다. 안녕히 가십시오."},
    {125, "마스터에 의해 강제 퇴장 되었습니다"},
};

}  // namespace

// The views point at string literals and stay valid for the whole run of the program.
std::string_view DefaultSysCaption(uint8_t Index) {
  // Binary search for the first entry not below Index. It relies on ascending indices in
  // kDefaults: an entry added out of order may not be found, or may hide others. Index 12 lands on
  // its own entry, while 9 lands on 11, the next one present.
  auto it = std::lower_bound(std::begin(kDefaults), std::end(kDefaults), Index,
                             [](const auto& entry, uint8_t i) { return entry.first < i; });
  // The end test must come first: indices 126 to 255 lie behind the last entry, 125, and leave no
  // entry to look at. The second test rejects gaps such as 9.
  if (it == std::end(kDefaults) || it->first != Index) return {};
  return it->second;
}

void FillEmptySysCaptions(SystemCaptionTable& SystemCaptions) {
  for (size_t i = 0; i < SystemCaptions.size(); ++i) {
    // The table has 256 entries, so the cast loses nothing; in a larger one, index 256 would wrap
    // to 0 and take the wrong default. Only truly empty captions are replaced, so a caption of a
    // single space survives, and a second call changes nothing.
    if (SystemCaptions[i].empty()) SystemCaptions[i] = DefaultSysCaption(static_cast<uint8_t>(i));
  }
}

}  // namespace velna
