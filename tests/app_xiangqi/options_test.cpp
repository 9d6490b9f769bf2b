#include <gtest/gtest.h>

#include "app/xiangqi/options.h"

namespace app {
namespace {

TEST(Options, ParsesEveryOptionAndRefusesNonsense) {
  std::string error;
  auto ok = ParseOptions(
      {"--headless", "--script", "a.txt", "--data-dir", "/tmp/x", "--scene", "Scenes/Gallery"},
      error);
  ASSERT_TRUE(ok.has_value()) << error;
  EXPECT_TRUE(ok->headless);
  EXPECT_EQ(ok->script, "a.txt");
  EXPECT_EQ(ok->dataDir, "/tmp/x");
  EXPECT_EQ(ok->scene, "Scenes/Gallery");
  EXPECT_TRUE(ParseOptions({}, error).has_value());
  auto measured = ParseOptions({"--quit-after", "7.5", "--frame-stats"}, error);
  ASSERT_TRUE(measured.has_value()) << error;
  EXPECT_EQ(measured->quitAfter, 7.5);
  EXPECT_TRUE(measured->frameStats);
  EXPECT_EQ(measured->width, 540);
  EXPECT_EQ(measured->height, 960);
  auto tall = ParseOptions({"--size", "540x1170"}, error);
  ASSERT_TRUE(tall.has_value()) << error;
  EXPECT_EQ(tall->width, 540);
  EXPECT_EQ(tall->height, 1170);

  const std::vector<std::vector<std::string>> bad = {
      {"--headless"},          // nothing would move the clock
      {"--script"},            // value missing
      {"--data-dir", ""},      // empty value
      {"--fullscreen"},        // unknown
      {"--quit-after", "0"},   // never runs
      {"--quit-after", "5s"},  // not a number
      {"--quit-after", "inf"},
      {"--size", "540"},  // no height
      {"--size", "540x960px"},
      {"--size", "540*960"},
      {"--size", "10x10"},  // too small to show anything
  };
  for (const auto& args : bad) {
    error.clear();
    EXPECT_FALSE(ParseOptions(args, error).has_value()) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace app
