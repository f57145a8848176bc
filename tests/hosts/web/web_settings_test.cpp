/*
 * Checks how webSettingsFromQuery reads the query of a page address into a program, its arguments
 * and the way the run is timed. The program must be in the list the caller passes. Any of the
 * parameters clock, keys and until switches the run from live to fixed time, while scale and
 * timing don't. A refused query returns false with an error naming the trouble, and leaves the
 * settings as they were.
 */
#include "hosts/web/web_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spin {
namespace {

// The order matters: the first name is the default when the address gives no program, and error
// messages list the names in this order.
constexpr std::string_view kPrograms[] = {"spinsong", "spinpace", "spinkeys"};

TEST(WebSettings, AnEmptyAddressRunsSpinsongLiveWithNoArguments) {
  WebSettings settings;
  std::string error;
  ASSERT_TRUE(webSettingsFromQuery(kPrograms, "", settings, error));
  EXPECT_EQ(settings.program, "spinsong");
  EXPECT_EQ(settings.arguments, "");
  EXPECT_FALSE(settings.fixedTime);
  // A lone "?" counts as an empty query.
  ASSERT_TRUE(webSettingsFromQuery(kPrograms, "?", settings, error));
  EXPECT_FALSE(settings.fixedTime);
}

TEST(WebSettings, ProgramArgumentsAndTheFixedTimeParameters) {
  WebSettings settings;
  std::string error;
  // "+" is the clock's own separator, not an encoded blank; %20 is one.
  ASSERT_TRUE(webSettingsFromQuery(
      kPrograms, "?program=spinkeys&args=-i%20-S%3F&clock=100.5+0.25&keys=9=x%202=esc&until=12",
      settings, error))
      << error;
  EXPECT_EQ(settings.program, "spinkeys");
  EXPECT_EQ(settings.arguments, "-i -S?");
  EXPECT_TRUE(settings.fixedTime);
  // The value "100.5+0.25" is split at the plus into start and step.
  EXPECT_EQ(settings.clockStart, 100.5);
  EXPECT_EQ(settings.clockStep, 0.25);
  // "9=x%202=esc" decodes to "9=x 2=esc": two entries, separated by the blank, each TIME=KEY.
  // Sorting by time puts the later-written 2=esc first, and the name "esc" becomes the Escape
  // character.
  ASSERT_EQ(settings.keys.size(), 2u);
  EXPECT_EQ(settings.keys[0].time, 2.0);  // in time order
  EXPECT_EQ(settings.keys[0].text, "\x1b");
  EXPECT_EQ(settings.keys[1].text, "x");
  ASSERT_TRUE(settings.until.has_value());
  EXPECT_EQ(*settings.until, 12.0);
}

TEST(WebSettings, AnyOneFixedTimeParameterTurnsTheModeOn) {
  // Being present is enough: an empty key list and an end at 0 turn the mode on too.
  for (const char* query : {"clock=43200", "keys=", "until=0"}) {
    WebSettings settings;
    std::string error;
    ASSERT_TRUE(webSettingsFromQuery(kPrograms, query, settings, error)) << query << ": " << error;
    EXPECT_TRUE(settings.fixedTime) << query;
    // The step used when the clock parameter gives only a start, or is absent.
    EXPECT_EQ(settings.clockStep, 0.001) << query;
  }
}

TEST(WebSettings, TheScaleAndTheTimingLeaveTheRunLive) {
  for (const char* query :
       {"scale=whole", "scale=sharp&program=spinkeys", "scale=smooth", "timing=1"}) {
    WebSettings settings;
    std::string error;
    EXPECT_TRUE(webSettingsFromQuery(kPrograms, query, settings, error)) << query << ": " << error;
    EXPECT_FALSE(settings.fixedTime) << query;
    // True for the last query only, so the other three check that debugTiming stays off.
    EXPECT_EQ(settings.debugTiming, std::string_view(query) == "timing=1") << query;
  }
}

TEST(WebSettings, UnknownNamesAndValuesAreRefusedWithTheirName) {
  const struct {
    const char* query;
    // Only a part of the error, searched for within it, so a row may give just the words that
    // matter.
    const char* message;
  } cases[] = {
      {"program=spinwhirl", "address parameter \"program\": unknown program \"spinwhirl\""},
      {"program=SPINSONG", "unknown program \"SPINSONG\""},
      {"clock=noon", "address parameter \"clock\": expected START"},
      {"clock=86400", "address parameter \"clock\""},
      {"keys=1=xy", "address parameter \"keys\": unknown key \"xy\""},
      {"keys=x", "address parameter \"keys\": expected TIME=KEY"},
      {"until=soon", "address parameter \"until\": expected seconds"},
      {"until=1e308", "address parameter \"until\": expected seconds up to 1000000000"},
      {"until=1000000001", "address parameter \"until\""},
      {"colour=red", "unknown address parameter \"colour\""},
      {"scale=crisp", "address parameter \"scale\": expected whole, sharp or smooth"},
      {"timing=yes", "address parameter \"timing\": expected 0 or 1"},
      {"program", "unknown program \"\""},
      {"args=%zz", "malformed %-escape"},
      {"args=%4", "malformed %-escape"},
  };
  for (const auto& c : cases) {
    WebSettings settings;
    // A marker no query contains: if it survives, the failed call didn't write the program.
    settings.program = "kept";
    std::string error;
    EXPECT_FALSE(webSettingsFromQuery(kPrograms, c.query, settings, error)) << c.query;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.query << ": " << error;
    EXPECT_EQ(settings.program, "kept") << "a refused address changes nothing";
  }
}

TEST(WebSettings, TheProgramsComeFromTheGivenList) {
  // Without "spinsong" in the list, the default moves to "spinpace" and asking for "spinsong" is
  // an error.
  constexpr std::string_view two[] = {"spinpace", "spinkeys"};
  WebSettings settings;
  std::string error;
  ASSERT_TRUE(webSettingsFromQuery(two, "", settings, error));
  EXPECT_EQ(settings.program, "spinpace");
  EXPECT_FALSE(webSettingsFromQuery(two, "program=spinsong", settings, error));
  EXPECT_NE(error.find("use spinpace or spinkeys"), std::string::npos) << error;
  EXPECT_FALSE(webSettingsFromQuery(kPrograms, "program=x", settings, error));
  // Three names are joined with a comma and a final "or", two with "or" alone.
  EXPECT_NE(error.find("use spinsong, spinpace or spinkeys"), std::string::npos) << error;
}

TEST(WebSettings, PercentDecodingKeepsEveryByte) {
  std::string out;
  // Decoding goes over the text once: "%25" gives "%", which starts no new escape. Hex digits may
  // be in either case, "+" stays a plus, and the two UTF-8 bytes of é come out unchanged.
  ASSERT_TRUE(percentDecoded("a%2Bb%25%3d+%C3%A9", out));
  EXPECT_EQ(out, "a+b%=+\xC3\xA9");
}

}  // namespace
}  // namespace spin
