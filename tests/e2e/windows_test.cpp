// Cases of the Windows program only: command names from Windows paths, the
// system's splitting of the command line, the ANSI code page of a process
// without a console, and tokens that verify elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "harness.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The path as the Windows program sees it: the emulator maps the root to Z:.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + fs::absolute(path).string();
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// A Windows helper built beside the program that starts it with a command
// line of the test's own making, element 0 included.
std::string SpawnPath() {
  if (const char* spawn = std::getenv("JWTMINT_SPAWN"); spawn && *spawn) return spawn;
  return (fs::path(ProgramPath()).parent_path() / "tests" / "spawn.exe").string();
}

Result RunWithCommandLine(const std::string& command_line, RunOptions options = {}) {
  options.program = SpawnPath();
  options.env["JWTMINT_SPAWN_PROGRAM"] = WindowsPath(ProgramPath());
  options.env["JWTMINT_SPAWN_COMMAND_LINE"] = command_line;
  return RunProgram({}, options);
}

// Any letter or a one-letter word is close enough to the one-letter names.
const std::vector<std::string> kShortNames = {"-s", "-k", "-h"};

// The claims of the token printed, as python3-jwt verifies and decodes them.
std::string VerifiedClaims(const Result& r, std::size_t key_size, const std::string& alg) {
  std::string token = r.out;
  if (token.ends_with(kEol)) token.resize(token.size() - kEol.size());
  return VerifyWithPyJwt(token, KeyBytes(key_size), alg);
}

class WindowsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TargetIsWindows()) GTEST_SKIP() << "the program under test is no Windows program";
  }
};

TEST_F(WindowsProgram, ACopyUnderAnotherNameIsNamedAfterItsFile) {
  TempDir dir;
  fs::create_directories(dir.path() + "/my.tools");
  const std::string copy = dir.path() + "/my.tools/jwt mint.v1.exe";
  fs::copy_file(ProgramPath(), copy);
  RunOptions by_unix_path;
  by_unix_path.program = copy;
  RunOptions by_drive_path;
  by_drive_path.program = WindowsPath(copy);
  for (const RunOptions& options : {by_unix_path, by_drive_path}) {
    ExpectRun(RunProgram({"-h"}, options), 0, HelpText("jwtmint.v1"), "");
  }
}

TEST_F(WindowsProgram, CommandNameComesFromElement0ByWindowsPathRules) {
  struct Case {
    std::string element0;
    std::string name;
  };
  const Case cases[] = {
      {R"("Z:\tmp\my.tools\jwt mint.v1.exe")", "jwtmint.v1"},
      {"Z:/tools/jwtmint.EXE", "jwtmint"},
      {"C:jwtmint.exe", "jwtmint"},
      {"jwtmint", "jwtmint"},
      {R"(\\server\share\jwt.mint.tool.exe)", "jwt.mint.tool"},
      {R"("C:\Program Files\Jwt Mint")", "JwtMint"},
      {"//server/share/bin/jwtmint", "jwtmint"},
      {R"(\\?\C:\tools\jwtmint.exe)", "jwtmint"},
      {R"(\\.\pipe\jwtmint)", "jwtmint"},
      {R"(\\?\UNC\server\share\jwt.exe)", "jwt"},
      {"./x:y", "x:y"},
  };
  for (const auto& c : cases) {
    ExpectRun(RunWithCommandLine(c.element0 + " -h"), 0, HelpText(c.name), "", c.element0);
  }
}

