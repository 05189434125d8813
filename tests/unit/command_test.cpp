#include "cli/command.hpp"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/outcome.hpp"
#include "recording_console.hpp"

namespace jwtmint::cli {
namespace {

// A handle reads its option's value as its own type, and no other.
template <typename T, typename Id>
concept ReadsAs = requires(const Values& values, Id id) {
  { values.Get(id) } -> std::same_as<const T&>;
  { values.Find(id) } -> std::same_as<std::optional<T>>;
};
static_assert(ReadsAs<Text, OptionId<Text>>);
static_assert(ReadsAs<std::int32_t, OptionId<std::int32_t>>);
static_assert(!ReadsAs<std::int32_t, OptionId<Text>>);
static_assert(!ReadsAs<Text, OptionId<std::int32_t>>);
static_assert(!ReadsAs<Text, std::size_t>);
// Adding an option gives the handle of its type; a default must be of it.
static_assert(
    std::same_as<decltype(std::declval<Command&>().Add(std::declval<ValueOption<std::int32_t>>())),
                 OptionId<std::int32_t>>);
static_assert(!std::is_invocable_v<decltype(&ValueOption<std::int32_t>::SetDefault),
                                   ValueOption<std::int32_t>&, Text>);
static_assert(!std::is_invocable_v<decltype(&ValueOption<Text>::SetDefault), ValueOption<Text>&,
                                   std::int32_t>);

// What the handler of the test command saw.
struct Seen {
  bool ran = false;
  Text name;
  std::int32_t count = 0;
  std::optional<Text> note;
};

// "--note", "--name"/"-n" (required), a flag, "--count" (default 3), in
// that order, so that handles and positions differ from the reading order.
Command TestCommand(Seen& seen) {
  ValueOption<Text> note_option(u"--note", u"A note.");
  ValueOption<Text> name_option(u"--name", u"A name.");
  name_option.SetRequired(true);
  name_option.AddAlias(u"-n");
  ValueOption<std::int32_t> count_option(u"--count", u"A count.");
  count_option.SetDefault(3);
  Command command(u"tool", u"A tool.");
  const OptionId<Text> note = command.Add(std::move(note_option));
  const OptionId<Text> name = command.Add(std::move(name_option));
  command.Add(Option(u"--flag", u"A flag.", ValueKind::None));
  const OptionId<std::int32_t> count = command.Add(std::move(count_option));
  command.SetHandler([&seen, note, name, count](const Values& values, platform::Console& console) {
    seen = {true, values.Get(name), values.Get(count), values.Find(note)};
    console.Write(platform::Stream::Out, u"ran");
    return 0;
  });
  AddDefaultOptions(command);
  return command;
}

TEST(TypedBinding, TheHandlerReadsEachValueByItsHandle) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
    std::int32_t count;
    std::optional<std::string> note;
  };
  const Case cases[] = {
      {{"-n", "x"}, "x", 3, std::nullopt},
      {{"--count", "+007", "--note", "", "--name", "y"}, "y", 7, ""},
      {{"--flag", "--note=z", "--name:w", "--count", "-2147483648"}, "w", INT32_MIN, "z"},
      {{"--count", "3", "-n", "--note"}, "--note", 3, std::nullopt},
  };
  for (const auto& c : cases) {
    Seen seen;
    const Command command = TestCommand(seen);
    Launch launch;
    for (const auto& arg : c.args) launch.arguments.push_back(FromUtf8(arg));
    const Outcome outcome = Decide(command, ReadCommandLine(command, launch), launch);
    testing::RecordingConsole console;
    EXPECT_EQ(WriteOutcome(outcome, command, console), 0) << c.name;
    ASSERT_TRUE(seen.ran) << c.name;
    // The handler writes on the console that the facility was given.
    EXPECT_EQ(console.out, "ran") << c.name;
    EXPECT_EQ(ToUtf8(seen.name), c.name);
    EXPECT_EQ(seen.count, c.count) << c.name;
    ASSERT_EQ(seen.note.has_value(), c.note.has_value()) << c.name;
    if (c.note) {
      EXPECT_EQ(ToUtf8(*seen.note), *c.note) << c.name;
    }
  }
}

TEST(TypedBinding, GetOfAnOptionWithoutAValueRaises) {
  Command command(u"tool", u"A tool.");
  const OptionId<Text> note = command.Add(ValueOption<Text>(u"--note", u"A note."));
  const OptionId<std::int32_t> count = command.Add(ValueOption<std::int32_t>(u"--count", u""));
  const Values values({std::nullopt, Value(std::int32_t{4})});
  EXPECT_THROW(values.Get(note), std::bad_optional_access);
  EXPECT_EQ(values.Find(note), std::nullopt);
  EXPECT_EQ(values.Get(count), 4);
  EXPECT_EQ(values.Find(count), std::optional<std::int32_t>(4));
  EXPECT_EQ(note.Index(), 0u);
  EXPECT_EQ(count.Index(), 1u);
}

}  // namespace
}  // namespace jwtmint::cli
