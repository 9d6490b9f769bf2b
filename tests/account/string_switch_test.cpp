// The local checks of a name and an identity number, as tables of cases.
#include "account/string_switch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/timer_tools.h"
#include "platform/services/prefs.h"

namespace {

using account::StringSwitch;

class StringSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("string_switch_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
  }
  void TearDown() override {
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(StringSwitchTest, AgeComesFromTheBirthDateInsideTheNumber) {
  struct Case {
    const char* what;
    std::string id, name;
    DateTime today;
    int result;
    const char* birthday;  // stored, or null when nothing is
    int age;               // stored, or -1 when nothing is
  };
  const DateTime jan2 = DateTime::Make(2027, 1, 2);
  const DateTime jun15 = DateTime::Make(2027, 6, 15);
  const Case cases[] = {
      {"adult", "110105199003071239", "张三", jan2, 1, "19900307", 37},
      {"15 characters: the 1900s", "110105800101001", "张三", jan2, 1, "19800101", 47},
      {"turns 18 today", "110105200901020011", "张三", jan2, 1, "20090102", 18},
      {"turns 18 tomorrow", "110105200901030011", "张三", jan2, 0, "20090103", 17},
      {"18 in an earlier month of the year", "110105200905150011", "张三", jun15, 1, "20090515",
       18},
      {"18 in a later month of the year", "110105200907010011", "张三", jun15, 0, "20090701", 17},
      {"a child", "110105201501010011", "张三", jan2, 0, "20150101", 12},
      {"120 years old", "110105190701010011", "张三", jan2, 1, "19070101", 120},
      {"more than 120 years ago", "110105190612310011", "张三", jan2, -1, "19061231", -1},
      {"born in a future year", "110105202801010011", "张三", jan2, -1, "20280101", -1},
      {"month and day are not range-checked", "110105199013990011", "张三", jan2, 1, "19901399",
       37},
      {"letters in the date", "1101051990AB070011", "张三", jan2, -1, "1990AB07", -1},
      {"17 characters", "11010519900307123", "张三", jan2, -1, nullptr, -1},
      {"counted in characters, not bytes", "一二三四五六19900101一二三X", "张三", jan2, 1,
       "19900101", 37},
      {"no number", "", "张三", jan2, -1, nullptr, -1},
      {"no name (asked first)", "", "", jan2, -2, nullptr, -1},
  };
  for (const Case& c : cases) {
    plat::PlayerPrefs::DeleteAll();
    EXPECT_EQ(StringSwitch::GetIDIsAudlt(c.id, c.name, c.today), c.result) << c.what;
    EXPECT_EQ(plat::PlayerPrefs::GetString(StringSwitch::kBirthdayKey, "none"),
              c.birthday ? c.birthday : "none")
        << c.what;
    EXPECT_EQ(plat::PlayerPrefs::GetInt(StringSwitch::kAgeKey, -1), c.age) << c.what;
  }
}

TEST_F(StringSwitchTest, NamesAreChineseCharactersWithAtMostOneMiddleDot) {
  struct Case {
    const char* name;
    bool valid;
    const char* what;
  } cases[] = {
      {"张三", true, "one run of ideographs"},
      {"买买提·艾力", true, "two runs joined by a middle dot U+00B7"},
      {"约翰•史密斯", true, "two runs joined by a bullet U+2022"},
      {"龥", true, "U+9FA5, the last of the range"},
      {"鿦", false, "U+9FA6, past the range"},
      {"㐀", false, "extension A lies outside the range"},
      {"Tom", false, "Latin letters"},
      {"张三a", false, "a Latin letter after ideographs"},
      {"张三1", false, "a digit"},
      {"张 三", false, "a blank (removed before the check, never accepted by it)"},
      {"·张三", false, "a dot with nothing before it"},
      {"张三·", false, "a dot with nothing after it"},
      {"张·三·丰", false, "two dots"},
      {"张··三", false, "two dots in a row"},
      {"张.三", false, "a full stop is no middle dot"},
      {"", false, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringSwitch::IsValidName(c.name), c.valid) << c.what;
}

TEST_F(StringSwitchTest, NumbersNeedEighteenCharactersAndTheirCheckCharacter) {
  struct Case {
    const char* number;
    bool valid;
    const char* what;
  } cases[] = {
      {"11010519491231002X", true, "check character X"},
      {"11010519491231002x", true, "a lower-case x is the same check character"},
      {"440524188001010014", true, "check digit 4"},
      {"110105199003071239", true, "check digit 9"},
      {"110105199003071230", false, "wrong check digit 0"},
      {"110105199003071238", false, "wrong check digit 8"},
      {"11010519491231002Y", false, "a letter other than X"},
      {"440524188001010011", false, "wrong check digit 1"},
      {"1101051949123100X2", false, "X only in the last place"},
      {"110105800101001", false, "15 characters"},
      {"11010519900307123", false, "17 characters"},
      {"1101051990030712399", false, "19 characters"},
      {"11010519900307123\uff19", false, "a full-width digit"},
      {"", false, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringSwitch::IsValidNumber(c.number), c.valid) << c.what;
}

TEST_F(StringSwitchTest, JudgeMapsTheRemainderToItsCheckCharacter) {
  // Remainder 0..10 of the weighted sum gives 1 0 X 9 8 7 6 5 4 3 2.
  const char* expected[] = {"1", "0", "X", "9", "8", "7", "6", "5", "4", "3", "2"};
  for (int remainder = 0; remainder < 11; ++remainder) {
    for (int total : {remainder, remainder + 11, remainder + 110}) {
      EXPECT_TRUE(StringSwitch::Judge(total, expected[remainder])) << total;
      EXPECT_FALSE(StringSwitch::Judge(total, expected[(remainder + 1) % 11])) << total;
    }
  }
  EXPECT_TRUE(StringSwitch::Judge(2, "x"));
  EXPECT_FALSE(StringSwitch::Judge(1, "x")) << "x stands only for 10";
  for (const char* notACheck : {"A", "", "10", " 1"}) {
    EXPECT_FALSE(StringSwitch::Judge(0, notACheck)) << '"' << notACheck << '"';
  }
}

TEST_F(StringSwitchTest, Md5SumIsLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(StringSwitch::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(StringSwitch::Md5Sum("张三"), "615db57aa314529aaa0fbe95b3e95bd3");
  // Leading zero bytes keep their two digits: MD5("a") opens with 0c.
  EXPECT_EQ(StringSwitch::Md5Sum("a"), "0cc175b9c0f1b6a831c399e269772661");
}

}  // namespace
