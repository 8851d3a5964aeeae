/*
 * Checks ParseCommandLine through the two things it returns, an error text and a set of options.
 * Bad argument lists are run from a table and each must give one exact message; good lists must
 * give an empty error and the values they name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using Blockhaul::ParseCommandLine;

namespace {

// Every option that takes a value refuses a missing, empty or malformed one with one line
// naming the option (the game then exits with status 2).
TEST(CommandLine, MalformedValuesAreRefusedNamingTheOption) {
  // The row with an empty --screenshot also passes --frames 10, so the rule that --screenshot
  // needs --frames cannot be what refuses it. In the row --save-dir --headless the second word
  // counts as the next option, not as a directory.
  struct Case {
    std::vector<std::string> args;
    // Compared as whole text, so new wording in the parser has to be copied here.
    const char* error;
  } cases[] = {
      {{"--save-dir", ""}, "option --save-dir needs a value, not an empty text"},
      {{"--data", ""}, "option --data needs a value, not an empty text"},
      {{"--frames", "10", "--screenshot", ""}, "option --screenshot needs a value, not an empty text"},
      {{"--frames", ""}, "option --frames needs a value, not an empty text"},
      {{"--size", ""}, "option --size needs a value, not an empty text"},
      {{"--save-dir"}, "option --save-dir needs a value"},
      {{"--save-dir", "--headless"}, "option --save-dir needs a value"},
      {{"--frames", "0"}, "option --frames needs a positive whole number, not '0'"},
      {{"--frames", "12x"}, "option --frames needs a positive whole number, not '12x'"},
      {{"--size", "10x10"}, "option --size needs WIDTHxHEIGHT between 64 and 8192, not '10x10'"},
      {{"--screenshot", "a.png"}, "option --screenshot needs --frames N"},
      {{"--level", ""}, "option --level needs a value, not an empty text"},
      {{"--level", "0"}, "option --level needs a level number from 1 to 100000, not '0'"},
      {{"--level", "100001"}, "option --level needs a level number from 1 to 100000, not '100001'"},
      {{"--level", "2b"}, "option --level needs a level number from 1 to 100000, not '2b'"},
      {{"--input", ""}, "option --input needs a value, not an empty text"},
      {{"--record", "--headless"}, "option --record needs a value"},
      {{"--record", "a.input", "--input", "b.input"}, "options --record and --input cannot be used together"},
      {{"--nope"}, "unknown option '--nope' (see --help)"},
  };
  for (const Case& c : cases) {
    // All rows fail at the same line below, so the arguments are added to the message to tell them
    // apart.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
  }
}

TEST(CommandLine, WellFormedValuesAreTaken) {
  auto r = ParseCommandLine({"--headless", "--frames", "30", "--save-dir", "/tmp/s", "--data", "d", "--size", "600x900"});
  // Ends the test on a refused line, before the checks below compare options that were not filled
  // in.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 30);
  EXPECT_EQ(r.options.saveDir, "/tmp/s");
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_EQ(r.options.width, 600);
  EXPECT_EQ(r.options.height, 900);
  EXPECT_FALSE(r.options.autoplay);
  // 0 lies outside the 1 to 100000 that --level accepts, so it cannot be confused with a requested
  // level.
  EXPECT_EQ(r.options.level, 0) << "the player's own level unless asked";

  auto developer = ParseCommandLine({"--autoplay", "--fixed-step", "--level", "2"});
  ASSERT_EQ(developer.error, "");
  EXPECT_TRUE(developer.options.autoplay);
  EXPECT_TRUE(developer.options.fixedStep);
  EXPECT_EQ(developer.options.level, 2);

  // Parsed in separate calls, because --record and --input together are refused.
  EXPECT_EQ(ParseCommandLine({"--record", "run.input"}).options.recordPath, "run.input");
  EXPECT_EQ(ParseCommandLine({"--headless", "--input", "bug.input"}).options.inputPath, "bug.input");
}

}  // namespace
