/*
 * Checks the text helpers byte by byte: joining arguments into a command tail, changing the case
 * of plain letters alone, searching with positions from 1, and making one-byte strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/text.h"

namespace spin {
namespace {

// Puts the program name in front as argv[0], which commandTailOf must leave out of its result.
std::string tailOf(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "spinsong");
  return commandTailOf(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandTail, JoinsArgumentsDropsLeadingBlanksAndCapitalises) {
  EXPECT_EQ(tailOf({}), "");
  EXPECT_EQ(tailOf({"-s", "-i"}), "-S -I");
  EXPECT_EQ(tailOf({"  /?x", "m"}), "/?X M");
  EXPECT_EQ(tailOf({"", "", "a"}), "A");
  // Only a to z change: other bytes pass as they are.
  EXPECT_EQ(tailOf({"\xe4z{"}), "\xe4Z{");
}

TEST(LowerCase, ChangesOnlyAToZ) {
  EXPECT_EQ(lowerCase("-S?AZ@[`az"), "-s?az@[`az");
  EXPECT_EQ(lowerCase("\xc4"), "\xc4");
}

TEST(Find, OneBasedFirstOccurrenceOrZero) {
  EXPECT_EQ(find("-S -I", "-I"), 4);
  EXPECT_EQ(find("-s-s", "-s"), 1);
  EXPECT_EQ(find("-s", "-S"), 0);
  EXPECT_EQ(find("", "?"), 0);
  EXPECT_EQ(find("?", "?"), 1);
}

TEST(Character, IsOneByteEvenForZero) {
  // Built by count, as a plain literal would end at the zero byte.
  EXPECT_EQ(character(0), std::string(1, '\0'));
  EXPECT_EQ(character(27), "\x1b");
  EXPECT_EQ(character(65), "A");
}

}  // namespace
}  // namespace spin
