// Failed writes, input extremes and the key's secrecy, end to end.
//
// Every run here must end with an exit code of the program's own (never a
// signal), and neither the key text nor the decoded key bytes may show on
// standard output (the token aside), on standard error or in any file the
// program leaves in its temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "harness.hpp"

namespace e2e {
namespace {

struct Secret {
  std::string text;   // as given on the command line or in a file
  std::string bytes;  // as decoded; empty when it does not decode
};

Secret DefaultKey() { return {KeyText(64), KeyBytes(64)}; }

// The secret itself, and for a long one each half of it, so that a cut-off
// copy is caught.
std::vector<std::string> Needles(const Secret& secret) {
  std::vector<std::string> needles;
  for (const std::string* s : {&secret.text, &secret.bytes}) {
    if (s->size() >= 8) needles.push_back(*s);
    if (s->size() < 32) continue;
    needles.push_back(s->substr(0, s->size() / 2));
    needles.push_back(s->substr(s->size() / 2));
  }
  return needles;
}

// Standard output without the lines that hold a token.
std::string WithoutTokens(const std::string& out) {
  std::string rest;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find(kEol, start);
    end = end == std::string::npos ? out.size() : end + kEol.size();
    std::string line = out.substr(start, end - start);
    std::string bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    if (TokenParts(bare).empty()) rest += line;
    start = end;
  }
  return rest;
}

// Searches the output and every file under tmpdir (none when it is empty).
void ExpectNoSecret(const Result& r, const Secret& secret, const std::string& tmpdir) {
  std::vector<std::pair<std::string, std::string>> places = {{"stdout", WithoutTokens(r.out)},
                                                             {"stderr", r.err}};
  std::error_code error;
  for (auto it = tmpdir.empty() ? std::filesystem::recursive_directory_iterator()
                                : std::filesystem::recursive_directory_iterator(tmpdir, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (it->is_regular_file(error)) places.emplace_back(it->path().string(), ReadFile(it->path()));
  }
  for (const auto& needle : Needles(secret)) {
    for (const auto& [where, bytes] : places) {
      EXPECT_EQ(bytes.find(needle), std::string::npos) << "the key shows in " << where << "\n"
                                                       << Show(r);
    }
  }
}

// Decodes the payload of a token, after python3-jwt has verified it; the
// token goes on standard input, so it may be larger than one argument.
std::string VerifiedPayload(const std::string& token, const std::string& key_bytes) {
  static const char* script = R"PY(
import base64, json, sys, jwt
token, key = sys.stdin.buffer.read().split(b"\n", 1)
try:
    claims = jwt.decode(token.decode(), base64.b64decode(key), algorithms=["HS512"],
                        options={"verify_aud": False, "verify_iss": False})
except Exception as e:
    print("ERROR: %s: %s" % (type(e).__name__, e))
    sys.exit(0)
sys.stdout.buffer.write(json.dumps(claims, sort_keys=True, ensure_ascii=False).encode())
)PY";
  RunOptions options;
  options.input = token + "\n" + Base64(key_bytes);
  const Result r = RunCommand({"/usr/bin/python3", "-c", script}, options);
  if (r.status != 0) return "ERROR: python3 failed: " + r.err;
  return r.out;
}

// A JSON string as python3's json module writes it, for ASCII letters and
// what the tests here put in (no escapes needed).
std::string Member(const std::string& name, const std::string& value) {
  return "\"" + name + "\": \"" + value + "\"";
}

class Faults : public OwnFolders {
 protected:
  // Checks too that the run kept the secret: of a Windows program, whose
  // files are in the emulator's temporary folder, only the output.
  Result Run(const std::vector<std::string>& args, RunOptions options = {},
             const Secret& secret = DefaultKey()) const {
    const Result r = OwnFolders::Run(args, options);
    const auto tmpdir = options.env.find("TMPDIR");
    ExpectNoSecret(r, secret,
                   TargetIsWindows()             ? ""
                   : tmpdir != options.env.end() ? tmpdir->second
                                                 : tmp_.path());
    return r;
  }

