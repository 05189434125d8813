// The argument reader with response files. The input holds the argument
// list (one argument per line) and, after each NUL byte, the contents of the
// response files "a", "b", "c" and "d" in a folder of the target's own; a
// file without contents in the input does not exist, and "e" is a folder.
#include "cli/reader.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/validate.hpp"
#include "support.hpp"

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/jwtmint-fuzz-reader-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) std::abort();
  Folder() = pattern;
  std::atexit(RemoveFolder);
  ::mkdir("e", 0700);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jwtmint::cli;
  static const Command command = fuzz::TokenCommand();

  const auto sections = fuzz::Split(fuzz::Bytes(data, size), '\0');
  const char* names[] = {"a", "b", "c", "d"};
  for (std::size_t i = 0; i < 4; ++i) {
    if (i + 1 < sections.size()) {
      std::ofstream(names[i], std::ios::binary | std::ios::trunc)
          .write(sections[i + 1].data(), static_cast<std::streamsize>(sections[i + 1].size()));
    } else {
      ::unlink(names[i]);
    }
  }

  ParsedCommandLine parsed = ReadArguments(command, fuzz::Arguments(sections[0]));
  if (!parsed.help_read) Validate(command, parsed);

  const std::size_t options = command.Options().size();
  for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
    FUZZ_CHECK(parsed.entries[i].option < options);
    for (std::size_t j = 0; j < i; ++j) {
      FUZZ_CHECK(parsed.entries[j].option != parsed.entries[i].option);
    }
    if (parsed.entries[i].defaulted) FUZZ_CHECK(parsed.entries[i].values.size() == 1);
    FUZZ_CHECK(parsed.entries[i].secret_values.size() <= parsed.entries[i].values.size());
  }
  // Marks stay within their lists; the first unmatched argument follows none.
  FUZZ_CHECK(parsed.secret_unmatched.size() <= parsed.unmatched.size());
  FUZZ_CHECK(parsed.after_unmatched.size() <= parsed.unmatched.size());
  FUZZ_CHECK(!IsMarked(parsed.after_unmatched, 0));
  for (const auto& token : parsed.tokens) {
    if (token.kind == TokenKind::Option || token.kind == TokenKind::OptionValue) {
      FUZZ_CHECK(token.entry < parsed.entries.size());
    }
    if (token.kind == TokenKind::OptionValue) {
      FUZZ_CHECK(token.value < parsed.entries[token.entry].values.size());
    }
    if (token.kind == TokenKind::Unmatched) FUZZ_CHECK(token.value < parsed.unmatched.size());
  }
  for (const auto& error : parsed.errors) {
    FUZZ_CHECK(!error.message.empty());
    if (error.item == ErrorItem::Entry || error.item == ErrorItem::EntryValue) {
      FUZZ_CHECK(error.entry < parsed.entries.size());
    }
  }
  return 0;
}
