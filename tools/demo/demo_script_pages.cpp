/*
 * Holds a table of script commands and functions and writes one help page from each row, plus the
 * editor's shortcut texts. WriteDemoScriptPages walks DemoScriptPages, has ScriptPageLines turn
 * each row into lines, and puts them in the helps folder under the row's file name. The wording is
 * generic: it depends only on the word, the category and the function flag, so adding a row is
 * enough to add a page.
 */
#include "tools/demo/demo_script_pages.h"

namespace velna::demo {

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. Commands come first, with $$ categories and function false, then functions with **
// and true. Mark and flag have to agree: the mark reaches the page through its category line,
// while the flag alone picks the syntax, the description and the example.
const std::vector<ScriptPage>& DemoScriptPages() {
  // The file name is given apart from the word because no single rule derives it: TRACECHAR is in
  // trcechar.txt, the ' command in desc.txt, and ALLOWKEY.txt keeps its capitals.
  static const std::vector<ScriptPage> pages = {
    {"desc.txt", "'", "$$Sys 설명 줄", false},
    {"fadeto.txt", "FADETO", "$$Scr 화면을 서서히 바꾸기", false},
    {"charani.txt", "CHARANI", "$$Char 캐릭터 움직임", false},
    {"shotskll.txt", "SHOTSKILL", "$$Char 스킬 쏘기", false},
    {"pause.txt", "PAUSE", "$$Sys 멈추기", false},
    {"resume.txt", "RESUME", "$$Sys 다시 움직이기", false},
    {"sleep.txt", "SLEEP", "$$Sys 기다리기", false},
    {"descript.txt", "DESCRIPT", "$$Prt 설명 글", false},
    {"convmsg.txt", "CONVMSG", "$$Prt 대화 글", false},
    {"loclbl.txt", "LOCATIONLABEL", "$$Prt 장소 이름", false},
    {"vs.txt", "VISUALSCENE", "$$Scr 그림 장면", false},
    {"if.txt", "IF", "$$Sys 조건", false},
    {"putcnt.txt", "PUTCNT", "$$Cnt 함수 값을 카운터에", false},
    {"walkstep.txt", "WALKSTEP", "$$Char 걷기", false},
    {"gothere.txt", "GOTHERE", "$$Char 자리 옮기기", false},
    {"viewthr.txt", "VIEWTHERE", "$$Scr 화면 옮기기", false},
    {"notice.txt", "NOTICE", "$$Prt 알림 글", false},
    {"exitevt.txt", "EXITEVENT", "$$Sys 이벤트 끝내기", false},
    {"linkto.txt", "LINKTO", "$$Sys 다른 이벤트로", false},
    {"setcnt.txt", "SETCNT", "$$Cnt 카운터 값 넣기", false},
    {"cntops.txt", "CNTOPS", "$$Cnt 카운터 셈", false},
    {"movetype.txt", "MOVETYPE", "$$Char 움직임 방식", false},
    {"skiprate.txt", "SKIPRATE", "$$Scr 그리기 건너뛰기", false},
    {"select.txt", "SELECTION", "$$Prt 고르기", false},
    {"visible.txt", "VISIBLE", "$$Char 보이기와 숨기기", false},
    {"position.txt", "POSITION", "$$Char 자리", false},
    {"trcechar.txt", "TRACECHAR", "$$Scr 캐릭터 따라가기", false},
    {"charimg.txt", "CHARIMAGE", "$$Char 캐릭터 그림", false},
    {"additem.txt", "ADDITEM", "$$Item 아이템 주기", false},
    {"useitem.txt", "USEITEM", "$$Item 아이템 쓰기", false},
    {"addmon.txt", "ADDMONEY", "$$Item 돈 주기", false},
    {"submon.txt", "SUBTRACTMONEY", "$$Item 돈 빼기", false},
    {"store.txt", "STORE", "$$Ste 상점", false},
    {"sellstre.txt", "SELLSTORE", "$$Ste 파는 상점", false},
    {"movemap.txt", "MOVEMAP", "$$Sys 맵 옮기기", false},
    {"menu.txt", "MENU", "$$Sys 메뉴", false},
    {"scrcomp.txt", "SCREENCOMPONENT", "$$Scr 화면 구성", false},
    {"inn.txt", "INN", "$$Ste 여관", false},
    {"hostile.txt", "SETHOSTILE", "$$Char 적대", false},
    {"scrollto.txt", "SCROLLTO", "$$Scr 화면 밀기", false},
    {"waitsync.txt", "WAITSYNC", "$$Sys 함께 기다리기", false},
    {"focus.txt", "FOCUS", "$$Scr 화면 중심", false},
    {"playfx.txt", "PLAYFX", "$$Snd 효과음", false},
    {"playmidi.txt", "PLAYMIDI", "$$Snd 미디 음악", false},
    {"volume.txt", "VOLUME", "$$Snd 소리 크기", false},
    {"killhim.txt", "KILLHIM", "$$Char 캐릭터 없애기", false},
    {"addskill.txt", "ADDSKILL", "$$Param 스킬 주기", false},
    {"waitkey.txt", "WAITKEY", "$$Sys 글쇠 기다리기", false},
    {"name.txt", "NAME", "$$Param 이름", false},
    {"namedlg.txt", "NAMEDIALOG", "$$Param 이름 묻기", false},
    {"setclass.txt", "SETCLASS", "$$Param 직업", false},
    {"rmasking.txt", "RADIUSMASKING", "$$Scr 둥근 가리개", false},
    {"rnd.txt", "RND", "$$Cnt 무작위 값", false},
    {"remitem.txt", "REMOVEITEM", "$$Item 아이템 빼기", false},
    {"fieldbk.txt", "FIELDBACK", "$$Scr 배경", false},
    {"savestat.txt", "SAVESTAT", "$$Param 능력치 저장", false},
    {"loadstat.txt", "LOADSTAT", "$$Param 능력치 읽기", false},
    {"rebirth.txt", "REBIRTH", "$$Param 되살리기", false},
    {"weather.txt", "WEATHERFX", "$$Scr 날씨", false},
    {"timer.txt", "TIMER", "$$Sys 타이머", false},
    {"cancel.txt", "CANCEL", "$$Sys 취소", false},
    {"setstat.txt", "SETSTAT", "$$Param 능력치 바꾸기", false},
    {"damage.txt", "DAMAGE", "$$Param 피해", false},
    {"playmp3.txt", "PLAYMP3", "$$Snd MP3 음악", false},
    {"lstrengh.txt", "LSTRENGH", "$$Param 힘", false},
    {"window.txt", "WINDOW", "$$Scr 창", false},
    {"freeze.txt", "FREEZE", "$$Char 얼리기", false},
    {"lineani.txt", "LINEANI", "$$Char 줄 움직임", false},
    {"wstepex.txt", "WALKSTEPEX", "$$Char 걷기 (자세히)", false},
    {"ALLOWKEY.txt", "ALLOWKEY", "$$Sys 글쇠 허용", false},
    {";.txt", ";", "$$Sys 이름표", false},
    {"goto.txt", "GOTO", "$$Sys 이름표로 가기", false},
    {"savegame.txt", "SAVEGAME", "$$Sys 게임 저장", false},
    {"loadgame.txt", "LOADGAME", "$$Sys 게임 읽기", false},
    {"allowmen.txt", "ALLOWMENU", "$$Sys 메뉴 허용", false},
    {"end.txt", "END", "$$Sys 게임 끝내기", false},
    {"emouse.txt", "ENABLEMOUSE", "$$Sys 마우스 쓰기", false},
    {"geta.txt", "GETA", "**Char GETA 값", true},
    {"getcnt.txt", "GETCNT", "**Cnt GETCNT 값", true},
    {"posname.txt", "POSNAME", "**Char POSNAME 값", true},
    {"getchrx.txt", "GETCHARX", "**Char GETCHARX 값", true},
    {"getchry.txt", "GETCHARY", "**Char GETCHARY 값", true},
    {"exstitem.txt", "EXISTITEM", "**Item EXISTITEM 값", true},
    {"getmon.txt", "GETMONEY", "**Item GETMONEY 값", true},
    {"gethos.txt", "GETHOSTILE", "**Char GETHOSTILE 값", true},
    {"armor.txt", "ARMOR", "**Item ARMOR 값", true},
    {"getname.txt", "GETNAME", "**Param GETNAME 값", true},
    {"getclass.txt", "GETCLASS", "**Param GETCLASS 값", true},
    {"inputdlg.txt", "INPUTDIALOG", "**Sys INPUTDIALOG 값", true},
    {"lv.txt", "LV", "**Param LV 값", true},
    {"getsight.txt", "GETSIGHTMODE", "**Sys GETSIGHTMODE 값", true},
    {"getskill.txt", "GETSKILL", "**Param GETSKILL 값", true},
    {"map.txt", "MAP", "**Sys MAP 값", true},
    {"!.txt", "!", "**Sys ! 값", true},
    {"direction.txt", "DIRECTION", "**Char DIRECTION 값", true},
    {"getstat.txt", "GETSTAT", "**Param GETSTAT 값", true},
    {"keystrke.txt", "KEYSTROKE", "**Sys KEYSTROKE 값", true},
    {"rdirect.txt", "RDIRECT", "**Char RDIRECT 값", true},
    {"tick.txt", "TICK", "**Sys TICK 값", true},
    {"rndex.txt", "RNDEX", "**Cnt RNDEX 값", true},
    {"specimg.txt", "SPECIMG", "**Char SPECIMG 값", true},
    {"index.txt", "INDEX", "**Sys INDEX 값", true},  };
  return pages;
}

std::vector<std::string> ScriptPageLines(const ScriptPage& page) {
  // Held as a std::string so that the == tests below compare characters; on the const char* itself
  // they would compare addresses.
  const std::string word = page.word;
  const std::string category = page.category;
  // Drops everything up to the first blank and keeps later ones: "$$Sys 설명 줄" gives "설명 줄". A
  // category without a blank would be shown whole, since npos + 1 wraps round to 0.
  const std::string shown = category.substr(category.find(' ') + 1);
  std::string syntax;
  // The flag is tested first, so a function never reaches the word tests: ! becomes "#!(인수,...)".
  // The three words tested after it are commands that do not take the usual form of a word
  // followed by arguments with commas.
  if (page.function) {
    syntax = "#" + word + "(인수,...)";
  } else if (word == "'") {
    syntax = "' 설명 글";
  } else if (word == ";") {
    syntax = "; 이름표";
  } else if (word == "IF") {
    syntax = "IF 함수(인수) 비교 값 THEN";
  } else {
    syntax = word + " 인수, ...";
  }
  // After the four lines the header describes come an empty one and an example. A function's
  // example puts it in a condition without the #, as in "IF GETCNT(1) = 1 THEN"; a command's
  // example repeats its syntax line.
  return {"", syntax, shown + " : " + (page.function ? "조건 줄에서 값을 돌려 줍니다." : "스크립트 명령입니다."), category,
          "", "예) " + (page.function ? "IF " + word + "(1) = 1 THEN" : syntax)};
}

void WriteDemoScriptPages(FolderWriter& out) {
  for (const ScriptPage& page : DemoScriptPages()) out.PutText(std::string("helps\\") + page.file, ScriptPageLines(page));
  // Twelve texts, one for each key from F1 to F12, so adding or removing one breaks the match.
  // "GOTO " and "; " keep their trailing blank and stop where the label's name goes.
  out.PutText("shortcut.dat",
           {"CONVMSG 1, \"[이름] // 대사\"", "NOTICE \"\", 3", "SETCNT L1, 1", "IF GETCNT(L1) = 1 THEN", "ELSE", "ENDIF", "EXITEVENT",
            "PLAYFX basic.wav", "FADETO 0, 0, 0", "SLEEP 10", "GOTO ", "; "});
}

}  // namespace velna::demo
