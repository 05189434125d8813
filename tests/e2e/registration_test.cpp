// The completion registration: a marker per user and program file in the
// temporary folder, the external tool started once, and a marker folder
// that cannot be made ending the run before any other output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "harness.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kMarkerWhereTmpPoints[] =
    "the Windows program keeps its marker where TMP points, which wine sets itself; see "
    "windows_test.cpp";

// A fake tool on PATH that records its arguments, its standard input and
// its signal state, writes to both streams and exits with 3.
struct FakeTool {
  // Must stay before record, whose initializer reads dir.path(); members are initialized in the
  // order they are declared.
  TempDir dir;
  std::string record = dir.path() + "/record";

  FakeTool() {
    const std::string script =
        "#!/bin/sh\n"
        "printf '%s\\n' \"$@\" > '" +
        record +
        ".args'\n"
        "cat > '" +
        record +
        ".stdin'\n"
        "grep -E '^Sig(Blk|Ign)' /proc/self/status > '" +
        record +
        ".signals'\n"
        "echo to-out\n"
        "echo to-err >&2\n"
        "exit 3\n";
    PlantTool(dir.path(), kTool, script);
  }
  RunOptions Options(const std::string& tmp) const {
    RunOptions options;
    options.env["TMPDIR"] = tmp;
    options.env["PATH"] = dir.path() + ":/usr/bin:/bin";
    return options;
  }
  bool Ran() const { return fs::exists(record + ".args"); }
  void Forget() const { fs::remove(record + ".args"); }
};

const std::string kNoTool =
    "not started: Cannot start '" + kTool + "': No such file or directory" + kEol;

TEST(Registration, WritesOneMarkerWhenTheToolIsMissing) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  TempDir tmp;
  RunOptions options;
  options.env["TMPDIR"] = tmp.path();
  ExpectVersionRun(RunProgram({"--version"}, options));

  const std::string folder = MarkerFolder(tmp.path());
  EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{fs::path(folder).filename().string()});
  EXPECT_EQ(Mode(folder), 0700u);
  const std::vector<std::string> markers = Names(folder);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_TRUE(std::regex_match(markers[0], std::regex("jwtmint-[0-9a-f]{16}"))) << markers[0];
  const std::string marker = folder + "/" + markers[0];
  EXPECT_EQ(Mode(marker), 0600u);
  EXPECT_EQ(ReadFile(marker), kNoTool);

  // Later runs find the marker and leave it as it is.
  ExpectRun(RunProgram({}, options), 1, HelpText(), Report({kSubRequired, kKeyRequired}));
  EXPECT_EQ(Names(folder), markers);
  EXPECT_EQ(ReadFile(marker), kNoTool);
}

TEST(Registration, StartsTheToolOnceAndRecordsItsResult) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  const FakeTool tool;
  TempDir tmp;
  RunOptions options = tool.Options(tmp.path());
  options.input = "what the user typed\n";

  // The run shows the same as one without the tool.
  ExpectRun(RunProgram({}, options), 1, HelpText(), Report({kSubRequired, kKeyRequired}));

  ASSERT_TRUE(tool.Ran());
  EXPECT_EQ(ReadFile(tool.record + ".args"), fs::canonical(ProgramPath()).string() + "\njwtmint\n");
  EXPECT_EQ(ReadFile(tool.record + ".stdin"), "");
  const std::optional<SignalMasks> signals = ReadSignalMasks(tool.record + ".signals");
  ASSERT_TRUE(signals) << ReadFile(tool.record + ".signals");
  EXPECT_EQ(signals->blocked, 0u);
  EXPECT_EQ(signals->ignored & (1ULL << (SIGPIPE - 1)), 0u);

  const std::string folder = MarkerFolder(tmp.path());
  const std::vector<std::string> markers = Names(folder);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(ReadFile(folder + "/" + markers[0]), "exit code: 3" + kEol + "to-out\nto-err\n");

  tool.Forget();
  ExpectRun(RunProgram({"-h"}, options), 0, HelpText(), "");
  EXPECT_FALSE(tool.Ran());
}