TEST_F(WindowsProgram, RefusedCommandNamesEndWithTheFatalReport) {
  struct Case {
    std::string element0;
    std::string message;
  };
  const std::string empty =
      "jwtmint::Failure: An alias cannot be null, empty, or consist entirely of whitespace.";
  const Case cases[] = {
      {"C:", empty},
      // A share or a device alone: no part of a root is a name.
      {R"(\\server\share)", empty},
      {R"(\\server)", empty},
      {"//server/share", empty},
      {R"(\\?\C:)", empty},
      {R"(\\.\pipe)", empty},
      {R"(\\?\UNC\server\share)", empty},
      {R"("C:\tools\  .exe")", empty},
      // A no-break space, written in the ANSI code page of a process without a console.
      {"C:\\tools\\jwt\xc2\xa0mint.exe",
       "jwtmint::ArgumentFailure: Alias cannot contain whitespace: \"jwt\xa0mint\" (Parameter "
       "'alias')"},
  };
  for (const auto& c : cases) {
    ExpectRun(RunWithCommandLine(c.element0 + " --sub a --key " + KeyText(64)), 70, "",
              "Unhandled Exception: " + c.message + kEol, c.element0);
  }
}

TEST_F(WindowsProgram, TheHeadIsDroppedWhenItsFileNamePartIsTheCommandName) {
  // Started as "./x:y", the command is "x:y"; the head "x:y" is taken as the
  // drive "x:" and the name "y".
  const std::string key = KeyText(64);
  ExpectRun(RunWithCommandLine("./x:y x:y -s a -k " + key), 1,
            Suggestions("x:y", kShortNames) + HelpText("x:y"), Report({Unrecognized("x:y")}));
  const Result dropped = RunWithCommandLine("./x:y C:x:y -s a -k " + key);
  EXPECT_EQ(dropped.status, 0) << Show(dropped);
  EXPECT_EQ(dropped.err, "") << Show(dropped);
  EXPECT_EQ(StringMember(Payload(dropped), "sub"), "a") << Show(dropped);
}

TEST_F(WindowsProgram, ArgumentsAreSplitByTheStandardRules) {
  // Backslashes escape only quotes; quotes group and are removed; tabs
  // separate; nothing is expanded. Each word starts with z's, far from every
  // option name, so that no typo suggestion makes the word after it secret;
  // the empty word comes last.
  const std::string z = "zzzzzzzzzz";
  const std::string tail = z + R"(a\"b ")" + z + R"(c d\\" )" + z + R"(e\\f ")" + z +
                           R"(g"h" i" )" + z + R"(\\\"j )" + z + "k*? %PATH% " + z + "l\t" + z +
                           R"(m "")";
  const std::string expected[] = {
      z + R"(a"b)", z + R"(c d\)", z + R"(e\\f)", z + R"(gh i)", z + R"(\"j)",
      z + "k*?",    "%PATH%",      z + "l",       z + "m",       ""};
  std::vector<std::string> errors;
  for (const auto& argument : expected) errors.push_back(Unrecognized(argument));
  ExpectRun(RunWithCommandLine("jwtmint.exe --sub s --key " + KeyText(64) + " " + tail), 1,
            Suggestions("", kShortNames) + HelpText(), Report(errors));
}

TEST_F(WindowsProgram, TextIsWrittenInTheAnsiCodePageWithoutAConsole) {
  // Through the emulator's launcher, in UTF-8 on the way in.
  // Windows-1252: e-acute and the euro sign; the emoji has no place in it.
  ExpectRun(
      RunProgram({"--sub", "s", "--key", KeyText(64), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}), 1,
      HelpText(), Report({Unrecognized("\xe9\x80?\?")}));
}

