// The Windows side of the temporary folder, private files and tool runs.
#ifdef _WIN32

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "platform/failure.hpp"
#include "platform/system_windows.hpp"
#include "platform/temp.hpp"
#include "platform/tool.hpp"

namespace jwtmint::platform {
namespace {

namespace fs = std::filesystem;

Text PathText(const fs::path& path) { return windows::FromWide(path.wstring()); }

// Whom the access list of a file or folder lets in: the identities of its
// entries in the system's text form, the current user's written as "ME".
// (The emulator grants the system as well, whatever the list asked for.)
std::vector<std::string> AllowedIdentities(const fs::path& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // On success the call allocates the descriptor, which LocalFree has to release. On failure there
  // is nothing to free, and the marker text matches no expected list.
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {"unreadable"};
  }
  wchar_t* text = nullptr;
  ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
  // The text stays null when the conversion fails, and the result is then one empty string.
  const std::string list = text != nullptr ? ToUtf8(windows::FromWide(text, ::wcslen(text))) : "";
  ::LocalFree(text);
  ::LocalFree(descriptor);
  if (list.find('(') == std::string::npos) return {list};  // no entries, or no list at all
  std::vector<std::string> identities;
  // An entry is a run of fields in parentheses with the identity last. From "(A;;FA;;;S-1-5-21-7)"
  // the code takes what follows the last semicolon and, if that is the user's tag, returns "A;ME".
  for (std::size_t open = list.find('('); open != std::string::npos;
       open = list.find('(', open + 1)) {
    const std::size_t close = list.find(')', open);
    const std::string entry = list.substr(open + 1, close - open - 1);
    std::string identity = entry.substr(entry.rfind(';') + 1);
    if (identity == ToUtf8(UserTag())) identity = "ME";
    // The first two characters keep the kind of entry, so a denying "D;ME" is not taken for an
    // allowing "A;ME".
    if (identity != "SY") identities.push_back(entry.substr(0, 2) + identity);
  }
  return identities;
}

// A fresh folder, and TMP and TEMP pointing into it, for one test.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  // The old values and the system's temporary folder are read before the variables change, because
  // the folder is looked up through those same variables. The process id keeps parallel runs
  // apart.
  void SetUp() override {
    old_tmp_ = GetVariable(u"TMP");
    old_temp_ = GetVariable(u"TEMP");
    root_ = fs::temp_directory_path() /
            (L"jwtmint-temp-" + std::to_wstring(::GetCurrentProcessId()) + L"-\u00e9 x");
    fs::create_directories(root_);
    SetVariable(u"TMP", PathText(root_) + u"\\");
    SetVariable(u"TEMP", PathText(root_));
  }
  void TearDown() override {
    SetVariable(u"TMP", old_tmp_.value_or(Text()));
    SetVariable(u"TEMP", old_temp_.value_or(Text()));
    // With an error code the removal does not throw, so a file that is still held open does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Binary mode keeps "\r\n" as two bytes, which comparing with the written bytes needs. A file
  // that cannot be opened reads as an empty string.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path root_;
  std::optional<Text> old_tmp_;
  std::optional<Text> old_temp_;
};

TEST_F(TemporaryFolderTest, FollowsTheEnvironmentWithoutATrailingSeparator) {
  EXPECT_EQ(TemporaryFolder(), PathText(root_));
  EXPECT_EQ(JoinPath(u"C:\\t", u"x"), u"C:\\t\\x");
  EXPECT_EQ(JoinPath(u"C:\\", u"x"), u"C:\\x");
  const Text tag = UserTag();
  EXPECT_FALSE(tag.empty());
  EXPECT_EQ(tag.find_first_of(u"\\/:*?\"<>|"), Text::npos) << ToUtf8(tag);
}

TEST_F(TemporaryFolderTest, PrivateFolderIsCreatedOrAcceptedAndOtherThingsRefused) {
  const Text folder = JoinPath(TemporaryFolder(), u"private");
  EXPECT_FALSE(PathExists(folder));
  CreatePrivateFolder(folder);
  EXPECT_TRUE(PathExists(folder));
  EXPECT_TRUE(fs::is_directory(root_ / L"private"));
  // Equality with a list of one element also rules out entries inherited from the parent folder.
  EXPECT_EQ(AllowedIdentities(root_ / L"private"), std::vector<std::string>{"A;ME"});
  EXPECT_NO_THROW(CreatePrivateFolder(folder)) << "an existing folder of the user's own";

  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next call.
  std::ofstream(root_ / L"file") << "x";
  try {
    CreatePrivateFolder(JoinPath(TemporaryFolder(), u"file"));
    ADD_FAILURE() << "a file was accepted";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.Message(), u"Cannot use the folder '" + JoinPath(TemporaryFolder(), u"file") +
                                     u"': it is not a folder.");
  }
  const Text orphan = JoinPath(TemporaryFolder(), u"no\\such");
  try {
    CreatePrivateFolder(orphan);
    ADD_FAILURE() << "a folder without its parent was made";
  } catch (const IoFailure& failure) {
    // Parents are not created along the way: "no" is missing, so the system reports a path that
    // was not found.
    EXPECT_EQ(failure.Message(), u"Cannot create the folder '" + orphan + u"': " +
                                     windows::SystemMessage(ERROR_PATH_NOT_FOUND));
  }
}

