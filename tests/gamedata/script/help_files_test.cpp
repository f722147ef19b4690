/*
 * Checks which help page belongs to a script word and how that page is found on disk. Commands and
 * functions have separate look-ups, each giving an empty name for a word it does not know.
 */
#include "gamedata/script/help_files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace velna::script {
namespace {

TEST(HelpFiles, CommandPages) {
  // Case is ignored but blanks are not, unlike in CheckCommandParams. Several words may share a
  // page, and a page's name can differ from its word, so it cannot be derived from it.
  const std::pair<std::string, std::string> cases[] = {
      {"FADETO", "fadeto.txt"},   {"fadeto", "fadeto.txt"},    {"FaDeTo", "fadeto.txt"},
      {" FADETO", ""},            {"FADETO ", ""},             {"'", "desc.txt"},
      {"IF", "if.txt"},           {"elseif", "if.txt"},        {"ELSE", "if.txt"},
      {"ENDIF", "if.txt"},        {"PUTCNT", "putcnt.txt"},    {"RESUME", "resume.txt"},
      {"SHOTSKILL", "shotskll.txt"}, {"allowkey", "ALLOWKEY.txt"}, {";", ";.txt"},
      {"ENABLEMOUSE", "emouse.txt"}, {"GETCNT", ""},           {"SETTILE", ""},
      {"", ""},
  };
  for (const auto& [word, page] : cases) EXPECT_EQ(CommandHelpFile(word), page) << word;
}

TEST(HelpFiles, FunctionPages) {
  const std::pair<std::string, std::string> cases[] = {
      {"GETCNT", "getcnt.txt"}, {"getcnt", "getcnt.txt"},       {"!", "!.txt"},
      {"DIRECTION", "direction.txt"}, {"EXISTITEM", "exstitem.txt"}, {"FADETO", ""},
      {" GETCNT", ""},          {"INDEX", "index.txt"},
  };
  for (const auto& [word, page] : cases) EXPECT_EQ(FunctionHelpFile(word), page) << word;
}

TEST(HelpFiles, PagesAreFoundWithoutRegardToCase) {
  testsupport::TempDir dir;
  dir.Write("Helps/allowkey.TXT", "ALLOWKEY");
  dir.Write("Helps/;.txt", "label");
  fs::GameFolder editor(dir.Path());
  // The page name is "ALLOWKEY.txt", yet the path returned carries the spelling found on disk.
  EXPECT_EQ(HelpPagePath(editor, CommandHelpFile("ALLOWKEY")), dir / "Helps/allowkey.TXT");
  EXPECT_EQ(HelpPagePath(editor, CommandHelpFile(";")), dir / "Helps/;.txt");
  // FADETO has a page name but no file here, whereas NOSUCH is no command at all; both must give
  // no path.
  EXPECT_FALSE(HelpPagePath(editor, CommandHelpFile("FADETO")));
  EXPECT_FALSE(HelpPagePath(editor, CommandHelpFile("NOSUCH")));
}

}  // namespace
}  // namespace velna::script