  // Expects one verified token on standard output, and returns its payload.
  static std::string ExpectToken(const Result& r) {
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    const std::size_t end = r.out.find(kEol);
    EXPECT_EQ(end + kEol.size(), r.out.size()) << Show(r);
    const std::string payload = VerifiedPayload(r.out.substr(0, end), KeyBytes(64));
    EXPECT_EQ(payload.rfind("ERROR", 0), std::string::npos) << payload << "\n" << Show(r);
    return payload;
  }
};

// The handler's report for an algorithm name that is not supported.
std::string UnsupportedAlgorithm(const std::string& shown) {
  return "Error: IDX10634: Unable to create the Signer.\nAlgorithm: '" + shown +
         "', Key: '[PII of type 'jwtmint::token::SigningKey' is hidden. For more details, see "
         "https://cheatsheetseries.owasp.org/cheatsheets/Logging_Cheat_Sheet.html.]'\n is not "
         "supported. The list of supported algorithms is available here: "
         "https://www.rfc-editor.org/rfc/rfc7518#section-3.1" +
         kEol;
}

// The system's message for an error number; a Windows program has messages
// of its own, so there only that some message stands.
std::string SystemMessage(int error) { return TargetIsWindows() ? "" : std::strerror(error); }

TEST_F(Faults, TokenWriteThatFailsIsReported) {
  RunOptions options;
  options.stdout_path = "/dev/full";
  const Result r = Run(TokenArgs(), options);
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.out, "") << Show(r);
  if (TargetIsWindows()) {
    EXPECT_TRUE(r.err.starts_with("Error: ") && r.err.ends_with(kEol) && r.err.size() > 9)
        << Show(r);
  } else {
    EXPECT_EQ(r.err, "Error: " + SystemMessage(ENOSPC) + kEol) << Show(r);
  }
}

TEST_F(Faults, FacilityOutputThatFailsEndsWithItsReport) {
  // Help alone, and an error report whose help text cannot be written.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"}, {}}) {
    RunOptions options;
    options.stdout_path = "/dev/full";
    const Result r = Run(args, options);
    const std::string head = (args.empty() ? Report({kSubRequired, kKeyRequired}) : "") +
                             "Unhandled exception: jwtmint::IoFailure: ";
    if (TargetIsWindows()) {
      EXPECT_EQ(r.status, 1) << Show(r);
      EXPECT_EQ(r.out, "") << Show(r);
      EXPECT_EQ(r.err.rfind(head, 0), 0u) << Show(r);
      EXPECT_TRUE(r.err.size() > head.size() + kEol.size() && r.err.ends_with(kEol)) << Show(r);
    } else {
      ExpectRun(r, 1, "", head + SystemMessage(ENOSPC) + kEol);
    }
  }
}

TEST_F(Faults, OutputWithNoReaderIsDropped) {
  const std::string missing = Report({kSubRequired, kKeyRequired});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string file = files_.Write("args.rsp", "--sub alice\n--key " + KeyText(64) + "\n");
  const Case cases[] = {
      {TokenArgs(), 0, ""},   {{"@" + file}, 0, ""}, {{"-h"}, 0, ""},
      {{"--version"}, 0, ""}, {{}, 1, missing},
  };
  for (const bool closed : {true, false}) {
    for (const auto& c : cases) {
      // A temporary folder of its own, so that each run also registers; the
      // files it leaves must not have caught what was meant for stdout.
      const TempDir tmp;
      RunOptions options;
      options.env["TMPDIR"] = tmp.path();
      options.close_stdout = closed;
      options.stdout_closed_pipe = !closed;
      ExpectRun(Run(c.args, options), c.status, "", c.err, closed ? "closed" : "reader gone");
      for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = ReadFile(entry.path());
        EXPECT_EQ(bytes.find("eyJhbGciOi"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("Description:"), std::string::npos) << entry.path();
      }
    }
  }
}