TEST_F(TemporaryFolderTest, NewPrivateFilesAreWrittenWholeAndNeverReplaced) {
  const Text folder = JoinPath(TemporaryFolder(), u"private");
  CreatePrivateFolder(folder);
  // The 100,014 bytes include a line break that a text-mode write would alter, and their length
  // exposes a write that stops early.
  const std::string bytes = "exit code: 0\r\n" + std::string(100000, 'o');
  EXPECT_TRUE(WriteNewPrivateFile(folder, u"marker-\u20ac", bytes));
  EXPECT_EQ(Read(root_ / L"private" / L"marker-\u20ac"), bytes);
  EXPECT_EQ(AllowedIdentities(root_ / L"private" / L"marker-\u20ac"),
            std::vector<std::string>{"A;ME"});
  EXPECT_FALSE(WriteNewPrivateFile(folder, u"marker-\u20ac", "other"));
  EXPECT_EQ(Read(root_ / L"private" / L"marker-\u20ac"), bytes);
  // These names would lead out of the folder, into a subfolder, to a stream of another file or to
  // a folder itself. Each is refused through the return value, not by an exception.
  for (const Text name : {u"..\\escape", u"a/b", u"x:stream", u".", u"..", u""}) {
    EXPECT_FALSE(WriteNewPrivateFile(folder, name, "x")) << ToUtf8(name);
  }
  EXPECT_FALSE(fs::exists(root_ / L"escape"));
  EXPECT_FALSE(WriteNewPrivateFile(JoinPath(folder, u"missing"), u"m", "x"));
}

TEST(WindowsTool, ArgumentsArriveUnchangedAndOutputAndExitCodeAreCollected) {
  // Windows hands a program one command line, so the quoting must survive being split again. The
  // last argument needs quotes for its blank, and its final backslash must then be doubled or it
  // would escape the closing quote.
  const std::vector<Text> arguments = {u"plain", u"two words", u"",
                                       u"a\"b",  u"c\\",       u"d\\\\\"e\\",
                                       u"\t",    u"caf\u00e9", u"C:\\Program Files\\x\\"};
  const ToolRun run = RunTool(FromUtf8(JWTMINT_ECHO_ARGS), arguments);
  ASSERT_TRUE(run.started) << ToUtf8(run.failure);
  std::string expected;
  for (const Text& argument : arguments) expected += ToUtf8(argument) + "|\n";
  EXPECT_EQ(run.output, expected + "done\n");
  EXPECT_EQ(run.exit_code, static_cast<int>(arguments.size()));
}

TEST(WindowsTool, NamesAreLookedUpOnPathAlone) {
  // Named in full (with its drive): PATH entries without one are skipped.
  const fs::path helper = fs::absolute(fs::path(FromUtf8(JWTMINT_ECHO_ARGS)));
  const std::optional<Text> old_path = GetVariable(u"PATH");
  SetVariable(u"PATH", u"C:\\no\\such;\"" + PathText(helper.parent_path()) + u"\";");
  const ToolRun found = RunTool(u"echo_args", {u"x"});
  EXPECT_TRUE(found.started) << ToUtf8(found.failure);
  EXPECT_EQ(found.output, "x|\ndone\n");

  const ToolRun missing = RunTool(u"completion-register-missing", {});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.failure, u"Cannot start 'completion-register-missing': " +
                                 windows::SystemMessage(ERROR_FILE_NOT_FOUND));

  // The working directory is not searched, not even through an empty or a
  // relative entry.
  const fs::path folder = helper.parent_path();
  const Text below = PathText(folder.filename());
  struct Case {
    Text path;
    fs::path cwd;
  };
  const Case cases[] = {
      {u"C:\\no\\such", folder},
      {u";", folder},
      {u".", folder},
      {below, folder.parent_path()},
      {u".\\" + below, folder.parent_path()},
      {PathText(folder).substr(2), folder},  // the current drive's root
  };
  const fs::path previous = fs::current_path();
  for (const auto& c : cases) {
    SetVariable(u"PATH", c.path);
    fs::current_path(c.cwd);
    const ToolRun in_working_directory = RunTool(u"echo_args", {});
    fs::current_path(previous);
    EXPECT_FALSE(in_working_directory.started) << ToUtf8(c.path);
  }
  SetVariable(u"PATH", old_path.value_or(Text()));
}

}  // namespace
}  // namespace jwtmint::platform

#endif  // _WIN32
