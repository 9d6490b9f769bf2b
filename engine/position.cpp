// Board, keys, making and taking back moves, position text.
#include "engine/position.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board_rules.h"
#include "engine/notation.h"
#include "engine/search.h"

namespace xq {

namespace {

// The two palaces: files 6..8 of ranks 3..5 (Black) and of ranks 10..12 (Red).
constexpr ByteTable<256> MakeInFort() {
  ByteTable<256> t{};
  for (int x = 6; x <= 8; x++) {
    for (int y = 3; y <= 5; y++) t.v[COORD_XY(x, y)] = 1;
    for (int y = 10; y <= 12; y++) t.v[COORD_XY(x, y)] = 1;
  }
  return t;
}

// Indexed by dst - src + 256: 1 one orthogonal step, 2 one diagonal step, 3 two diagonal steps.
constexpr ByteTable<512> MakeLegalSpan() {
  ByteTable<512> t{};
  for (int d : {-16, -1, 1, 16}) t.v[d + 256] = 1;
  for (int d : {-17, -15, 15, 17}) t.v[d + 256] = 2;
  for (int d : {-34, -30, 30, 34}) t.v[d + 256] = 3;
  return t;
}

// Indexed by dst - src + 256: the offset of the horse's leg; 0 where dst - src is no horse move.
constexpr ByteTable<512> MakeKnightPin() {
  ByteTable<512> t{};
  constexpr int kMove[8] = {-33, -31, -18, -14, 14, 18, 31, 33};
  constexpr int kLeg[8] = {-16, -16, -1, 1, -1, 1, 16, 16};
  for (int i = 0; i < 8; i++) t.v[kMove[i] + 256] = static_cast<int8_t>(kLeg[i]);
  return t;
}

constexpr ByteTable<256> ccInFort = MakeInFort();
constexpr ByteTable<512> ccLegalSpan = MakeLegalSpan();
constexpr ByteTable<512> ccKnightPin = MakeKnightPin();

struct PieceTable {
  uint8_t v[256];
};

// The standard opening array with Black at the top.
constexpr PieceTable MakeStartup() {
  PieceTable t{};
  constexpr uint8_t kBack[9] = {20, 19, 18, 17, 16, 17, 18, 19, 20};
  for (int x = FILE_LEFT; x <= FILE_RIGHT; x++) {
    t.v[COORD_XY(x, 3)] = kBack[x - 3];
    t.v[COORD_XY(x, 12)] = static_cast<uint8_t>(kBack[x - 3] - 8);
  }
  t.v[COORD_XY(4, 5)] = t.v[COORD_XY(10, 5)] = 21;
  t.v[COORD_XY(4, 10)] = t.v[COORD_XY(10, 10)] = 13;
  for (int x = 3; x <= 11; x += 2) {
    t.v[COORD_XY(x, 6)] = 22;
    t.v[COORD_XY(x, 9)] = 14;
  }
  return t;
}

constexpr PieceTable cucpcStartupConst = MakeStartup();

// Piece-square values by type and square, rows are ranks 0..15, columns files 0..15, from
// Red's point of view (Black reads them at SQUARE_FLIP).
// clang-format off
constexpr uint8_t cucvlPiecePosConst[7][256] = {
    {  // king
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   1,   1,   1,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   2,   2,   2,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,  11,  15,  11,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
    {  // advisor
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,  20,   0,  20,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,  23,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,  20,   0,  20,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
    {  // bishop
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,  20,   0,   0,   0,  20,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,  18,   0,   0,   0,  23,   0,   0,   0,  18,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,  20,   0,   0,   0,  20,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
    {  // knight
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,  90,  90,  90,  96,  90,  96,  90,  90,  90,   0,   0,   0,   0,
          0,   0,   0,  90,  96, 103,  97,  94,  97, 103,  96,  90,   0,   0,   0,   0,
          0,   0,   0,  92,  98,  99, 103,  99, 103,  99,  98,  92,   0,   0,   0,   0,
          0,   0,   0,  93, 108, 100, 107, 100, 107, 100, 108,  93,   0,   0,   0,   0,
          0,   0,   0,  90, 100,  99, 103, 104, 103,  99, 100,  90,   0,   0,   0,   0,
          0,   0,   0,  90,  98, 101, 102, 103, 102, 101,  98,  90,   0,   0,   0,   0,
          0,   0,   0,  92,  94,  98,  95,  98,  95,  98,  94,  92,   0,   0,   0,   0,
          0,   0,   0,  93,  92,  94,  95,  92,  95,  94,  92,  93,   0,   0,   0,   0,
          0,   0,   0,  85,  90,  92,  93,  78,  93,  92,  90,  85,   0,   0,   0,   0,
          0,   0,   0,  88,  85,  90,  88,  90,  88,  90,  85,  88,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
    {  // rook
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0, 206, 208, 207, 213, 214, 213, 207, 208, 206,   0,   0,   0,   0,
          0,   0,   0, 206, 212, 209, 216, 233, 216, 209, 212, 206,   0,   0,   0,   0,
          0,   0,   0, 206, 208, 207, 214, 216, 214, 207, 208, 206,   0,   0,   0,   0,
          0,   0,   0, 206, 213, 213, 216, 216, 216, 213, 213, 206,   0,   0,   0,   0,
          0,   0,   0, 208, 211, 211, 214, 215, 214, 211, 211, 208,   0,   0,   0,   0,
          0,   0,   0, 208, 212, 212, 214, 215, 214, 212, 212, 208,   0,   0,   0,   0,
          0,   0,   0, 204, 209, 204, 212, 214, 212, 204, 209, 204,   0,   0,   0,   0,
          0,   0,   0, 198, 208, 204, 212, 212, 212, 204, 208, 198,   0,   0,   0,   0,
          0,   0,   0, 200, 208, 206, 212, 200, 212, 206, 208, 200,   0,   0,   0,   0,
          0,   0,   0, 194, 206, 204, 212, 200, 212, 204, 206, 194,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
    {  // cannon
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0, 100, 100,  96,  91,  90,  91,  96, 100, 100,   0,   0,   0,   0,
          0,   0,   0,  98,  98,  96,  92,  89,  92,  96,  98,  98,   0,   0,   0,   0,
          0,   0,   0,  97,  97,  96,  91,  92,  91,  96,  97,  97,   0,   0,   0,   0,
          0,   0,   0,  96,  99,  99,  98, 100,  98,  99,  99,  96,   0,   0,   0,   0,
          0,   0,   0,  96,  96,  96,  96, 100,  96,  96,  96,  96,   0,   0,   0,   0,
          0,   0,   0,  95,  96,  99,  96, 100,  96,  99,  96,  95,   0,   0,   0,   0,
          0,   0,   0,  96,  96,  96,  96,  96,  96,  96,  96,  96,   0,   0,   0,   0,
          0,   0,   0,  97,  96, 100,  99, 101,  99, 100,  96,  97,   0,   0,   0,   0,
          0,   0,   0,  96,  97,  98,  98,  98,  98,  98,  97,  96,   0,   0,   0,   0,
          0,   0,   0,  96,  96,  97,  99,  99,  99,  97,  96,  96,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
    {  // pawn
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   9,   9,   9,  11,  13,  11,   9,   9,   9,   0,   0,   0,   0,
          0,   0,   0,  19,  24,  34,  42,  44,  42,  34,  24,  19,   0,   0,   0,   0,
          0,   0,   0,  19,  24,  32,  37,  37,  37,  32,  24,  19,   0,   0,   0,   0,
          0,   0,   0,  19,  23,  27,  29,  30,  29,  27,  23,  19,   0,   0,   0,   0,
          0,   0,   0,  14,  18,  20,  27,  29,  27,  20,  18,  14,   0,   0,   0,   0,
          0,   0,   0,   7,   0,  13,   0,  16,   0,  13,   0,   7,   0,   0,   0,   0,
          0,   0,   0,   7,   0,   7,   0,  15,   0,   7,   0,   7,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
          0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    },
};
// clang-format on

inline int ZobristRow(int pc) {
  return pc < 16 ? pc - 8 : pc - 9;
}

}  // namespace

int Chalgorithm::nDistance = 0;

// RC4 with the key 0, 1, ..., 255.
void RRC4Struct::InitZero() {
  x = y = 0;
  for (int i = 0; i < 256; i++) s[i] = static_cast<uint8_t>(i);
  int j = 0;
  for (int i = 0; i < 256; i++) {
    j = (j + s[i] + i) & 255;
    std::swap(s[i], s[j]);
  }
}

uint8_t RRC4Struct::NextByte() {
  x = (x + 1) & 255;
  y = (y + s[x]) & 255;
  std::swap(s[x], s[y]);
  return s[(s[x] + s[y]) & 255];
}

uint32_t RRC4Struct::NextLong() {
  uint32_t b0 = NextByte(), b1 = NextByte(), b2 = NextByte(), b3 = NextByte();
  return b0 + (b1 << 8) + (b2 << 16) + (b3 << 24);
}

void ZobristStruct::InitRC4(RRC4Struct& rc4) {
  dwKey = rc4.NextLong();
  dwLock0 = rc4.NextLong();
  dwLock1 = rc4.NextLong();
}

Chalgorithm::Chalgorithm() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  std::memcpy(cucpcStartup, cucpcStartupConst.v, sizeof(cucpcStartup));
  std::memcpy(cucvlPiecePos, cucvlPiecePosConst, sizeof(cucvlPiecePos));
  // Both histories start with their sentinel so that InCheck and the history walks always have
  // an entry to read.
  nMoveNum = 1;
  m_nHistory = 1;
}

Chalgorithm& Chalgorithm::Instance() {
  static Chalgorithm* engine = new Chalgorithm();
  return *engine;
}

// Set-up

void Chalgorithm::InitShareArithmetic() {
  initZobrist();
  // A stop requested for the previous game's search must not stop this game's first search.
  ClearStop();
}

void Chalgorithm::initZobrist() {
  m_pZobrist = TZobrist{};
  Init();
  InitZobrist();
}

void Chalgorithm::Init() {
  std::memcpy(m_ccInBoard, ccInBoard.v, sizeof(m_ccInBoard));
  std::memcpy(m_ccInFort, ccInFort.v, sizeof(m_ccInFort));
  std::memcpy(m_ccLegalSpan, ccLegalSpan.v, sizeof(m_ccLegalSpan));
  std::memcpy(m_ccKnightPin, ccKnightPin.v, sizeof(m_ccKnightPin));
}

void Chalgorithm::InitZobrist() {
  RRC4Struct rc4;
  rc4.InitZero();
  m_pZobrist.Player.InitRC4(rc4);
  for (int i = 0; i < 14; i++) {
    for (int j = 0; j < 256; j++) m_pZobrist.Table[i][j].InitRC4(rc4);
  }
}

void Chalgorithm::ClearBoard() {
  sdPlayer = 0;
  vlWhite = vlBlack = 0;
  nDistance = 0;
  std::memset(ucpcSquares, 0, sizeof(ucpcSquares));
  std::memset(m_bbSide, 0, sizeof(m_bbSide));
  std::memset(m_bbKing, 0, sizeof(m_bbKing));
  m_pzobr.InitZero();
}

void Chalgorithm::SetIrrev() {
  mvsList[0] = MoveStruct{0, 0, static_cast<uint8_t>(Checked()), m_pzobr.dwKey};
  nMoveNum = 1;
}

void Chalgorithm::SetInitHistory() {
  m_mvHistory[0] = MoveStruct{0, 0, static_cast<uint8_t>(Checked()), m_pzobr.dwKey};
  m_nHistory = 1;
}

void Chalgorithm::Startup() {
  ClearBoard();
  for (int sq = 0; sq < 256; sq++) {
    if (cucpcStartup[sq] != 0) CAddPiece(sq, cucpcStartup[sq]);
  }
  SetIrrev();
  SetInitHistory();
}

int Chalgorithm::FenPiece(int ch) {
  switch (ch) {
    case 'A':
      return PIECE_ADVISOR;
    case 'B':
    case 'E':
      return PIECE_BISHOP;
    case 'C':
      return PIECE_CANNON;
    case 'H':
    case 'N':
      return PIECE_KNIGHT;
    case 'K':
      return PIECE_KING;
    case 'P':
      return PIECE_PAWN;
    case 'R':
      return PIECE_ROOK;
    default:
      return 7;
  }
}

void Chalgorithm::FromFEN(std::string_view fen) {
  // Step 1. How many pieces of each type each side may still place.
  int left[2][7];
  for (int sd = 0; sd < 2; sd++) std::memcpy(left[sd], kPieceAllowance, sizeof(kPieceAllowance));

  // Step 2. An empty text is an empty board with Red to move.
  ClearBoard();
  if (fen.empty()) {
    SetIrrev();
    return;
  }

  // Step 3. The board field, from Black's back rank down.
  int y = RANK_TOP, x = FILE_LEFT;
  size_t i = 0;
  bool ended = false;
  for (; i < fen.size(); i++) {
    const char c = fen[i];
    if (c == '/') {
      y++;
      if (y > RANK_BOTTOM) {
        ended = true;
        break;
      }
      x = FILE_LEFT;
    } else if (c == ' ') {
      ended = true;
      break;
    } else if (c >= '1' && c <= '9') {
      if (x <= FILE_RIGHT - 1) x = std::min(x + (c - '0'), FILE_RIGHT);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (x <= FILE_RIGHT) {
        const int sd = (c >= 'a') ? 1 : 0;
        const int type = FenPiece(sd == 1 ? c - 'a' + 'A' : c);
        if (type < 7 && left[sd][type] > 0) {
          CAddPiece(COORD_XY(x, y), SIDE_TAG(sd) + type);
          left[sd][type]--;
        }
        x++;
      }
    }
  }
  if (!ended) {
    SetIrrev();
    return;
  }

  // Step 4. Skip the separator; "b" means Black to move.
  if (i + 1 < fen.size() && fen[i + 1] == 'b') ChangeSide();

  // Step 5. Both histories start here.
  SetIrrev();
  SetInitHistory();
}

std::string Chalgorithm::ToFEN() const {
  return BoardToFEN(ucpcSquares, sdPlayer);
}

std::string Chalgorithm::BoardToFEN(const uint8_t squares[256], int side) {
  static constexpr char kLetters[] = "KABNRCP";
  std::string fen;
  for (int y = RANK_TOP; y <= RANK_BOTTOM; y++) {
    int empty = 0;
    for (int x = FILE_LEFT; x <= FILE_RIGHT; x++) {
      const int pc = squares[COORD_XY(x, y)];
      if (!IsPieceCode(pc)) {
        empty++;
        continue;
      }
      if (empty > 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = kLetters[pc & 7];
      fen += (pc & 16) ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    if (empty > 0) fen += static_cast<char>('0' + empty);
    if (y < RANK_BOTTOM) fen += '/';
  }
  fen += side == 0 ? " w" : " b";
  return fen;
}

// Pieces on the board

void Chalgorithm::SetBits(int sq, int pc) {
  const int w = sq >> 6;
  const uint64_t bit = uint64_t{1} << (sq & 63);
  for (int sd = 0; sd < 2; sd++) {
    m_bbSide[sd][w] &= ~bit;
    m_bbKing[sd][w] &= ~bit;
  }
  if (pc & 8) m_bbSide[0][w] |= bit;
  if (pc & 16) m_bbSide[1][w] |= bit;
  if (pc == SIDE_TAG(0) + PIECE_KING) m_bbKing[0][w] |= bit;
  if (pc == SIDE_TAG(1) + PIECE_KING) m_bbKing[1][w] |= bit;
}

// A code that is no piece, or a square off the board, is refused: a piece in the margin would
// send the move generator's offsets past the ends of the board array.
void Chalgorithm::CAddPiece(int sq, int pc) {
  if (sq < 0 || sq > 255 || !ccInBoard.v[sq] || !IsPieceCode(pc)) return;
  ucpcSquares[sq] = static_cast<uint8_t>(pc);
  SetBits(sq, pc);
  if (pc >= 16) {
    vlBlack += cucvlPiecePos[pc - 16][SQUARE_FLIP(sq)];
  } else {
    vlWhite += cucvlPiecePos[pc - 8][sq];
  }
  m_pzobr.Xor(m_pZobrist.Table[ZobristRow(pc)][sq]);
}

void Chalgorithm::DelPiece(int sq, int pc) {
  if (sq < 0 || sq > 255) return;
  ucpcSquares[sq] = 0;
  SetBits(sq, 0);
  if (!IsPieceCode(pc)) return;
  if (pc >= 16) {
    vlBlack -= cucvlPiecePos[pc - 16][SQUARE_FLIP(sq)];
  } else {
    vlWhite -= cucvlPiecePos[pc - 8][sq];
  }
  m_pzobr.Xor(m_pZobrist.Table[ZobristRow(pc)][sq]);
}

int Chalgorithm::MovePiece(int mv) {
  const int sqSrc = SRC(mv), sqDst = DST(mv);
  const int pcCaptured = ucpcSquares[sqDst];
  if (pcCaptured != 0) DelPiece(sqDst, pcCaptured);
  const int pc = ucpcSquares[sqSrc];
  DelPiece(sqSrc, pc);
  CAddPiece(sqDst, pc);
  return pcCaptured;
}

void Chalgorithm::UndoMovePiece(int mv, int pcCaptured) {
  const int sqSrc = SRC(mv), sqDst = DST(mv);
  const int pc = ucpcSquares[sqDst];
  DelPiece(sqDst, pc);
  CAddPiece(sqSrc, pc);
  if (pcCaptured != 0) CAddPiece(sqDst, pcCaptured);
}

void Chalgorithm::ChangeSide() {
  sdPlayer = 1 - sdPlayer;
  m_pzobr.Xor(m_pZobrist.Player);
}

// Making and taking back moves

namespace {

// With XQ_POSITION_CHECKS, a position with a fault after `operation` ends the program, naming
// the fault, the operation and its move; without, nothing is looked at.
inline void CheckPosition([[maybe_unused]] const Chalgorithm& pos,
                          [[maybe_unused]] const char* operation, [[maybe_unused]] int mv) {
#if XQ_POSITION_CHECKS
  const std::string fault = pos.FirstFault();
  if (fault.empty()) return;
  std::fprintf(stderr, "position check failed after %s %s: %s\n  board %s\n", operation,
               mv != 0 ? notation::MoveToText(mv).c_str() : "(no move)", fault.c_str(),
               pos.ToFEN().c_str());
  std::abort();
#endif
}

}  // namespace

bool Chalgorithm::MakeMove(int mv) {
#if XQ_POSITION_CHECKS
  CheckNoOtherSearch(*this, "MakeMove");
#endif
  mv &= 0xffff;
  const int sqSrc = SRC(mv), sqDst = DST(mv);
  const int own = SIDE_TAG(sdPlayer);
  // Moves from outside the generator that are plainly no move at all (nothing of the mover's
  // on the source, own piece or margin at the destination), and moves that would write past
  // the whole-game history, are refused like a move into check.
  if ((ucpcSquares[sqSrc] & own) == 0 || (ucpcSquares[sqDst] & own) != 0 || !ccInBoard.v[sqDst] ||
      m_nHistory >= MAX_HISTORY_NUM) {
    return false;
  }
  // Step 1. The key before the move, for the history entry.
  const uint32_t dwKey = m_pzobr.dwKey;
  // Step 2. Move the piece, taking what stands on the destination.
  const int pcCaptured = MovePiece(mv);
  // Step 3. Into check: taken back again, refused.
  if (Checked()) {
    UndoMovePiece(mv, pcCaptured);
    CheckPosition(*this, "MakeMove (refused)", mv);
    return false;
  }
  // Step 4. Hand the move to the other side.
  ChangeSide();
  // Step 5. Record the move, its capture and whether it gives check in both histories.
  const MoveStruct entry{static_cast<uint16_t>(mv), static_cast<uint8_t>(pcCaptured),
                         static_cast<uint8_t>(Checked()), dwKey};
  mvsList[nMoveNum & (MAX_MOVES - 1)] = entry;
  m_mvHistory[m_nHistory] = entry;
  // Step 6. Count it: both histories and the distance from the search root.
  m_nHistory++;
  nMoveNum++;
  nDistance++;
  CheckPosition(*this, "MakeMove", mv);
  return true;
}

// The record taken back is read from the whole-game history, which holds the same entry as
// mvsList; it also survives an irreversible point set after the move.
void Chalgorithm::UndoMakeMove() {
#if XQ_POSITION_CHECKS
  CheckNoOtherSearch(*this, "UndoMakeMove");
#endif
  if (m_nHistory <= 1) return;
  nDistance--;
  if (nMoveNum > 1) nMoveNum--;
  m_nHistory--;
  ChangeSide();
  const MoveStruct& entry = m_mvHistory[m_nHistory];
  UndoMovePiece(entry.wmv, entry.ucpcCaptured);
  CheckPosition(*this, "UndoMakeMove", entry.wmv);
}

void Chalgorithm::NullMove() {
#if XQ_POSITION_CHECKS
  CheckNoOtherSearch(*this, "NullMove");
#endif
  if (m_nHistory >= MAX_HISTORY_NUM) return;
  const uint32_t dwKey = m_pzobr.dwKey;
  ChangeSide();
  const MoveStruct entry{0, 0, 0, dwKey};
  mvsList[nMoveNum & (MAX_MOVES - 1)] = entry;
  m_mvHistory[m_nHistory] = entry;
  m_nHistory++;
  nMoveNum++;
  nDistance++;
  CheckPosition(*this, "NullMove", 0);
}

void Chalgorithm::UndoNullMove() {
#if XQ_POSITION_CHECKS
  CheckNoOtherSearch(*this, "UndoNullMove");
#endif
  if (m_nHistory <= 1) return;
  nDistance--;
  if (nMoveNum > 1) nMoveNum--;
  m_nHistory--;
  ChangeSide();
  CheckPosition(*this, "UndoNullMove", 0);
}

// Reading the position

int Chalgorithm::Evaluate() const {
  return sdPlayer == 0 ? vlWhite - vlBlack + ADVANCED_VALUE : vlBlack - vlWhite + ADVANCED_VALUE;
}

int Chalgorithm::KingSquare(int sd) const {
  for (int w = 0; w < 4; w++) {
    if (m_bbKing[sd][w] != 0) return (w << 6) + std::countr_zero(m_bbKing[sd][w]);
  }
  return -1;
}

bool Chalgorithm::HasSingleKing(int sd) const {
  int count = 0;
  for (int w = 0; w < 4; w++) count += std::popcount(m_bbKing[sd][w]);
  return count == 1;
}

std::string Chalgorithm::FirstFault() const {
  auto where = [](int sq) {
    const std::string text = notation::SquareToText(sq);
    return text.empty() ? "margin square " + std::to_string(sq) : text;
  };
  // One read of each square; the caches are rebuilt aside and compared whole, and only when
  // they differ is the square looked for.
  int white = 0, black = 0;
  ZobristStruct key{};
  uint64_t side[2][4] = {}, king[2][4] = {};
  for (int sq = 0; sq < 256; sq++) {
    const int pc = ucpcSquares[sq];
    if (pc == 0) continue;
    if (!ccInBoard.v[sq]) return "a piece (code " + std::to_string(pc) + ") on " + where(sq);
    if (!IsPieceCode(pc)) return where(sq) + " holds code " + std::to_string(pc) + ", no piece";
    const int sd = pc >= 16 ? 1 : 0;
    const uint64_t bit = uint64_t{1} << (sq & 63);
    side[sd][sq >> 6] |= bit;
    if ((pc & 7) == PIECE_KING) king[sd][sq >> 6] |= bit;
    if (sd == 1) {
      black += cucvlPiecePos[pc - 16][SQUARE_FLIP(sq)];
    } else {
      white += cucvlPiecePos[pc - 8][sq];
    }
    key.Xor(m_pZobrist.Table[ZobristRow(pc)][sq]);
  }
  if (std::memcmp(side, m_bbSide, sizeof(side)) != 0 ||
      std::memcmp(king, m_bbKing, sizeof(king)) != 0) {
    for (int sq = 0; sq < 256; sq++) {
      const int w = sq >> 6;
      const uint64_t bit = uint64_t{1} << (sq & 63);
      for (int sd = 0; sd < 2; sd++) {
        if (((side[sd][w] ^ m_bbSide[sd][w]) & bit) || ((king[sd][w] ^ m_bbKing[sd][w]) & bit)) {
          return "the occupancy caches disagree with the board on " + where(sq);
        }
      }
    }
  }
  if (white != vlWhite) {
    return "Red's piece-square sum is " + std::to_string(vlWhite) + ", the board's " +
           std::to_string(white);
  }
  if (black != vlBlack) {
    return "Black's piece-square sum is " + std::to_string(vlBlack) + ", the board's " +
           std::to_string(black);
  }
  if (sdPlayer != 0 && sdPlayer != 1) return "side to move " + std::to_string(sdPlayer);
  ZobristStruct other = key;
  other.Xor(m_pZobrist.Player);
  if (!(m_pzobr == key) && !(m_pzobr == other)) {
    return "the key is not the one recomputed from the board";
  }
  if (nMoveNum < 1 || m_nHistory < 1 || m_nHistory > MAX_HISTORY_NUM) {
    return "history counters out of bounds: nMoveNum " + std::to_string(nMoveNum) +
           ", m_nHistory " + std::to_string(m_nHistory);
  }
  return {};
}

}  // namespace xq
