#include "cli/registration.hpp"

#include <cstdint>
#include <string>

#include "platform/console.hpp"
#include "platform/path.hpp"
#include "platform/temp.hpp"
#include "platform/tool.hpp"

namespace jwtmint::cli {
namespace {

constexpr char16_t kToolName[] = u"completion-register";
constexpr char16_t kFolderPrefix[] = u"completion-registration-";
constexpr std::size_t kMaxNameInMarker = 64;

// 64-bit FNV-1a over the UTF-16 code units, as 16 lower-case hex digits.
Text ShortHash(TextView text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char16_t unit : text) {
    hash ^= unit;
    hash *= 1099511628211ULL;
  }
  // Digits are filled from the last place backwards, lowest four bits first, so leading zeros
  // stay: 0x1F ends in "001f" and the length is fixed at 16.
  Text digits(16, u'0');
  for (std::size_t i = digits.size(); i-- > 0; hash >>= 4) {
    digits[i] = u"0123456789abcdef"[hash & 0xF];
  }
  return digits;
}

std::string MarkerRecord(const platform::ToolRun& run) {
  const std::string line_end = ToUtf8(platform::kLineEnd);
  if (!run.started) return "not started: " + ToUtf8(run.failure) + line_end;
  return "exit code: " + std::to_string(run.exit_code) + line_end + run.output;
}

}  // namespace

void RegisterCompletion(const Command& command, const Text& program_path) {
  const Text folder =
      platform::JoinPath(platform::TemporaryFolder(), kFolderPrefix + platform::UserTag());
  const Text marker = command.Name().substr(0, kMaxNameInMarker) + u"-" + ShortHash(program_path);
  if (platform::PathExists(platform::JoinPath(folder, marker))) return;

  platform::CreatePrivateFolder(folder);
  const Text file_name(platform::WithoutExtension(platform::FileName(program_path)));
  const platform::ToolRun run = platform::RunTool(kToolName, {program_path, file_name});
  // A marker that cannot be written only means the tool runs again next time.
  platform::WriteNewPrivateFile(folder, marker, MarkerRecord(run));
}

}  // namespace jwtmint::cli
