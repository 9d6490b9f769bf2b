#include "tools/content/board.h"

#include <algorithm>
#include <array>

namespace content {
namespace {

constexpr int kUp = -16, kDown = 16, kLeft = -1, kRight = 1;
constexpr int kLines[4] = {kUp, kLeft, kRight, kDown};
constexpr int kDiagonals[4] = {-17, -15, 15, 17};
// Horse moves and the leg each one passes.
constexpr int kHorseMoves[8] = {-33, -31, -18, -14, 14, 18, 31, 33};
constexpr int kHorseLegs[8] = {-16, -16, -1, 1, -1, 1, 16, 16};

int FileOf(int sq) {
  return sq & 15;
}
int RankOf(int sq) {
  return sq >> 4;
}
bool OnBoard(int sq) {
  int x = FileOf(sq), y = RankOf(sq);
  return sq >= 0 && sq < 256 && x >= 3 && x <= 11 && y >= 3 && y <= 12;
}
bool InPalace(int sq) {
  int x = FileOf(sq), y = RankOf(sq);
  return x >= 6 && x <= 8 && ((y >= 3 && y <= 5) || (y >= 10 && y <= 12));
}
bool OwnHalf(int sq, int sd) {
  return sd == kRed ? RankOf(sq) >= 8 : RankOf(sq) <= 7;
}
uint8_t Code(int sd, int type) {
  return static_cast<uint8_t>(8 + 8 * sd + type);
}
int SideOf(uint8_t pc) {
  return (pc & 8) ? kRed : (pc & 16) ? kBlack : -1;
}
int Forward(int sd) {
  return sd == kRed ? kUp : kDown;
}

struct Keys {
  uint64_t piece[24][256];
  uint64_t side;
  Keys() {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    auto next = [&s] {
      uint64_t z = (s += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (auto& row : piece)
      for (auto& k : row) k = next();
    side = next();
  }
};
const Keys& ZobristKeys() {
  static const Keys keys;
  return keys;
}

int TypeFromLetter(char upper) {
  switch (upper) {
    case 'K':
      return kKing;
    case 'A':
      return kAdvisor;
    case 'B':
    case 'E':
      return kElephant;
    case 'N':
    case 'H':
      return kHorse;
    case 'R':
      return kChariot;
    case 'C':
      return kCannon;
    case 'P':
      return kPawn;
    default:
      return -1;
  }
}

// Squares a piece can ever stand on, so that a position from outside is one the rules can reach.
bool PlacementPossible(int sq, int sd, int type) {
  int x = FileOf(sq), y = RankOf(sq);
  int home = sd == kRed ? y : 15 - y;  // 12 = own back rank
  switch (type) {
    case kKing:
      return InPalace(sq) && OwnHalf(sq, sd);
    case kAdvisor:
      return InPalace(sq) && OwnHalf(sq, sd) && ((x == 7) == (home == 11));
    case kElephant:
      return (home == 12 || home == 8) ? (x == 5 || x == 9)
                                       : home == 10 && (x == 3 || x == 7 || x == 11);
    case kPawn:
      if (home >= 10) return false;
      return home <= 7 || x % 2 == 1;
    default:
      return true;
  }
}

}  // namespace

void Board::Put(int sq, uint8_t pc) {
  sq_[sq] = pc;
  key_ ^= ZobristKeys().piece[pc][sq];
  if ((pc & 7) == kKing) king_[SideOf(pc)] = sq;
}

void Board::Remove(int sq) {
  key_ ^= ZobristKeys().piece[sq_[sq]][sq];
  sq_[sq] = 0;
}

bool Board::SetFen(std::string_view fen) {
  *this = Board();
  int counts[2][7] = {};
  const int limits[7] = {1, 2, 2, 2, 2, 2, 5};
  int y = 3, x = 3;
  size_t i = 0;
  bool ok = true;
  for (; i < fen.size() && fen[i] != ' '; ++i) {
    char c = fen[i];
    if (c == '/') {
      if (x != 12 || ++y > 12) ok = false;
      x = 3;
    } else if (c >= '1' && c <= '9') {
      x += c - '0';
      if (x > 12) ok = false;
    } else {
      int sd = (c >= 'a' && c <= 'z') ? kBlack : kRed;
      int type = TypeFromLetter(static_cast<char>(sd == kBlack ? c - 'a' + 'A' : c));
      if (type < 0 || x > 11 || ++counts[sd][type] > limits[type]) {
        ok = false;
        break;
      }
      int sq = x + 16 * y;
      if (!PlacementPossible(sq, sd, type)) ok = false;
      Put(sq, Code(sd, type));
      ++x;
    }
    if (!ok) break;
  }
  if (ok && (y != 12 || x != 12 || counts[kRed][kKing] != 1 || counts[kBlack][kKing] != 1)) {
    ok = false;
  }
  if (ok) {
    while (i < fen.size() && fen[i] == ' ') ++i;
    if (i < fen.size() && fen[i] == 'b') {
      side_ = kBlack;
      key_ ^= ZobristKeys().side;
    } else if (i < fen.size() && fen[i] != 'w' && fen[i] != 'r') {
      ok = false;
    }
  }
  if (!ok) *this = Board();
  return ok;
}

std::string Board::Fen() const {
  static const char kLetters[] = "KABNRCP";
  std::string out;
  for (int y = 3; y <= 12; ++y) {
    int empty = 0;
    for (int x = 3; x <= 11; ++x) {
      uint8_t pc = sq_[x + 16 * y];
      if (pc == 0) {
        ++empty;
        continue;
      }
      if (empty) out += static_cast<char>('0' + empty);
      empty = 0;
      char c = kLetters[pc & 7];
      out += SideOf(pc) == kBlack ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (empty) out += static_cast<char>('0' + empty);
    if (y < 12) out += '/';
  }
  out += side_ == kRed ? " w" : " b";
  return out;
}

bool Board::Attacked(int sq, int by) const {
  const uint8_t pawn = Code(by, kPawn), horse = Code(by, kHorse), rook = Code(by, kChariot),
                cannon = Code(by, kCannon), king = Code(by, kKing);
  // A pawn attacks the square ahead of it and, once across the river, the squares beside it.
  if (sq_[sq - Forward(by)] == pawn) return true;
  for (int side : {kLeft, kRight}) {
    if (sq_[sq + side] == pawn && !OwnHalf(sq + side, by)) return true;
  }
  for (int k = 0; k < 8; ++k) {
    int from = sq - kHorseMoves[k];
    if (from >= 0 && from < 256 && sq_[from] == horse && sq_[from + kHorseLegs[k]] == 0)
      return true;
  }
  for (int d : kLines) {
    int s = sq + d;
    while (OnBoard(s) && sq_[s] == 0) s += d;
    if (!OnBoard(s)) continue;
    if (sq_[s] == rook || sq_[s] == king) return true;
    s += d;
    while (OnBoard(s) && sq_[s] == 0) s += d;
    if (OnBoard(s) && sq_[s] == cannon) return true;
  }
  return false;
}

bool Board::InCheck(int sd) const {
  return Attacked(king_[sd], 1 - sd);
}

void Board::PseudoMoves(std::vector<int>& out) const {
  out.clear();
  const int sd = side_;
  auto add = [&](int src, int dst) {
    if (SideOf(sq_[dst]) != sd) out.push_back(MakeMoveCode(src, dst));
  };
  for (int src = 51; src <= 203; ++src) {
    uint8_t pc = sq_[src];
    if (SideOf(pc) != sd) continue;
    switch (pc & 7) {
      case kKing:
        for (int d : kLines)
          if (InPalace(src + d)) add(src, src + d);
        break;
      case kAdvisor:
        for (int d : kDiagonals)
          if (InPalace(src + d)) add(src, src + d);
        break;
      case kElephant:
        for (int d : kDiagonals) {
          int eye = src + d, dst = eye + d;
          if (OnBoard(dst) && OwnHalf(dst, sd) && sq_[eye] == 0) add(src, dst);
        }
        break;
      case kHorse:
        for (int k = 0; k < 8; ++k) {
          int dst = src + kHorseMoves[k];
          if (OnBoard(dst) && sq_[src + kHorseLegs[k]] == 0) add(src, dst);
        }
        break;
      case kChariot:
        for (int d : kLines) {
          int s = src + d;
          for (; OnBoard(s) && sq_[s] == 0; s += d) out.push_back(MakeMoveCode(src, s));
          if (OnBoard(s)) add(src, s);
        }
        break;
      case kCannon:
        for (int d : kLines) {
          int s = src + d;
          for (; OnBoard(s) && sq_[s] == 0; s += d) out.push_back(MakeMoveCode(src, s));
          if (!OnBoard(s)) continue;
          for (s += d; OnBoard(s) && sq_[s] == 0; s += d) {
          }
          if (OnBoard(s) && SideOf(sq_[s]) == 1 - sd) out.push_back(MakeMoveCode(src, s));
        }
        break;
      case kPawn: {
        int fwd = src + Forward(sd);
        if (OnBoard(fwd)) add(src, fwd);
        if (!OwnHalf(src, sd)) {
          if (OnBoard(src - 1)) add(src, src - 1);
          if (OnBoard(src + 1)) add(src, src + 1);
        }
        break;
      }
    }
  }
}

void Board::Play(int mv) {
  int src = Src(mv), dst = Dst(mv);
  history_.push_back({mv, sq_[dst], key_});
  uint8_t pc = sq_[src];
  if (sq_[dst]) Remove(dst);
  Remove(src);
  Put(dst, pc);
  side_ ^= 1;
  key_ ^= ZobristKeys().side;
}

void Board::Undo() {
  Undo_ u = history_.back();
  history_.pop_back();
  int src = Src(u.mv), dst = Dst(u.mv);
  uint8_t pc = sq_[dst];
  sq_[dst] = u.captured;
  sq_[src] = pc;
  if ((pc & 7) == kKing) king_[SideOf(pc)] = src;
  side_ ^= 1;
  key_ = u.key;
}

void Board::Pass() {
  side_ ^= 1;
  key_ ^= ZobristKeys().side;
}

void Board::LegalMoves(std::vector<int>& out) {
  std::vector<int> pseudo;
  PseudoMoves(pseudo);
  out.clear();
  const int sd = side_;
  for (int mv : pseudo) {
    Play(mv);
    if (!InCheck(sd)) out.push_back(mv);
    Undo();
  }
  std::sort(out.begin(), out.end());
}

bool Board::IsLegal(int mv) {
  std::vector<int> pseudo;
  PseudoMoves(pseudo);
  if (std::find(pseudo.begin(), pseudo.end(), mv) == pseudo.end()) return false;
  const int sd = side_;
  Play(mv);
  bool ok = !InCheck(sd);
  Undo();
  return ok;
}

bool Board::NoLegalMove() {
  static thread_local std::vector<int> pseudo;
  PseudoMoves(pseudo);
  const int sd = side_;
  for (int mv : pseudo) {
    Play(mv);
    bool ok = !InCheck(sd);
    Undo();
    if (ok) return false;
  }
  return true;
}

}  // namespace content
