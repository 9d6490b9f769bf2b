// The converter's command line and the clean-up of titles the shipped tables show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/content/options.h"
#include "tools/content/titles.h"

namespace {

TEST(ContentTitles, CleanUpKeepsWhatBelongsToTheTitle) {
  struct Case {
    const char* raw;
    const char* want;
  };
  // A leading number goes whether a dot, "、" or nothing follows it, but a number that counts
  // something (1959年, 3局) stays, and so does a title that is all digits, which would otherwise end
  // up empty.
  const Case listNumbers[] = {
      {"059.弃马破象", "弃马破象"}, {"10高横车", "高横车"},
      {"3、炮打中卒", "炮打中卒"},  {"1959年全国赛", "1959年全国赛"},
      {"3局 决胜", "3局 决胜"},     {"123", "123"},
      {"第一局", "第一局"},
  };
  for (const Case& c : listNumbers) EXPECT_EQ(content::WithoutListNumber(c.raw), c.want) << c.raw;
  EXPECT_EQ(content::PuzzleTitle("竹香斋二集－第25局江村渔火"), "江村渔火");
  EXPECT_EQ(content::PuzzleTitle("震惊百里1"), "震惊百里");
  EXPECT_EQ(content::Collapse("  a \u3000\t b  "), "a b");
  // Damage the sources left in titles is repaired or dropped; a real name keeps its characters.
  EXPECT_EQ(content::RepairText("野马操田-２"), "野马操田-2");
  // U+E027 is a private-use character, which the record table's title test refuses in shipped
  // names.
  EXPECT_EQ(content::RepairText("剪棘开径\ue027"), "剪棘开径");
  // Either placeholder, 囗 or the full-width ？, marks a title as damaged; the next case has ？
  // alone.
  EXPECT_TRUE(content::HasDamage("刘囗？如"));
  EXPECT_TRUE(content::HasDamage("刘？如"));
  EXPECT_FALSE(content::HasDamage("钱梦吾 中炮对顺炮"));
  EXPECT_EQ(content::RepairText("钱梦吾 中炮对顺炮"), "钱梦吾 中炮对顺炮");
  // Two tabs in a row give an empty field, so later fields keep their positions.
  EXPECT_EQ(content::SplitTabs("a\t\tb"), (std::vector<std::string>{"a", "", "b"}));
}

// A source's file number becomes the book's numbering; files sort as their books number them.
TEST(ContentTitles, BookNumberingAndOrder) {
  EXPECT_EQ(content::BookNumbering("列炮破敛炮018"), "第18局 列炮破敛炮");
  // The number goes between the two parts of the name: "J004" after the second part becomes 第4局
  // after the first.
  EXPECT_EQ(content::BookNumbering("让双马-巡河炮破左单提马J004"), "让双马 第4局 巡河炮破左单提马");
  // Only the digits at the very end are the number; the （1） stays in the title.
  EXPECT_EQ(content::BookNumbering("借炮使马（1）004"), "第4局 借炮使马（1）");
  EXPECT_EQ(content::BookNumbering("炮兵胜士象全2"), "炮兵胜士象全2");
  EXPECT_EQ(content::BookNumbering("1959"), "1959");
  // The comparison is strict, so two files with equal keys fail the check in either order.
  auto before = [](const char* a, const char* b, const char* book) {
    const auto ka = content::BookOrderKey(a, book), kb = content::BookOrderKey(b, book);
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
  };
  EXPECT_TRUE(before("x/“出”字 第二局.xqf", "x/“出”字 第三局.xqf", "自出洞来无敌手"));
  // 自 comes before 出 in the book's own title, so its fifth game precedes the first game of 出.
  EXPECT_TRUE(before("x/“自”字 第五局.xqf", "x/“出”字 第一局.xqf", "自出洞来无敌手"));
  // Numbers compare by value: as plain text, 10 would sort before 2.
  EXPECT_TRUE(before("x/第2局让先.XQF", "x/第10局得先.XQF", "梅花变法谱"));
  EXPECT_TRUE(before("x/中卷/第14局.XQF", "x/下卷/第02局.XQF", "梅花泉"));
  EXPECT_TRUE(before("x/双马饮泉005.xqf", "x/列炮破敛炮018.xqf", "橘中秘"));
  // The game number outranks the 甲/乙 prefix: 一 comes before 三.
  EXPECT_TRUE(before("x/乙 局一.XQF", "x/甲 局三.XQF", "吴氏梅花谱"));
  EXPECT_TRUE(before("x/车和士象全1.xqf", "x/车和士象全2.xqf", "橘中秘"));
}

TEST(ContentOptions, ReadsFlagsAnywhereAndRefusesWhatItDoesNotKnow) {
  std::string error;
  // The three folder and file arguments keep their order although flags stand between them.
  auto o = content::ParseOptions({"src", "--records-only", "out", "--threads", "8", "cert",
                                  "--budget", "500", "--cache", "c", "--short-budget", "70"},
                                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->sourceDir, "src");
  EXPECT_EQ(o->outDir, "out");
  EXPECT_EQ(o->certPath, "cert");
  EXPECT_EQ(o->threads, 8u);
  EXPECT_EQ(o->budget, 500u);
  EXPECT_EQ(o->shortBudget, 70u);
  EXPECT_EQ(o->cachePath, "c");
  EXPECT_TRUE(o->recordsOnly);
  EXPECT_FALSE(o->starsOnly);

  o = content::ParseOptions({"s", "o", "c", "--stars-only", "--star-budget", "900"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->starsOnly);
  EXPECT_EQ(o->starBudget, 900u);

  const std::vector<std::vector<std::string>> bad = {
      {"a", "b", "c", "--thread", "2"},  // a misspelt flag is no folder name
      {"a", "b", "c", "--threads"},      // a flag without its value
      {"a", "b", "c", "--threads", "x"},
      {"a", "b", "c", "--budget", "12k"},
      {"a", "b", "c", "--short-budget", "0"},
      {"a", "b", "c", "--star-budget", "-1"},
      {"a", "b"},
      {"a", "b", "c", "d"},
  };
  for (const auto& args : bad) {
    // Cleared for each case, so a message left by an earlier one cannot pass the check below.
    error.clear();
    EXPECT_FALSE(content::ParseOptions(args, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
