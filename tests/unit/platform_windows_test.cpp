// The Windows side of files, environment and system messages.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/system_windows.hpp"

namespace jwtmint::platform {
namespace {

namespace fs = std::filesystem;

// Owns a scratch folder for one test and removes it with its content at the end of the scope, also
// when an ASSERT leaves the test early.
class Folder {
 public:
  Folder() {
    wchar_t base[MAX_PATH + 1];
    // The returned length leaves out the terminator, so it cuts the buffer down to the path
    // itself. The process id in the name keeps test runs going on at once apart, and the é takes
    // the paths beyond ASCII.
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
    path_ = fs::path(std::wstring(base, n)) /
            (L"jwtmint-unit-" + std::to_wstring(::GetCurrentProcessId()) + L"-\u00e9");
    fs::create_directories(path_);
  }
  ~Folder() {
    // This overload reports an error instead of throwing, which a destructor must not do; a folder
    // that cannot be removed stays behind.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  Text Write(const std::wstring& name, const std::string& bytes) const {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return windows::FromWide((path_ / name).wstring());
  }

 private:
  fs::path path_;
};

TEST(WindowsFiles, ReadsWholeFilesByWidePathsAndTellsTheSameFileApart) {
  Folder folder;
  // The length of 10 keeps the bytes from the zero onwards. The content is 100,010 bytes in all
  // and must come back with its CR LF untouched.
  const std::string bytes = std::string("--key\r\n\0x\xff", 10) + std::string(100000, 'k');
  const Text path = folder.Write(L"r\u20ac\U0001F600.rsp", bytes);
  const FileContents contents = ReadWholeFile(path);
  ASSERT_EQ(contents.status, ReadStatus::Ok) << ToUtf8(contents.message);
  EXPECT_EQ(contents.bytes, bytes);

  // The same path with forward slashes: the identity has to depend on the file, not on how its
  // path is written.
  Text other_spelling = path;
  for (auto& c : other_spelling) {
    if (c == u'\\') c = u'/';
  }
  EXPECT_EQ(ReadWholeFile(other_spelling).identity, contents.identity);
  const Text second = folder.Write(L"second", "x");
  EXPECT_NE(ReadWholeFile(second).identity, contents.identity);
  EXPECT_EQ(ReadWholeFile(folder.Write(L"empty", "")).bytes, "");
}

TEST(WindowsFiles, MissingFilesAndFoldersAreNotFoundOtherFailuresCarryTheMessage) {
  Folder folder;
  const Text base = windows::FromWide(folder.path().wstring());
  for (const Text& missing : {base + u"\\nothing.rsp", base + u"\\no\\such\\file", Text()}) {
    const FileContents contents = ReadWholeFile(missing);
    EXPECT_EQ(contents.status, ReadStatus::NotFound) << ToUtf8(missing);
  }
  // The folder exists but cannot be read as a file, so the result is Failed with a message and not
  // NotFound.
  const FileContents folder_itself = ReadWholeFile(base);
  EXPECT_EQ(folder_itself.status, ReadStatus::Failed);
  EXPECT_FALSE(folder_itself.message.empty());
  EXPECT_FALSE(IsWhiteSpace(folder_itself.message.back()));
}

TEST(WindowsEnvironment, SetsReadsAndRemovesVariables) {
  const Text name = u"JWTMINT_UNIT_\u00e9";
  EXPECT_EQ(GetVariable(name), std::nullopt);
  SetVariable(name, u"v\u20ac\U0001F600=1");
  EXPECT_EQ(GetVariable(name), Text(u"v\u20ac\U0001F600=1"));
  SetVariable(name, Text(300, u'x'));
  EXPECT_EQ(GetVariable(name), Text(300, u'x'));
  // Setting an empty value removes the variable, so it reads as absent and not as empty text.
  SetVariable(name, u"");
  EXPECT_EQ(GetVariable(name), std::nullopt);
  SetVariable(u"A=B", u"x");  // refused, like an unknown name
  EXPECT_EQ(GetVariable(u"A"), std::nullopt);
}

TEST(WindowsSystemMessage, IsTheSystemTextWithoutItsLineEnd) {
  const Text message = windows::SystemMessage(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(message.empty());
  EXPECT_FALSE(IsWhiteSpace(message.back()));
  EXPECT_EQ(message.find(u'\n'), Text::npos);
}

}  // namespace
}  // namespace jwtmint::platform

#endif  // _WIN32