TEST_F(WindowsProgram, ResponseFilesAreOpenedByWidePathsAndKnownByTheirFile) {
  TempDir dir;
  const std::string utf8 =
      dir.Write("r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac.rsp", "-s x\n-k K \xc3\xbc");
  const std::string utf16 =
      dir.Write("wide.rsp", std::string("\xff\xfe-\0s\0 \0x\0\n\0\xfc\0", 14));
  dir.Write("self.rsp", "-s x -k K @.\\SELF.RSP");
  fs::create_directory(dir.path() + "/folder");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> errors;
    std::string suggestions = {};
  };
  const Case cases[] = {
      {{"@" + WindowsPath(utf8)}, {Unrecognized("\xfc")}, Suggestions("\xfc", kShortNames)},
      {{"@" + WindowsPath(utf16), "-k", "K"},
       {Unrecognized("\xfc")},
       Suggestions("\xfc", kShortNames)},
      {{"@" + WindowsPath(dir.path() + "/no/such.rsp")},
       {"Response file not found '" + WindowsPath(dir.path() + "/no/such.rsp") + "'.", kSubRequired,
        kKeyRequired}},
      // Another spelling of the same file.
      {{"@self.rsp"},
       {"Error reading response file 'self.rsp': The response file '.\\SELF.RSP' refers to "
        "itself.",
        kSubRequired, kKeyRequired}},
  };
  RunOptions options;
  options.cwd = dir.path();
  for (const auto& c : cases) {
    ExpectRun(RunProgram(c.args, options), 1, c.suggestions + HelpText(), Report(c.errors));
  }

  // A folder: the system's own message, on one line.
  const Result r = RunProgram({"@folder"}, options);
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.out, HelpText()) << Show(r);
  const std::string head = "Error reading response file 'folder': ";
  EXPECT_EQ(r.err.rfind(head, 0), 0u) << Show(r);
  const std::size_t end = r.err.find(kEol);
  EXPECT_GT(end, head.size()) << Show(r);
  EXPECT_EQ(r.err.substr(end + kEol.size()), Report({kSubRequired, kKeyRequired})) << Show(r);
}

TEST_F(WindowsProgram, TokensWithQuotedSubjectsVerifyElsewhere) {
  struct Case {
    std::string argument;  // as written on the command line
    std::string sub;       // the claim as JSON text
    std::string alg;
    std::size_t key_size;
  };
  const Case cases[] = {
      {R"("a \"quoted\" subject\\")", R"("a \"quoted\" subject\\")", "HS256", 32},
      {R"(C:\Users\alice\)", R"("C:\\Users\\alice\\")", "HS384", 48},
      {"\"caf\xc3\xa9 \xe2\x82\xac\"", "\"caf\xc3\xa9 \xe2\x82\xac\"", "HS512", 64},
      // U+00A0, U+200B, U+1F600 and a tab.
      {"\"\xc2\xa0\xe2\x80\x8b\xf0\x9f\x98\x80\t\"", "\"\xc2\xa0\xe2\x80\x8b\xf0\x9f\x98\x80\\t\"",
       "HS512", 64},
  };
  for (const auto& c : cases) {
    const Result r = RunWithCommandLine("jwtmint.exe --sub " + c.argument + " --alg " + c.alg +
                                        " --key " + KeyText(c.key_size));
    ASSERT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    const std::string claims = VerifiedClaims(r, c.key_size, c.alg);
    EXPECT_NE(claims.find("\"sub\": " + c.sub), std::string::npos) << claims << "\n" << Show(r);
    EXPECT_NE(claims.find("\"aud\": \"Kelvane\""), std::string::npos) << claims;
  }
}

TEST_F(WindowsProgram, FailedWritesEndTheRunWithoutACrash) {
  const std::string report = Report({kSubRequired, kKeyRequired});
  RunOptions full_out;
  full_out.stdout_path = "/dev/full";
  const Result full = RunProgram({}, full_out);
  // The help text cannot be written: the facility's own report follows, with
  // the system's message.
  const std::string head = report + "Unhandled exception: jwtmint::IoFailure: ";
  EXPECT_EQ(full.status, 1) << Show(full);
  EXPECT_EQ(full.out, "") << Show(full);
  EXPECT_EQ(full.err.rfind(head, 0), 0u) << Show(full);
  EXPECT_GT(full.err.size(), head.size() + 2) << Show(full);
  EXPECT_TRUE(full.err.ends_with(kEol)) << Show(full);

  for (const auto& c : WriteFailures(report)) {
    ExpectRun(RunProgram({}, c.options), c.status, c.out, c.err, c.name);
  }
}

