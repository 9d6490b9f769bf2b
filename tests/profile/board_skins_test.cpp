// The boards table: the shipped rows are the boards players have saved (their sprites, keys,
// captions and prices never change), each names pictures that exist, and a table with a fault
// keeps the boards before it.
#include "profile/board_skins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/services/prefs.h"
#include "profile/define_types.h"
#include "profile_fixture.h"

namespace xqtest {
namespace {

class BoardSkinsTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    BoardSkins::Reload();
  }
  void TearDown() override {
    BoardSkins::Reload();
    ProfileTest::TearDown();
  }
};

TEST_F(BoardSkinsTest, ShippedTableHoldsTheFourBoardsPlayersHave) {
  struct Row {
    const char* sprite;
    const char* spriteTw;
    PlayerPad key;
    const char* caption;
    int price;
    bool confirm;
  };
  const Row rows[] = {
      {"pad1", "pad1_tw", PlayerPad::PadOne, "经典木纹", 0, true},
      {"pad2", "pad2_tw", PlayerPad::PadTwo, "青石", 200, true},
      {"pad3", "pad3_tw", PlayerPad::PadThree, "红木", 200, true},
      {"pad4", "pad4", PlayerPad::PadFour, "竹韵", 200, false},
  };
  const std::vector<BoardSkin>& boards = BoardSkins::All();
  ASSERT_EQ(boards.size(), std::size(rows));
  for (size_t i = 0; i < boards.size(); ++i) {
    SCOPED_TRACE(rows[i].sprite);
    EXPECT_EQ(boards[i].sprite, rows[i].sprite);
    EXPECT_EQ(boards[i].spriteTw, rows[i].spriteTw);
    EXPECT_EQ(boards[i].owned, ToString(rows[i].key));
    EXPECT_EQ(boards[i].caption, rows[i].caption);
    EXPECT_EQ(boards[i].price, rows[i].price);
    EXPECT_EQ(boards[i].confirm, rows[i].confirm);
  }
  EXPECT_EQ(BoardSkins::Pictures(),
            (std::vector<std::string>{"pad1", "pad2", "pad3", "pad4", "pad1_tw", "pad2_tw",
                                      "pad3_tw", "pad4"}));
}

// Every board of the table is drawn by the art generator: both its pictures are there.
TEST_F(BoardSkinsTest, EveryBoardsPicturesExist) {
  for (const BoardSkin& board : BoardSkins::All()) {
    EXPECT_TRUE(plat::SpriteExists(board.sprite)) << board.sprite;
    EXPECT_TRUE(plat::SpriteExists(board.spriteTw)) << board.spriteTw;
  }
}

// The board in use is the stored choice when it is a board; a new player's "123456" or a board
// that is gone draws the first. The free board is owned without its key.
TEST_F(BoardSkinsTest, BoardInUseAndOwnership) {
  const std::pair<const char*, const char*> cases[] = {
      {"pad3", "pad3"}, {"pad4", "pad4"}, {"123456", "pad1"}, {"pad5", "pad1"}, {"", "pad1"}};
  for (auto [stored, drawn] : cases) {
    DefineData::GetPlayerUserPadID = std::string(stored);
    ASSERT_NE(BoardSkins::InUse(), nullptr) << stored;
    EXPECT_EQ(BoardSkins::InUse()->sprite, drawn) << stored;
  }
  EXPECT_TRUE(BoardSkins::Owns(*BoardSkins::Find("pad1")));
  EXPECT_FALSE(BoardSkins::Owns(*BoardSkins::Find("pad2")));
  plat::PlayerPrefs::SetString("PadTwo", "1");
  EXPECT_TRUE(BoardSkins::Owns(*BoardSkins::Find("pad2")));
  EXPECT_EQ(BoardSkins::IndexOf("pad4"), 3);
  EXPECT_EQ(BoardSkins::IndexOf("PadFour"), -1) << "boards go by their sprite";
}

// A row with a fault ends the table there with one error line; the boards before it stay. A
// table that does not read gives no boards.
TEST_F(BoardSkinsTest, FaultyTableKeepsTheBoardsBeforeTheFault) {
  const std::string good = R"({"sprite": "a", "owned": "KeyA", "caption": "A", "price": 0})";
  struct Case {
    const char* name;
    std::string text;
    size_t kept;
  };
  const Case cases[] = {
      {"good", "[" + good + R"(, {"sprite": "b", "owned": "KeyB", "caption": "B", "price": 5,
                                   "sprite_tw": "b_tw", "confirm": false}])",
       2},
      {"no sprite", "[" + good + R"(, {"owned": "KeyB", "caption": "B", "price": 5}])", 1},
      {"empty key", "[" + good + R"(, {"sprite": "b", "owned": "", "caption": "B", "price": 5}])",
       1},
      {"price in text", "[" + good + R"(, {"sprite": "b", "owned": "KeyB", "caption": "B",
                                           "price": "200"}])",
       1},
      {"negative price", "[" + good + R"(, {"sprite": "b", "owned": "KeyB", "caption": "B",
                                            "price": -1}])",
       1},
      {"confirm in text", "[" + good + R"(, {"sprite": "b", "owned": "KeyB", "caption": "B",
                                             "price": 5, "confirm": "no"}])",
       1},
      {"same sprite", "[" + good + R"(, {"sprite": "a", "owned": "KeyB", "caption": "B",
                                         "price": 5}])",
       1},
      {"same key", "[" + good + R"(, {"sprite": "b", "owned": "KeyA", "caption": "B",
                                      "price": 5}])",
       1},
      {"a number", "[" + good + ", 7]", 1},
      {"first row bad", R"([{"sprite": "a"}, )" + good + "]", 0},
      {"no array", "{}", 0},
      {"no JSON", "[{", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScopedLogCapture log;
    const std::vector<BoardSkin> rows = BoardSkins::Read(c.text, "boards");
    EXPECT_EQ(rows.size(), c.kept);
    EXPECT_EQ(log.Contains("BoardSkins: boards"), c.kept != 2);
  }
  const std::vector<BoardSkin> rows = BoardSkins::Read(cases[0].text, "boards");
  EXPECT_EQ(rows[0].spriteTw, "a") << "no traditional picture: the same one";
  EXPECT_TRUE(rows[0].confirm) << "a purchase asks unless the row says not";
  EXPECT_EQ(rows[1].spriteTw, "b_tw");
  EXPECT_FALSE(rows[1].confirm);
  EXPECT_EQ(rows[1].price, 5);
}

// A missing table gives no boards, and nothing draws or counts as in use.
TEST_F(BoardSkinsTest, MissingTableGivesNoBoards) {
  plat::ScopedLogCapture log;
  plat::SetAssetFolder((folder_ / "no_assets").string());
  EXPECT_TRUE(BoardSkins::All().empty());
  EXPECT_EQ(BoardSkins::InUse(), nullptr);
  EXPECT_TRUE(BoardSkins::Pictures().empty());
  EXPECT_TRUE(log.Contains("BoardSkins: datajson/boards is missing"));
  plat::SetAssetFolder(XQ_ASSET_DIR);
}

}  // namespace
}  // namespace xqtest
