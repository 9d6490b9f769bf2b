// Whole games on the real game table: "Scenes/GameScene" from our scene builder, the real engine
// searching on its worker thread, stored preferences in a temporary folder, silent audio, the
// virtual clock. The mode and the other hand-over values are set as the menu sets them before
// it loads the scene; every move is a tap at the centre of a named object, as a finger would.
// Built on the table's shared fixture (tests/table_common/table_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "data/json_manager.h"
#include "platform/services/system.h"
#include "table/ai_game_menu.h"
#include "table/pool_manager.h"
#include "tests/table_common/table_fixture.h"

namespace scenario {

using plat::GameObject;
using Mode = FIGHT_SCENE_MODE;

constexpr int kAI = static_cast<int>(Mode::FIGHT_MODE_DuiYiAI);
constexpr int kDouble = static_cast<int>(Mode::FIGHT_MODE_DuiYiDouble);
constexpr int kPuzzle = static_cast<int>(Mode::FIGHT_MODE_CanJu);
constexpr int kRecord = static_cast<int>(Mode::FIGHT_MODE_QiPu);
constexpr int kRank = static_cast<int>(Mode::FIGHT_MODE_RANK);

using table_test::Dll;
using table_test::Mv;
using table_test::Sq;

// The 90 board squares of the engine, file by file.
inline std::vector<int> BoardSquares() {
  std::vector<int> out;
  for (int x = 3; x <= 11; ++x)
    for (int y = 3; y <= 12; ++y) out.push_back(x + 16 * y);
  return out;
}
// What stands on each board square, in the order of BoardSquares().
inline std::vector<int> EngineBoard() {
  std::vector<int> out;
  for (int sq : BoardSquares()) out.push_back(Dll().ucpcSquares(sq));
  return out;
}

// The piece on square sq of a board taken with EngineBoard() or FenBoard().
inline int PieceIn(const std::vector<int>& board, int sq) {
  const std::vector<int> squares = BoardSquares();
  for (size_t i = 0; i < squares.size() && i < board.size(); ++i)
    if (squares[i] == sq) return board[i];
  return 0;
}

constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

// The engine's piece codes of a FEN's placement, in the order of BoardSquares(): the first row
// is Black's back rank (y = 3).
inline std::vector<int> FenBoard(const std::string& fen) {
  int cell[16][16] = {};
  int x = 3, y = 3;
  for (char c : fen) {
    if (c == ' ') break;
    if (c == '/') {
      ++y;
      x = 3;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      x += c - '0';
    } else {
      const std::string kinds = "kabnrcp";
      const size_t kind = kinds.find(static_cast<char>(std::tolower(c)));
      if (kind == std::string::npos) return {};
      cell[x][y] = static_cast<int>(kind) + (std::isupper(static_cast<unsigned char>(c)) ? 8 : 16);
      ++x;
    }
  }
  std::vector<int> out;
  for (int sq : BoardSquares()) out.push_back(cell[sq & 15][sq >> 4]);
  return out;
}

inline std::string TextOf(GameObject* go) {
  if (!go) return "<none>";
  auto* text = go->GetComponentInChildren<plat::Text>(true);
  return text ? text->text : "<no text>";
}

class ScenarioTest : public table_test::GameSceneTest {
 public:
  ScenarioTest() : ScenarioTest(plat::ClockSource::Virtual) {}
  explicit ScenarioTest(plat::ClockSource clock)
      : GameSceneTest(plat::Application::Options{clock, {540, 960}}) {}

  // A puzzle game: the puzzle list the puzzle menu would have loaded, and the chosen number.
  // `mates`, when given, are the puzzles' proven mate lengths (Red moves).
  void OpenPuzzle(const std::vector<std::string>& fens, int level,
                  const std::vector<int>& mates = {}) {
    DefineData::LEVELNUM = level;
    DefineData::CanjuTextstr = std::to_string(level);
    Open(kPuzzle, [fens, mates] {
      auto list = std::make_unique<JsonManager::ChallengeList>();
      for (size_t i = 0; i < fens.size(); ++i) {
        TagChallengeView puzzle;
        puzzle.id = static_cast<int>(i) + 1;
        puzzle.m_Fen = fens[i];
        if (i < mates.size()) puzzle.mate = mates[i];
        list->push_back(puzzle);
      }
      JsonManager::Ins()->m_tagChaView = std::move(list);
    });
  }