TEST_F(Faults, BrokenStandardErrorWhileAnErrorIsReported) {
  // Closed, what goes to standard error vanishes; full, the failure to
  // write a report leaves the facility.
  struct Case {
    std::vector<std::string> args;
    std::string out_when_closed;
  };
  const Case cases[] = {
      {{"--sub", "alice", "--key", "not base64!"}, ""},  // the handler's report
      {{}, HelpText()},                                  // the error report
      {{"[suggest:x]"}, ""},                             // the unhandled-failure report
  };
  for (const auto& c : cases) {
    for (const bool closed : {false, true}) {
      RunOptions options;
      options.close_stderr = closed;
      if (!closed) options.stderr_path = "/dev/full";
      const Result r =
          Run(c.args, options, c.args.size() == 4 ? Secret{c.args[3], ""} : DefaultKey());
      if (closed) {
        ExpectRun(r, 1, c.out_when_closed, "", "closed");
      } else {
        ExpectRun(r, 70, "", "", "full");
      }
    }
  }
  // Both streams full: the token and every report of it fail.
  RunOptions options;
  options.stdout_path = "/dev/full";
  options.stderr_path = "/dev/full";
  ExpectRun(Run(TokenArgs(), options), 70, "", "");
}

TEST_F(Faults, TenThousandUnmatchedArguments) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows command line holds at most 32767 characters";
  std::vector<std::string> args = TokenArgs();
  std::string err;
  for (int i = 0; i < 10000; ++i) {
    args.push_back("zzzz" + std::to_string(i));
    err += "Unrecognized command or argument '" + args.back() + "'." + kEol;
  }
  const Result r = Run(args);
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_TRUE(r.err == err + kEol) << Show(r);
  EXPECT_TRUE(r.out == HelpText()) << Show(r);
}

TEST_F(Faults, LargeSubjects) {
  // The largest argument the system passes (on Windows the whole command
  // line holds at most 32767 characters), and a word of 1 MiB in a file.
  const std::string in_argument(TargetIsWindows() ? 32000 : 128 * 1024 - 1, 'a');
  const std::string payload = ExpectToken(Run(TokenArgs(in_argument)));
  EXPECT_NE(payload.find(Member("sub", in_argument)), std::string::npos);
  EXPECT_NE(payload.find(Member("iss", in_argument)), std::string::npos);

  const std::string in_file(1024 * 1024, 'b');
  const std::string file = files_.Write("sub.rsp", "--sub " + in_file + "\n");
  const std::string from_file = ExpectToken(Run({"@" + file, "--key", KeyText(64)}));
  EXPECT_NE(from_file.find(Member("sub", in_file)), std::string::npos);
}

TEST_F(Faults, InvalidUtf8InEveryOption) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows program takes its arguments as UTF-16";
  // U+FFFD once per maximal invalid part of a sequence.
  const auto replacements = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xEF\xBF\xBD";
    return s;
  };
  const std::string key = KeyText(64);
  struct Case {
    std::string option;
    std::string value;
    std::string shown;   // the value as the program reads it
    std::string member;  // the payload member that shows it, if a token is made
    std::string err;     // the whole of standard error otherwise
  };
  const Case cases[] = {
      {"--sub", "\xFF", replacements(1), "sub", ""},
      {"--sub", "\xED\xA0\x80", replacements(1), "sub", ""},  // an encoded lone surrogate
      {"--iss", "\xC3", replacements(1), "iss", ""},
      {"--aud", "\xF8\x88\x80\x80\x80", replacements(5), "aud", ""},
      {"--key", key.substr(0, 40) + "\x80" + key.substr(40), "", "",
       "Error: The input is not a valid Base-64 string as it contains a non-base 64 character, "
       "more than two padding characters, or an illegal character among the padding "
       "characters." +
           kEol},
      {"--expiry", "\xFE", "", "",
       "Cannot parse argument '" + replacements(1) +
           "' for option '--expiry' as expected type 'std::int32_t'." + kEol + kEol},
      {"--alg", "\xC0\xAF", replacements(2), "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--sub", "alice", "--key", key};
    if (c.option == "--sub") {
      args[1] = c.value;
    } else if (c.option == "--key") {
      args[3] = c.value;
    } else {
      args.insert(args.end(), {c.option, c.value});
    }
    const Secret secret = c.option == "--key" ? Secret{c.value, ""} : DefaultKey();
    const Result r = Run(args, {}, secret);
    SCOPED_TRACE(c.option);
    if (!c.member.empty()) {
      const std::string payload = ExpectToken(r);
      EXPECT_NE(payload.find(Member(c.member, c.shown)), std::string::npos) << payload;
    } else if (c.option == "--alg") {
      ExpectRun(r, 1, "", UnsupportedAlgorithm(c.shown));
    } else {
      ExpectRun(r, 1, c.option == "--expiry" ? HelpText() : "", c.err);
    }
  }
}

