#include "platform/path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cli/command.hpp"

namespace jwtmint {
namespace {

// A path with every "\" written as "|", so that the table stays readable.
Text Path(const std::string& spelled) {
  Text path = FromUtf8(spelled);
  for (char16_t& c : path) {
    if (c == u'|') c = u'\\';
  }
  return path;
}

TEST(WindowsPath, TheFileNameIsNeverPartOfTheRoot) {
  struct Case {
    std::string path;  // "|" stands for "\"
    std::size_t root;
    std::string file_name;  // never inside the root
    std::string head_part;  // what the head argument's rule takes
  };
  const Case cases[] = {
      {"", 0, "", ""},
      {"jwtmint", 0, "jwtmint", "jwtmint"},
      {"./x:y", 0, "x:y", "x:y"},
      {"1:x", 0, "1:x", "1:x"},
      // Drives.
      {"C:", 2, "", ""},
      {"C:x.exe", 2, "x.exe", "x.exe"},
      {"x:y", 2, "y", "y"},
      {"C:|", 3, "", ""},
      {"C:|t|x.exe", 3, "x.exe", "x.exe"},
      {"c:/t/x", 3, "x", "x"},
      // The current drive's root.
      {"|x", 1, "x", "x"},
      {"/usr/bin/jwtmint", 1, "jwtmint", "jwtmint"},
      // Shares, with either separator.
      {"||", 2, "", ""},
      {"||server", 8, "", "server"},
      {"||server|", 9, "", ""},
      {"||server|share", 14, "", "share"},
      {"||server|share|", 14, "", ""},
      {"||server|share|x.exe", 14, "x.exe", "x.exe"},
      {"//server/share", 14, "", "share"},
      {"/|server/share|bin/jwtmint", 14, "jwtmint", "jwtmint"},
      // Devices: a drive, a device name, or a share.
      {"||?|", 4, "", ""},
      {"||?|C:", 6, "", "C:"},
      {"||?|C:|", 7, "", ""},
      {"||?|C:|t|x.exe", 7, "x.exe", "x.exe"},
      {"||.|pipe", 8, "", "pipe"},
      {"||.|pipe|x", 9, "x", "x"},
      {"//?/C:/x", 7, "x", "x"},
      {"||?|UNC", 7, "", "UNC"},
      {"||?|UNC|server", 14, "", "server"},
      {"||?|UNC|server|share", 20, "", "share"},
      {"||?|UNC|server|share|x.exe", 20, "x.exe", "x.exe"},
      // "UNC" is written in capitals; in other letters it is a device name.
      {"||?|unc|server|share", 8, "share", "share"},
  };
  for (const auto& c : cases) {
    const Text path = Path(c.path);
    EXPECT_EQ(platform::WindowsRootLength(path), c.root) << c.path;
    EXPECT_EQ(ToUtf8(platform::WindowsFileName(path)), c.file_name) << c.path;
    EXPECT_EQ(ToUtf8(cli::FileNamePart(path)), c.head_part) << c.path;
  }
}

TEST(WindowsPath, CommandNameComesFromTheFileNameOutsideTheRoot) {
  struct Case {
    std::string element0;
    std::string name;
  };
  const Case cases[] = {
      {"C:|tools|jwt mint.v2.exe", "jwtmint.v2"},
      {"||server|share|jwt.exe", "jwt"},
      {"||?|UNC|server|share|My Tool.exe", "MyTool"},
      {"||server|share", ""},
      {"||?|C:", ""},
      {"||.|pipe", ""},
      {"./x:y", "x:y"},
      {"x:y", "y"},
      {"/opt/.hidden", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(cli::CommandNameFromPath(Path(c.element0))), c.name) << c.element0;
  }
}

TEST(Path, FileNameWithoutExtension) {
  // Both platforms take the text after the last "/".
  EXPECT_EQ(platform::FileName(u"/usr/bin/my tool.v2"), u"my tool.v2");
  EXPECT_EQ(platform::FileName(u"jwtmint"), u"jwtmint");
  EXPECT_EQ(platform::WithoutExtension(u"my tool.v2"), u"my tool");
  EXPECT_EQ(platform::WithoutExtension(u"jwtmint.v1.exe"), u"jwtmint.v1");
  EXPECT_EQ(platform::WithoutExtension(u"jwtmint"), u"jwtmint");
  EXPECT_EQ(platform::WithoutExtension(u".x"), u"");
}

}  // namespace
}  // namespace jwtmint