  // The level menu of a game against the computer: a colour ("Toggle1" red, "Toggle2" black)
  // and start. The toggles are found under their own group: both groups name them "ToggleN".
  void StartFromLevelMenu(const char* colour) {
    ASSERT_TRUE(ui->AILevelPanel->activeInHierarchy()) << "the level menu is showing";
    AIGameMenu* menu = ui->AILevelPanel->GetComponentInChildren<AIGameMenu>();
    ASSERT_NE(menu, nullptr);
    plat::Transform* toggle = menu->FIRST_Toggle->transform()->Find(colour);
    ASSERT_NE(toggle, nullptr) << colour;
    Tap(toggle->gameObject());
    Tap(menu->OnClickStart.get());
  }

  // Seeds the table's colour draw of ranked and matched games so that the player gets `colour`
  // (0 red, 1 black). Call it before the scene starts (in Open's beforeStart).
  static void DrawColour(int colour) {
    for (uint64_t seed = 1;; ++seed) {
      plat::RandomSource probe(seed);
      if ((probe.Range(0, 2) == 1) == (colour == 0)) {
        GamePad::Ins()->_random.Seed(seed);
        return;
      }
    }
  }

  // ---- Looking at the board ----

  // The piece object standing on the point that shows engine square sq, or null.
  GameObject* PieceOnSquare(int sq) {
    int x, y;
    pad->PointOfSquare(sq, x, y);
    return PoolManager::Ins()->getSpriteByTag(pad->ChessObj.get(), pad->getTagByInitXY(x, y)).first;
  }
  std::vector<GameObject*> ActivePieces() {
    std::vector<GameObject*> out;
    for (int i = 0; i < pad->ChessObj->childCount(); ++i)
      if (pad->ChessObj->child(i)->activeSelf()) out.push_back(pad->ChessObj->child(i));
    return out;
  }

  // A good move for the side to move, searched on the main thread while the table is idle: the
  // "player" of a whole game.
  int PlayerMove(int depth) {
    Dll().SetPositionStruct(depth);
    Dll().SearchMain();
    return Dll().GetResult();
  }

  // The scene shows exactly the engine's position: a piece object of the right colour on the
  // point of every occupied square, drawn where the point is, and no other piece object shown.
  void ExpectBoardMatchesEngine() {
    int pieces = 0;
    for (int sq : BoardSquares()) {
      const int pc = Dll().ucpcSquares(sq);
      GameObject* piece = PieceOnSquare(sq);
      int x, y;
      pad->PointOfSquare(sq, x, y);
      if (pc == 0) {
        EXPECT_EQ(piece, nullptr) << "a piece object on the empty point " << x << "," << y;
        continue;
      }
      ++pieces;
      if (!piece) {
        ADD_FAILURE() << "no piece object for engine piece " << pc << " on point " << x << "," << y;
        continue;
      }
      EXPECT_TRUE(piece->activeSelf()) << piece->name;
      EXPECT_TRUE(piece->CompareTag(pc < 16 ? "red" : "black")) << piece->name << " shows " << pc;
      const plat::Vec3 at = piece->transform()->position();
      const plat::Vec3 want = PointObject(x, y)->transform()->position();
      EXPECT_NEAR(at.x, want.x, 0.5f) << piece->name;
      EXPECT_NEAR(at.y, want.y, 0.5f) << piece->name;
    }
    EXPECT_EQ(static_cast<int>(ActivePieces().size()), pieces) << "piece objects off the board";
  }
};

}  // namespace scenario