TEST(Registration, RecordsWhyTheToolCouldNotStart) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  struct Case {
    const char* name;
    std::string script;
    mode_t mode;
    std::string reason;
  };
  // Without a "#!" line the file is not a program: no shell runs it.
  const Case cases[] = {
      {"not a program", "touch \"$0.ran\"\n", 0755, "Exec format error"},
      {"not executable", "#!/bin/sh\ntouch \"$0.ran\"\n", 0644, "Permission denied"},
  };
  for (const auto& c : cases) {
    TempDir bin;
    const std::string tool = PlantTool(bin.path(), kTool, c.script);
    ::chmod(tool.c_str(), c.mode);
    TempDir tmp;
    RunOptions options;
    options.env["TMPDIR"] = tmp.path();
    options.env["PATH"] = bin.path() + ":/usr/bin:/bin";
    ExpectVersionRun(RunProgram({"--version"}, options), "", c.name);
    EXPECT_FALSE(fs::exists(tool + ".ran")) << c.name;
    const std::string folder = MarkerFolder(tmp.path());
    const std::vector<std::string> markers = Names(folder);
    ASSERT_EQ(markers.size(), 1u) << c.name;
    EXPECT_EQ(ReadFile(folder + "/" + markers[0]),
              "not started: Cannot start '" + kTool + "': " + c.reason + kEol)
        << c.name;
  }
}

TEST(Registration, EachProgramFileHasItsOwnMarker) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  const FakeTool tool;
  TempDir tmp;
  TempDir copies;
  const std::string other = copies.path() + "/other mint.v2.exe";
  fs::copy_file(ProgramPath(), other);
  const RunOptions options = tool.Options(tmp.path());

  ExpectVersionRun(RunProgram({"--version"}, options));
  ASSERT_TRUE(tool.Ran());
  tool.Forget();
  RunOptions other_options = options;
  other_options.program = other;
  ExpectVersionRun(RunProgram({"--version"}, other_options));
  ASSERT_TRUE(tool.Ran());
  EXPECT_EQ(ReadFile(tool.record + ".args"), fs::canonical(other).string() + "\nother mint.v2\n");

  const std::vector<std::string> markers = Names(MarkerFolder(tmp.path()));
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].rfind("jwtmint-", 0), 0u) << markers[0];
  EXPECT_EQ(markers[1].rfind("othermint.v2-", 0), 0u) << markers[1];
}

TEST(Registration, TheToolIsGivenTheProgramFilesOwnName) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine sets element 0 itself; see windows_test.cpp";
  const FakeTool tool;
  struct Case {
    std::string file;                  // the program file's name
    std::optional<std::string> argv0;  // element 0, when not the file's path
    std::string name;                  // the tool's second argument
    std::string marker;                // the marker's name begins so
  };
  const Case cases[] = {
      {"jwtmint", "other", "jwtmint", "other-"},
      {"jwtmint", "C:\\Tools\\Jwt Mint.EXE", "jwtmint", "JwtMint-"},
      {"my tool.v2", std::nullopt, "my tool", "mytool-"},
      {"x:y", "./x:y", "x:y", "x:y-"},
      {".hidden.v1", "jwtmint", ".hidden", "jwtmint-"},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    TempDir dir;
    const std::string program = dir.path() + "/" + c.file;
    fs::copy_file(ProgramPath(), program);
    RunOptions options = tool.Options(tmp.path());
    options.program = program;
    options.argv0 = c.argv0;
    tool.Forget();
    ExpectVersionRun(RunProgram({"--version"}, options), "", c.file);
    EXPECT_EQ(ReadFile(tool.record + ".args"),
              fs::canonical(program).string() + "\n" + c.name + "\n")
        << c.file;
    const std::vector<std::string> markers = Names(MarkerFolder(tmp.path()));
    ASSERT_EQ(markers.size(), 1u) << c.file;
    EXPECT_EQ(markers[0].rfind(c.marker, 0), 0u) << c.file << ": " << markers[0];
  }
}

TEST(Registration, TheToolIsNeverTakenFromTheWorkingDirectory) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  // A tool planted in the working directory and in a folder below it would
  // leave a file behind if it ran.
  TempDir cwd;
  fs::create_directory(cwd.path() + "/tools");
  for (const std::string& folder : {cwd.path(), cwd.path() + "/tools"}) {
    PlantTool(folder, kTool, "#!/bin/sh\ntouch \"$0.ran\"\n");
  }
  const std::string ran = cwd.path() + "/" + kTool + ".ran";
  const std::string ran_below = cwd.path() + "/tools/" + kTool + ".ran";
  const std::string up = "../" + fs::path(cwd.path()).filename().string();
  struct Case {
    std::string path;
    std::string marker;
  };
  const Case cases[] = {
      {"/usr/bin:/bin:", kNoTool},
      {":/usr/bin:/bin", kNoTool},
      {"/usr/bin::/bin", kNoTool},
      {"", kNoTool},
      {".:/usr/bin", kNoTool},
      {"./:/usr/bin", kNoTool},
      {"tools:/usr/bin", kNoTool},
      {"./tools", kNoTool},
      {up, kNoTool},
      // The same folders named in full.
      {"/usr/bin:" + cwd.path(), "exit code: 0" + kEol},
      {"/usr/bin:" + cwd.path() + "/tools", "exit code: 0" + kEol},
  };
  for (const auto& c : cases) {
    fs::remove(ran);
    fs::remove(ran_below);
    TempDir tmp;
    RunOptions options;
    options.env["TMPDIR"] = tmp.path();
    options.env["PATH"] = c.path;
    options.cwd = cwd.path();
    ExpectVersionRun(RunProgram({"--version"}, options), "", c.path);
    const std::vector<std::string> markers = Names(MarkerFolder(tmp.path()));
    ASSERT_EQ(markers.size(), 1u) << c.path;
    EXPECT_EQ(ReadFile(MarkerFolder(tmp.path()) + "/" + markers[0]), c.marker) << c.path;
    EXPECT_EQ(fs::exists(ran) || fs::exists(ran_below), c.marker != kNoTool) << c.path;
  }
}