// Bytes from 1 to 255 in a fixed pseudo-random order, none of which can
// start an option, a response file or a directive.
std::string BinaryBytes(std::size_t n, std::uint32_t seed) {
  std::string bytes;
  while (bytes.size() < n) {
    seed = seed * 1664525u + 1013904223u;
    const auto b = static_cast<unsigned char>(seed >> 24);
    if (b == 0 || b == '-' || b == '/' || b == '@' || b == '[') continue;
    bytes += static_cast<char>(b);
  }
  return bytes;
}

TEST_F(Faults, BinaryResponseFiles) {
  const std::string cases[] = {
      BinaryBytes(65536, 1), "\xEF\xBB\xBF" + BinaryBytes(65536, 2),  // UTF-8 byte-order mark
      "\xFF\xFE" + BinaryBytes(65537, 3),                             // UTF-16, odd length
      "\xFE\xFF" + BinaryBytes(65536, 4),                             // UTF-16, big-endian
  };
  for (const auto& bytes : cases) {
    const std::string file = files_.Write("binary.rsp", bytes);
    std::vector<std::string> args = TokenArgs();
    args.push_back("@" + file);
    const Result r = Run(args);
    // Every word matches nothing.
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_TRUE(r.out.ends_with(HelpText())) << Show(r);
    EXPECT_TRUE(r.err.ends_with(kEol + kEol)) << Show(r);
    std::size_t start = 0;
    int lines = 0;
    while (start + kEol.size() < r.err.size()) {
      const std::size_t end = r.err.find(kEol, start);
      const std::string line = r.err.substr(start, end - start);
      EXPECT_EQ(line.rfind("Unrecognized command or argument '", 0), 0u) << line;
      start = end + kEol.size();
      ++lines;
    }
    EXPECT_GT(lines, 0) << Show(r);
  }
}

TEST_F(Faults, ResponseFilesThatAreNoPlainFiles) {
  const std::string folder = files_.path() + "/folder";
  std::filesystem::create_directory(folder);
  const std::string self = files_.path() + "/self.rsp";
  files_.Write("self.rsp", "--sub alice\n@" + self + "\n");
  const std::string ping = files_.path() + "/ping.rsp";
  const std::string pong = files_.Write("pong.rsp", "@" + ping + "\n");
  files_.Write("ping.rsp", "--sub alice\n@" + pong + "\n");
  struct Case {
    std::string path;
    std::string reason;  // empty: the system's, on one line
  };
  const Case cases[] = {
      {folder, SystemMessage(EISDIR)},
      {self, "The response file '" + self + "' refers to itself."},
      {ping, "The response file '" + ping + "' refers to itself."},
  };
  for (const auto& c : cases) {
    const Result r = Run({"@" + c.path, "--key", KeyText(64)});
    const std::string head = "Error reading response file '" + c.path + "': ";
    if (c.reason.empty()) {
      EXPECT_EQ(r.status, 1) << Show(r);
      EXPECT_EQ(r.out, HelpText()) << Show(r);
      EXPECT_EQ(r.err.rfind(head, 0), 0u) << Show(r);
      const std::size_t end = r.err.find(kEol);
      EXPECT_GT(end, head.size()) << Show(r);
      EXPECT_EQ(r.err.substr(end + kEol.size()), Report({kSubRequired})) << Show(r);
    } else {
      ExpectRun(r, 1, HelpText(), Report({head + c.reason, kSubRequired}));
    }
  }
}

