// The one check of a position from outside: a table of texts with the fault each must give,
// boards that are no board, and every position of random games, which must pass, with the
// engine's own check test deciding what the side not to move may be.
#include "engine/position_check.h"

#include <random>

#include "engine/facade.h"
#include "engine_test_util.h"

namespace xq {
namespace {

using F = PositionFault;

constexpr const char* kStart = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

TEST(EnginePositionCheck, FirstFaultOfEachText) {
  struct Case {
    std::string fen;
    F fault;
  };
  const std::string start = kStart;
  const Case cases[] = {
      {start, F::kNone},
      {start + " w", F::kNone},
      {start + " b", F::kNone},
      {start + " r", F::kNone},
      {start + " w - - 0 1", F::kNone},
      {"rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR w", F::kNone},  // E, H
      {"4k4/9/9/9/9/9/9/9/9/3K5 w", F::kNone},
      {"4k4/9/9/1P7/9/9/9/9/9/3K5 w", F::kNone},      // a pawn across the river
      {"4P4/4k4/9/9/9/9/9/9/9/3K5 w", F::kNone},      // a pawn behind the king: no check
      {"4k4/3n5/3N5/9/9/9/9/9/9/3K5 w", F::kNone},    // the horse's leg is blocked
      {"4k4/9/9/9/9/9/9/9/4R4/3K5 b", F::kNone},      // the side to move may be in check
      {"4k4/9/9/9/4p4/4p4/9/9/4C4/3K5 w", F::kNone},  // two screens
      // The form of the text.
      {"", F::kMalformed},
      {start + " x", F::kMalformed},
      {start + "/9", F::kMalformed},                                           // eleven ranks
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9 w", F::kMalformed},  // nine ranks
      {"rnbakabnr/8/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR", F::kMalformed},
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNRR", F::kMalformed},
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNX", F::kMalformed},
      {std::string("4k4/9/9/9/9/9/9/9/9/3K\0"
                   "4 w",
                   25),
       F::kMalformed},
      // Too many of a kind, before anything else on the board.
      {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1CC4C1/9/RNBAKABNR w", F::kTooManyPieces},
      {"3k5/9/9/9/9/9/9/9/9/3KK4 w", F::kTooManyPieces},  // three kings
      {"3k5/9/9/9/9/9/9/9/9/NNNK5 w", F::kTooManyPieces},
      {"3k5/9/9/P1P1P1P1P/P8/9/9/9/9/3K5 w", F::kTooManyPieces},
      // Points a piece can never reach.
      {"3k5/9/9/9/9/9/9/9/9/K8 w", F::kBadPoint},     // king out of its palace
      {"3k5/9/9/9/9/9/9/9/9/A2K5 w", F::kBadPoint},   // advisor on a1
      {"3k5/9/9/9/9/4B4/9/9/9/3K5 w", F::kBadPoint},  // bishop on e5
      {"3k5/9/9/9/9/2b6/9/9/9/3K5 w", F::kBadPoint},  // black bishop across the river
      {"3k5/9/9/9/9/9/9/P8/9/3K5 w", F::kBadPoint},   // pawn behind its start
      {"3k5/9/9/9/9/1P7/9/9/9/3K5 w", F::kBadPoint},  // pawn beside its file
      {"3k5/p8/9/9/9/9/9/9/9/3K5 w", F::kBadPoint},   // black pawn on its back ranks
      // Kings.
      {"3k5/9/9/9/9/9/9/9/9/9 w", F::kMissingKing},
      {"9/9/9/9/9/9/9/9/9/4K4 w", F::kMissingKing},
      {"3k5/9/9/9/9/9/9/9/9/3K5 w", F::kKingsFacing},
      {"3k5/9/9/9/9/9/9/9/9/3K5 b", F::kKingsFacing},
      // The side not to move in check, by each kind of piece.
      {"4k4/9/9/9/9/9/9/9/4R4/3K5 w", F::kWaitingInCheck},    // chariot
      {"4k4/9/3N5/9/9/9/9/9/9/3K5 w", F::kWaitingInCheck},    // horse
      {"4k4/9/9/9/4p4/9/9/9/4C4/3K5 w", F::kWaitingInCheck},  // cannon over a screen
      {"4k4/4P4/9/9/9/9/9/9/9/3K5 w", F::kWaitingInCheck},    // pawn in front
      {"3Pk4/9/9/9/9/9/9/9/9/3K5 w", F::kWaitingInCheck},     // pawn beside
      {"3k5/9/9/9/9/9/9/9/3p5/3K5 b", F::kWaitingInCheck},    // black pawn, Red in check
  };
  for (const Case& c : cases) {
    const PositionCheck check = CheckPosition(c.fen);
    EXPECT_EQ(check.fault, c.fault) << c.fen << ": " << check.text;
    EXPECT_EQ(check.ok(), c.fault == F::kNone) << c.fen;
    EXPECT_EQ(check.text.empty(), c.fault == F::kNone) << c.fen;
  }
  EXPECT_EQ(CheckPosition(cases[20].fen).text, "too many pieces of kind 'C'");
  EXPECT_EQ(CheckPosition("3k5/9/9/9/9/9/9/9/9/A2K5").text, "piece 'A' cannot stand on a1");
  // The game's door gives the same answer.
  EXPECT_EQ(DllInterfaceManager::CheckPosition("3k5/9/9/9/9/9/9/9/9/3KK4").fault,
            F::kTooManyPieces);
}

TEST(EnginePositionCheck, BoardsThatAreNoBoard) {
  uint8_t squares[256] = {};
  squares[COORD_XY(7, 12)] = 8;
  squares[COORD_XY(6, 3)] = 16;
  EXPECT_TRUE(CheckPosition(squares, 0).ok());
  EXPECT_EQ(CheckPosition(squares, 2).fault, F::kMalformed);
  squares[COORD_XY(2, 8)] = 12;  // a chariot in the margin
  EXPECT_EQ(CheckPosition(squares, 0).fault, F::kMalformed);
  squares[COORD_XY(2, 8)] = 0;
  for (const uint8_t code : {1, 7, 15, 23, 24, 200}) {
    squares[COORD_XY(3, 8)] = code;
    EXPECT_EQ(CheckPosition(squares, 0).fault, F::kMalformed) << int(code);
  }
}

// Every position of a game played by the rules passes, and with the other side to move it
// passes exactly when the engine finds the mover not in check.
TEST(EnginePositionCheck, AgreesWithTheEngineOnPlayedGames) {
  auto engine = test::NewEngine();
  std::mt19937 random(7);
  int positions = 0, waitingInCheck = 0;
  for (int game = 0; game < 40; ++game) {
    engine->Startup();
    for (int ply = 0; ply < 160; ++ply) {
      const std::string fen = engine->ToFEN();
      ASSERT_TRUE(CheckPosition(fen).ok()) << fen << ": " << CheckPosition(fen).text;
      const bool inCheck = engine->Checked();
      const std::string turned = fen.substr(0, fen.size() - 1) + (fen.back() == 'w' ? "b" : "w");
      const PositionCheck other = CheckPosition(turned);
      EXPECT_EQ(other.fault, inCheck ? F::kWaitingInCheck : F::kNone) << turned;
      waitingInCheck += inCheck;
      ++positions;
      int mvs[MAX_GEN_MOVES];
      const int n = engine->GenerateMoves(mvs);
      std::vector<int> legal;
      for (int i = 0; i < n; ++i)
        if (engine->MakeMove(mvs[i])) {
          engine->UndoMakeMove();
          legal.push_back(mvs[i]);
        }
      if (legal.empty() || engine->IsHistoryFull()) break;
      engine->MakeMove(legal[random() % legal.size()]);
    }
  }
  EXPECT_GT(positions, 3000);
  EXPECT_GT(waitingInCheck, 20);
}

}  // namespace
}  // namespace xq