TEST(Registration, AnOwnMarkerFolderOpenToOthersIsMadeTheUsersAlone) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  for (const mode_t mode : {0777u, 0750u, 0701u, 02770u, 01733u}) {
    TempDir tmp;
    const std::string folder = MarkerFolder(tmp.path());
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    RunOptions options;
    options.env["TMPDIR"] = tmp.path();
    std::ostringstream octal;
    octal << std::oct << mode;
    ExpectVersionRun(RunProgram({"--version"}, options), "", octal.str());
    EXPECT_EQ(Mode(folder), 0700u) << octal.str();
    EXPECT_EQ(Names(folder).size(), 1u) << octal.str();
  }
  // One of the user's alone is left as it is.
  TempDir tmp;
  const std::string folder = MarkerFolder(tmp.path());
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
  RunOptions options;
  options.env["TMPDIR"] = tmp.path();
  ExpectVersionRun(RunProgram({"--version"}, options));
  EXPECT_EQ(Mode(folder), 0300u);
}

TEST(Registration, WithoutTmpdirTheUsersOwnRuntimeFolderIsUsed) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  // A command name of this test's own, so that a marker that went astray
  // into /tmp is known, and removed again however the test ends.
  struct Astray {
    std::string name = "jwtmint-runtime-test-" + std::to_string(::getpid());
    std::string folder = MarkerFolder("/tmp");
    bool had_folder = fs::exists(folder);
    std::size_t Remove() const {
      std::size_t removed = 0;
      std::error_code ignored;
      for (const std::string& marker : Names(folder)) {
        if (marker.rfind(name + "-", 0) == 0 && fs::remove(folder + "/" + marker, ignored)) {
          ++removed;
        }
      }
      if (!had_folder) fs::remove(folder, ignored);  // only when empty
      return removed;
    }
    ~Astray() { Remove(); }
  } const astray;
  const std::string& name = astray.name;
  TempDir runtime;  // made for this user alone
  ASSERT_EQ(Mode(runtime.path()), 0700u);
  for (const std::string& spelling : {runtime.path(), runtime.path() + "//"}) {
    for (const bool empty_tmpdir : {false, true}) {
      fs::remove_all(MarkerFolder(runtime.path()));
      RunOptions options;
      if (empty_tmpdir) {
        options.env["TMPDIR"] = "";
      } else {
        options.unset = {"TMPDIR"};
      }
      options.env["XDG_RUNTIME_DIR"] = spelling;
      options.argv0 = name;
      ExpectVersionRun(RunProgram({"--version"}, options), "", spelling);
      const std::vector<std::string> markers = Names(MarkerFolder(runtime.path()));
      ASSERT_EQ(markers.size(), 1u) << spelling;
      EXPECT_EQ(markers[0].rfind(name + "-", 0), 0u) << markers[0];
      EXPECT_EQ(ReadFile(MarkerFolder(runtime.path()) + "/" + markers[0]), kNoTool);
    }
  }
  EXPECT_EQ(astray.Remove(), 0u) << "markers in " << astray.folder;
}