// The completion registration of the Windows program: its marker in the
// folder that TMP names, its tool found on PATH as a program file.
class WindowsRegistration : public WindowsProgram {
 protected:
  // A run through the launcher with TMP, TEMP and PATH of the test's own.
  Result Run(const std::string& tmp, const std::string& tools, const std::string& arguments) {
    RunOptions options;
    options.env["JWTMINT_SPAWN_SET_TMP"] = WindowsPath(tmp);
    options.env["JWTMINT_SPAWN_SET_TEMP"] = WindowsPath(tmp);
    options.env["JWTMINT_SPAWN_SET_PATH"] = WindowsPath(tools);
    return RunWithCommandLine("jwtmint.exe " + arguments, options);
  }
  // A run of a program file with a command line and PATH of the test's own.
  Result RunFile(const std::string& program, const std::string& tmp, const std::string& path,
                 const std::string& command_line, RunOptions options = {}) {
    options.program = SpawnPath();
    options.env["JWTMINT_SPAWN_PROGRAM"] = WindowsPath(program);
    options.env["JWTMINT_SPAWN_COMMAND_LINE"] = command_line;
    options.env["JWTMINT_SPAWN_SET_TMP"] = WindowsPath(tmp);
    options.env["JWTMINT_SPAWN_SET_TEMP"] = WindowsPath(tmp);
    options.env["JWTMINT_SPAWN_SET_PATH"] = path;
    return RunProgram({}, options);
  }
  // The tool that shows its arguments, as a file named for the registration.
  void CopyTool(const std::string& folder) {
    fs::copy_file(fs::path(SpawnPath()).parent_path() / "echo_args.exe",
                  folder + "/completion-register.exe");
  }
  // The one marker under tmp: its folder is named after the user's identity.
  std::string OnlyMarker(const std::string& tmp, const std::string& command = "jwtmint") {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(tmp)) folders.push_back(entry.path());
    if (folders.size() != 1 ||
        !std::regex_match(folders[0].filename().string(),
                          std::regex("completion-registration-S-1-[0-9-]+"))) {
      return "<no marker folder>";
    }
    std::vector<fs::path> markers;
    for (const auto& entry : fs::directory_iterator(folders[0])) markers.push_back(entry.path());
    if (markers.size() != 1 ||
        !std::regex_match(markers[0].filename().string(), std::regex(command + "-[0-9a-f]{16}"))) {
      return "<no marker>";
    }
    std::ifstream in(markers[0], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  TempDir tmp_;
  TempDir tools_;
};

TEST_F(WindowsRegistration, StartsTheToolFromPathAndRecordsItsOutput) {
  // The tool writes its arguments, one per line, and "done" on standard
  // error once its standard input has ended; its exit code is their number.
  fs::copy_file(fs::path(SpawnPath()).parent_path() / "echo_args.exe",
                tools_.path() + "/completion-register.exe");
  ExpectVersionRun(Run(tmp_.path(), tools_.path(), "--version"));
  EXPECT_EQ(OnlyMarker(tmp_.path()),
            "exit code: 2" + kEol + WindowsPath(ProgramPath()) + "|\njwtmint|\ndone\n");
}

TEST_F(WindowsRegistration, TheToolIsGivenTheProgramFilesOwnName) {
  CopyTool(tools_.path());
  const std::string program = tools_.path() + "/my tool.v2.exe";
  fs::copy_file(ProgramPath(), program);
  struct Case {
    std::string element0;
    std::string command;  // the marker is named after it
  };
  const Case cases[] = {
      {"other", "other"},
      {R"("C:\x\Jwt Mint.exe")", "JwtMint"},
      {R"("my tool.v2.exe")", "mytool\\.v2"},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    ExpectVersionRun(
        RunFile(program, tmp.path(), WindowsPath(tools_.path()), c.element0 + " --version"), "",
        c.element0);
    EXPECT_EQ(OnlyMarker(tmp.path(), c.command),
              "exit code: 2" + kEol + WindowsPath(program) + "|\nmy tool.v2|\ndone\n")
        << c.element0;
  }
}

TEST_F(WindowsRegistration, TheToolIsNeverTakenFromTheWorkingOrTheProgramsFolder) {
  // The program's copy, and the tool beside it and in a folder below it.
  const std::string& dir = tools_.path();
  const std::string program = dir + "/jwtmint.exe";
  fs::copy_file(ProgramPath(), program);
  fs::create_directory(dir + "/tools");
  CopyTool(dir);
  CopyTool(dir + "/tools");
  const std::string rooted = WindowsPath(dir).substr(2);  // "\tmp\...", on the current drive
  const std::string not_started = "not started: Cannot start 'completion-register': ";
  const std::string ran = "exit code: 2" + kEol + WindowsPath(program) + "|\njwtmint|\ndone\n";
  struct Case {
    std::string path;
    bool runs;
  };
  const Case cases[] = {
      {"", false},
      {";", false},
      {".", false},
      {"tools", false},
      {".\\tools;", false},
      {"Z:tools", false},
      {rooted, false},
      {"\"" + rooted + "\\tools\"", false},
      {WindowsPath(dir), true},
      {"\"" + WindowsPath(dir + "/tools") + "\"", true},
  };
  RunOptions options;
  options.cwd = dir;
  for (const auto& c : cases) {
    TempDir tmp;
    ExpectVersionRun(RunFile(program, tmp.path(), c.path, "jwtmint.exe --version", options), "",
                     c.path);
    const std::string marker = OnlyMarker(tmp.path());
    if (c.runs) {
      EXPECT_EQ(marker, ran) << c.path;
    } else {
      EXPECT_EQ(marker.rfind(not_started, 0), 0u) << c.path << ": " << marker;
    }
  }
}

TEST_F(WindowsRegistration, RecordsWhyTheToolCouldNotStart) {
  // No program file of that name: a script is never run through a shell.
  tools_.Write("completion-register.cmd", "echo ran > ran.txt\r\n");
  ExpectVersionRun(Run(tmp_.path(), tools_.path(), "--version"));
  const std::string head = "not started: Cannot start 'completion-register': ";
  std::string marker = OnlyMarker(tmp_.path());
  EXPECT_EQ(marker.rfind(head, 0), 0u) << marker;
  EXPECT_GT(marker.size(), head.size() + 2) << marker;
  EXPECT_TRUE(marker.ends_with(kEol)) << marker;

  // A file of that name that is no program.
  TempDir tmp;
  tools_.Write("completion-register.exe", "echo ran > ran.txt\r\n");
  ExpectVersionRun(Run(tmp.path(), tools_.path(), "--version"));
  const std::string other = OnlyMarker(tmp.path());
  EXPECT_EQ(other.rfind(head, 0), 0u) << other;
  EXPECT_NE(other, marker) << "the same reason for both";
  EXPECT_FALSE(fs::exists(tools_.path() + "/ran.txt"));
}

TEST_F(WindowsRegistration, AFolderThatCannotBeMadeEndsTheRunFirst) {
  const Result r = Run(tmp_.path() + "/missing", tools_.path(), "-s a -k " + KeyText(64));
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.out, "") << Show(r);
  // The folder is named after the user's identity; the reason is the system's.
  const std::string head = "Unhandled exception: jwtmint::IoFailure: Cannot create the folder '" +
                           WindowsPath(tmp_.path() + "/missing") + "\\completion-registration-S-1-";
  EXPECT_EQ(r.err.rfind(head, 0), 0u) << Show(r);
  EXPECT_TRUE(std::regex_search(r.err.substr(std::min(head.size(), r.err.size())),
                                std::regex("^[0-9-]+': [^\r\n]+\r\n$")))
      << Show(r);
  EXPECT_FALSE(fs::exists(tmp_.path() + "/missing"));
}

}  // namespace
}  // namespace e2e