TEST_F(Faults, KeyNeverShowsInReportsOrDirectives) {
  const std::string key = KeyText(64);
  const std::string key_file = files_.Write("key.rsp", "--key " + key + "\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // "IDX12401" stands for the expiry check's report, whose instants vary
  };
  const Case cases[] = {
      {{"[parse]", "--sub", "alice", "--key", key},
       0,
       "[ jwtmint [ --sub <alice> ] [ --key <***> ]" + kDefaults + " ]" + kEol,
       ""},
      {{"[parse]", "--key", key, "--key", key, "--expiry", "x"},
       1,
       "![ jwtmint ![ --key <***> <***> ] [ --expiry !<x> ] *[ --aud <Kelvane> ] *[ --alg "
       "<HS512> ] ]" +
           kEol,
       ""},
      {{"[parse]", "-k" + key}, 1, "![ jwtmint [ -k <***> ]" + kDefaults + " ]" + kEol, ""},
      // No completion after the key's value.
      {{"[suggest:12]", "--sub a --key " + key}, 0, kEol, ""},
      {{"[suggest]", "--key", key}, 0, kEol, ""},
      {{"--key", key}, 1, HelpText(), Report({kSubRequired})},
      {{"--key", key, "--version"},
       1,
       HelpText(),
       Report({kSubRequired, "--version option cannot be combined with other arguments."})},
      {{"--key", key, "--key", key, "--sub", "alice"},
       1,
       HelpText(),
       Report({"Option '--key' expects a single argument but 2 were provided."})},
      {{"--sub", "alice", "@" + key_file, "--sub", "bob"},
       1,
       HelpText(),
       Report({"Option '--sub' expects a single argument but 2 were provided."})},
      {{"--sub", "alice", "@" + key_file, "unmatched", "--alg", "HS256x"},
       1,
       HelpText(),
       Report({Unrecognized("unmatched")})},
      {{"--sub", "alice", "--key=" + key, "--expiry", "0"}, 1, "", "IDX12401"},
      {{"--sub", "alice", "--key", key, "--alg", "HS256x"}, 1, "", UnsupportedAlgorithm("HS256x")},
      {{"--sub", "alice", "--key", key, "--alg", ""},
       1,
       "",
       "Error: IDX10000: The parameter 'algorithm' cannot be a 'null' or an empty object.  "
       "(Parameter 'algorithm')" +
           kEol},
      {{"--sub", "alice", "--key", KeyText(63)},
       1,
       "",
       "Error: IDX10720: Unable to create HmacSigner for algorithm 'HS512', the key size must be "
       "greater than: '512' bits, key has '504' bits. (Parameter 'keyBytes')" +
           kEol},
      {{"--sub", "alice", "--key", key, "-h"}, 0, HelpText(), ""},
  };
  const std::regex expiry_check(
      "Error: IDX12401: Expires: '(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)' must be after "
      "NotBefore: '\\1'\\." +
      kEol);
  for (const auto& c : cases) {
    const Result r =
        Run(c.args, {},
            c.args.size() == 4 && c.args[3] == KeyText(63) ? Secret{KeyText(63), KeyBytes(63)}
                                                           : DefaultKey());
    if (c.err == "IDX12401") {
      EXPECT_EQ(r.status, c.status) << Show(r);
      EXPECT_EQ(r.out, c.out) << Show(r);
      EXPECT_TRUE(std::regex_match(r.err, expiry_check)) << Show(r);
    } else {
      ExpectRun(r, c.status, c.out, c.err);
    }
  }
}

}  // namespace
}  // namespace e2e