// Runs a copy of the program as a user id of its own, which no one else
// uses, with TMPDIR unset; the marker folder that "/tmp" would hold for it
// is planted by another user, or made by the program, and removed again.
class RegistrationAsAnotherUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TargetIsWindows()) GTEST_SKIP() << "no other user runs the Windows program";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the program as another user";
    if (::access(kSetpriv, X_OK) != 0) GTEST_SKIP() << kSetpriv << " is missing";
    uid_ = 2000000000u + static_cast<uid_t>(::getpid());
    const std::string in_tmp = "/tmp/completion-registration-" + std::to_string(uid_);
    if (fs::symlink_status(in_tmp).type() != fs::file_type::not_found) {
      GTEST_SKIP() << in_tmp << " is there already";
    }
    in_tmp_ = in_tmp;
    // A folder that the user can pass through, holding the program.
    base_ = "/tmp/jwtmint-user-XXXXXX";
    ASSERT_NE(::mkdtemp(base_.data()), nullptr);
    ::chmod(base_.c_str(), 0711);
    program_ = base_ + "/jwtmint";
    fs::copy_file(ProgramPath(), program_);
    ::chmod(program_.c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!in_tmp_.empty()) fs::remove_all(in_tmp_, ignored);
    if (!base_.empty()) fs::remove_all(base_, ignored);
  }
  // A folder in base_ with an owner and a mode.
  std::string Folder(const std::string& name, uid_t owner, mode_t mode) {
    const std::string path = base_ + "/" + name;
    fs::create_directory(path);
    EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  Result Run(const std::optional<std::string>& runtime_folder) {
    RunOptions options;
    options.cwd = base_;
    if (runtime_folder) options.env["XDG_RUNTIME_DIR"] = *runtime_folder;
    const std::string id = std::to_string(uid_);
    return RunCommand(
        {kSetpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups", program_, "--version"},
        options);
  }
  std::string Marker(const std::string& folder) {
    const std::vector<std::string> markers = Names(folder);
    if (markers.size() != 1) return "<" + std::to_string(markers.size()) + " markers>";
    return ReadFile(folder + "/" + markers[0]);
  }

  static constexpr const char* kSetpriv = "/usr/bin/setpriv";
  uid_t uid_ = 0;
  std::string in_tmp_;
  std::string base_;
  std::string program_;
};

TEST_F(RegistrationAsAnotherUser, AFolderPlantedInTmpIsPassedByWithAnOwnRuntimeFolder) {
  // Another user has taken the name in /tmp.
  fs::create_directory(in_tmp_);
  ASSERT_EQ(::chown(in_tmp_.c_str(), 65534, 65534), 0);
  ::chmod(in_tmp_.c_str(), 0777);
  const std::string own = Folder("own", uid_, 0700);
  const std::string marker_folder = own + "/completion-registration-" + std::to_string(uid_);
  const std::string refused = "Unhandled exception: jwtmint::IoFailure: Cannot use the folder '" +
                              in_tmp_ + "': it belongs to another user." + kEol;
  fs::create_directory_symlink(own, base_ + "/link");
  std::ofstream(base_ + "/file") << "x";
  ASSERT_EQ(::chown((base_ + "/file").c_str(), uid_, uid_), 0);
  struct Case {
    std::optional<std::string> runtime_folder;
    bool used;
  };
  const Case cases[] = {
      {own, true},
      {own + "/", true},
      {std::nullopt, false},
      {"", false},
      {"own", false},  // relative
      {Folder("group", uid_, 0750), false},
      {Folder("others", uid_, 0701), false},
      {Folder("roots", 0, 0700), false},
      {Folder("nobodys", 65534, 0700), false},
      {base_ + "/link", false},
      {base_ + "/link/", false},
      {base_ + "/file", false},
      {base_ + "/missing", false},
  };
  for (const auto& c : cases) {
    fs::remove_all(marker_folder);
    const Result r = Run(c.runtime_folder);
    const std::string name = c.runtime_folder.value_or("(unset)");
    if (c.used) {
      ExpectVersionRun(r, "", name);
      EXPECT_EQ(Marker(marker_folder), kNoTool) << name;
    } else {
      ExpectRun(r, 1, "", refused, name);
      EXPECT_FALSE(fs::exists(marker_folder)) << name;
    }
    EXPECT_EQ(Names(in_tmp_), std::vector<std::string>{}) << name;
  }
}

TEST_F(RegistrationAsAnotherUser, WithoutAnOwnRuntimeFolderTheMarkerGoesToTmp) {
  ExpectVersionRun(Run(Folder("group", uid_, 0750)));
  struct stat info {};
  ASSERT_EQ(::lstat(in_tmp_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, uid_);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(Marker(in_tmp_), kNoTool);
  EXPECT_EQ(Names(base_ + "/group"), std::vector<std::string>{});
}

TEST(Registration, AFolderThatCannotBeMadeEndsTheRunFirst) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  TempDir tmp;
  tmp.Write("file", "");
  const std::string key = KeyText(64);
  struct Place {
    std::string tmpdir;
    std::string reason;
  };
  const Place places[] = {
      {tmp.path() + "/file/sub", "Not a directory"},
      {tmp.path() + "/file", "Not a directory"},
      {tmp.path() + "/missing", "No such file or directory"},
  };
  const std::vector<std::vector<std::string>> lines = {
      {}, {"-h"}, {"--version"}, {"plainwordhere"}, {"-s", "a", "-k", key}};
  for (const auto& place : places) {
    for (const auto& args : lines) {
      RunOptions options;
      options.env["TMPDIR"] = place.tmpdir;
      ExpectRun(RunProgram(args, options), 1, "",
                "Unhandled exception: jwtmint::IoFailure: Cannot create the folder '" +
                    MarkerFolder(place.tmpdir) + "': " + place.reason + kEol);
    }
  }
}

TEST(Registration, RefusesAMarkerFolderThatIsNotTheUsersOwn) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  struct Refused {
    const char* name;
    std::string reason;
    void (*make)(const std::string& folder, const std::string& elsewhere);
  };
  const Refused cases[] = {
      {"link to a folder", "it is a symbolic link.",
       [](const std::string& folder, const std::string& elsewhere) {
         fs::create_directory(elsewhere);
         fs::create_directory_symlink(elsewhere, folder);
       }},
      {"dangling link", "it is a symbolic link.",
       [](const std::string& folder, const std::string& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       }},
      {"regular file", "it is not a folder.",
       [](const std::string& folder, const std::string&) { std::ofstream(folder) << "x"; }},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    const std::string folder = MarkerFolder(tmp.path());
    const std::string elsewhere = tmp.path() + "/elsewhere";
    c.make(folder, elsewhere);
    RunOptions options;
    options.env["TMPDIR"] = tmp.path();
    ExpectRun(RunProgram({"--version"}, options), 1, "",
              "Unhandled exception: jwtmint::IoFailure: Cannot use the folder '" + folder +
                  "': " + c.reason + kEol,
              c.name);
    EXPECT_EQ(Names(elsewhere), std::vector<std::string>{}) << c.name;
  }
}

TEST(Registration, RefusesAnotherUsersMarkerFolder) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  TempDir tmp;
  const std::string folder = MarkerFolder(tmp.path());
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  RunOptions options;
  options.env["TMPDIR"] = tmp.path();
  ExpectRun(RunProgram({"--version"}, options), 1, "",
            "Unhandled exception: jwtmint::IoFailure: Cannot use the folder '" + folder +
                "': it belongs to another user." + kEol);
  EXPECT_EQ(Names(folder), std::vector<std::string>{});
}

TEST(Registration, AMarkerThatCannotBeWrittenIsIgnored) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  // The tool leaves an empty file, which a file-size limit of zero allows.
  TempDir bin;
  const std::string ran = bin.path() + "/ran";
  PlantTool(bin.path(), kTool, "#!/bin/sh\n: > '" + ran + "'\necho registered\n");
  struct Way {
    const char* name;
    bool read_only_folder;  // else a file-size limit of zero
  };
  std::vector<Way> ways = {{"file-size limit", false}};
  // Root writes into a read-only folder.
  if (::geteuid() != 0) ways.push_back({"read-only marker folder", true});
  for (const Way& way : ways) {
    TempDir tmp;
    const std::string folder = MarkerFolder(tmp.path());
    fs::create_directory(folder);
    RunOptions options;
    options.env["TMPDIR"] = tmp.path();
    options.env["PATH"] = bin.path() + ":/usr/bin:/bin";
    if (way.read_only_folder) {
      ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    } else {
      options.limits[RLIMIT_FSIZE] = 0;
    }
    // Each run finds no marker and starts the tool again.
    for (int run = 0; run < 2; ++run) {
      fs::remove(ran);
      ExpectVersionRun(RunProgram({"--version"}, options), "", way.name);
      EXPECT_TRUE(fs::exists(ran)) << way.name << ", run " << run;
    }
    EXPECT_EQ(Names(folder), std::vector<std::string>{}) << way.name;
  }
}

TEST(Registration, FollowsTheEnvironmentDirective) {
  if (TargetIsWindows()) GTEST_SKIP() << kMarkerWhereTmpPoints;
  TempDir tmp;
  tmp.Write("file", "");
  TempDir good;
  RunOptions options;
  options.env["TMPDIR"] = good.path();
  ExpectRun(RunProgram({"[env: TMPDIR = " + tmp.path() + "/file ]", "--version"}, options), 1, "",
            "Unhandled exception: jwtmint::IoFailure: Cannot create the folder '" +
                MarkerFolder(tmp.path() + "/file") + "': Not a directory" + kEol);
  EXPECT_EQ(Names(good.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
