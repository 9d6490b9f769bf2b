#include "engine/notation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace xq::notation {
namespace {

// Board geometry, kept local so that this file needs nothing from the rest of the engine.
constexpr int kFileLeft = 3, kFileRight = 11, kRankTop = 3, kRankBottom = 12;
constexpr int kRed = 0, kBlack = 1;
enum PieceType { kKing, kAdvisor, kElephant, kHorse, kChariot, kCannon, kPawn, kNoType };

int FileOf(int sq) {
  return sq & 15;
}
int RankOf(int sq) {
  return sq >> 4;
}
int Square(int x, int y) {
  return x + 16 * y;
}
bool OnBoard(int x, int y) {
  return x >= kFileLeft && x <= kFileRight && y >= kRankTop && y <= kRankBottom;
}
bool InPalace(int x, int y) {
  return x >= 6 && x <= 8 && ((y >= 3 && y <= 5) || (y >= 10));
}
// Red's half is ranks 8-12, Black's ranks 3-7.
bool OnOwnHalf(int y, int sd) {
  return sd == kRed ? y >= 8 : y <= 7;
}

int SideOf(uint8_t pc) {
  return (pc & 8) ? kRed : (pc & 16) ? kBlack : -1;
}
int TypeOf(uint8_t pc) {
  return pc & 7;
}
uint8_t Code(int sd, int type) {
  return static_cast<uint8_t>(8 + 8 * sd + type);
}

// A side's file number 1..9 counts from that side's right hand.
int FileNumber(int x, int sd) {
  return sd == kRed ? 12 - x : x - 2;
}
int FileFromNumber(int n, int sd) {
  return sd == kRed ? 12 - n : n + 2;
}
// +1 when dy points towards the opponent.
int Forward(int sd) {
  return sd == kRed ? -1 : 1;
}

bool MovesStraight(int type) {
  return type == kKing || type == kChariot || type == kCannon || type == kPawn;
}

// The piece rules without the king-safety test: palace, river, horse legs, elephant eyes, lines
// and cannon screens.
bool FollowsPieceRules(const uint8_t* sq, int src, int dst) {
  uint8_t pc = sq[src];
  int sd = SideOf(pc);
  if (sd < 0 || src == dst) return false;
  int x0 = FileOf(src), y0 = RankOf(src), x1 = FileOf(dst), y1 = RankOf(dst);
  if (!OnBoard(x0, y0) || !OnBoard(x1, y1)) return false;
  if (SideOf(sq[dst]) == sd) return false;
  int dx = x1 - x0, dy = y1 - y0, adx = std::abs(dx), ady = std::abs(dy);
  switch (TypeOf(pc)) {
    case kKing:
      return adx + ady == 1 && InPalace(x1, y1);
    case kAdvisor:
      return adx == 1 && ady == 1 && InPalace(x1, y1);
    case kElephant:
      return adx == 2 && ady == 2 && OnOwnHalf(y1, sd) && sq[Square(x0 + dx / 2, y0 + dy / 2)] == 0;
    case kHorse:
      if (adx == 1 && ady == 2) return sq[Square(x0, y0 + dy / 2)] == 0;
      if (adx == 2 && ady == 1) return sq[Square(x0 + dx / 2, y0)] == 0;
      return false;
    case kChariot:
    case kCannon: {
      if (dx != 0 && dy != 0) return false;
      int step = dx > 0 ? 1 : dx < 0 ? -1 : dy > 0 ? 16 : -16;
      int between = 0;
      for (int s = src + step; s != dst; s += step) between += sq[s] != 0;
      if (TypeOf(pc) == kChariot) return between == 0;
      return sq[dst] == 0 ? between == 0 : between == 1;
    }
    case kPawn:
      if (dx == 0 && dy == Forward(sd)) return true;
      return dy == 0 && adx == 1 && !OnOwnHalf(y0, sd);
    default:
      return false;
  }
}

// Characters ------------------------------------------------------------------------------------

constexpr std::array<const char*, 7> kRedNames = {"帅", "仕", "相", "马", "车", "炮", "兵"};
constexpr std::array<const char*, 7> kBlackNames = {"将", "士", "象", "马", "车", "炮", "卒"};
constexpr std::array<const char*, 10> kChineseDigits = {"",   "一", "二", "三", "四",
                                                        "五", "六", "七", "八", "九"};

std::string Numeral(int n, int sd) {
  if (sd == kRed) return kChineseDigits[n];
  return std::string(1, static_cast<char>('0' + n));
}

// Decodes UTF-8; false on a malformed sequence. Four-byte sequences never occur in a move name.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

// One character of a name, classified.
struct Token {
  enum Kind { kPiece, kNumber, kOrdinal, kDirection, kOther } kind = kOther;
  int value = 0;  // piece type, number 1..9, ordinal (see below) or direction (+1 进, -1 退, 0 平)
};

// Ordinals that are not also numbers: 前, 中, 后.
constexpr int kFront = 100, kMiddle = 101, kRear = 102;

Token Classify(char32_t c) {
  struct Entry {
    char32_t c;
    Token::Kind kind;
    int value;
  };
  static constexpr Entry kTable[] = {
      {U'帅', Token::kPiece, kKing},     {U'帥', Token::kPiece, kKing},
      {U'将', Token::kPiece, kKing},     {U'將', Token::kPiece, kKing},
      {U'仕', Token::kPiece, kAdvisor},  {U'士', Token::kPiece, kAdvisor},
      {U'相', Token::kPiece, kElephant}, {U'象', Token::kPiece, kElephant},
      {U'马', Token::kPiece, kHorse},    {U'馬', Token::kPiece, kHorse},
      {U'傌', Token::kPiece, kHorse},    {U'车', Token::kPiece, kChariot},
      {U'車', Token::kPiece, kChariot},  {U'俥', Token::kPiece, kChariot},
      {U'炮', Token::kPiece, kCannon},   {U'砲', Token::kPiece, kCannon},
      {U'包', Token::kPiece, kCannon},   {U'兵', Token::kPiece, kPawn},
      {U'卒', Token::kPiece, kPawn},     {U'进', Token::kDirection, 1},
      {U'進', Token::kDirection, 1},     {U'退', Token::kDirection, -1},
      {U'平', Token::kDirection, 0},     {U'前', Token::kOrdinal, kFront},
      {U'中', Token::kOrdinal, kMiddle}, {U'后', Token::kOrdinal, kRear},
      {U'後', Token::kOrdinal, kRear},   {U'一', Token::kNumber, 1},
      {U'二', Token::kNumber, 2},        {U'三', Token::kNumber, 3},
      {U'四', Token::kNumber, 4},        {U'五', Token::kNumber, 5},
      {U'六', Token::kNumber, 6},        {U'七', Token::kNumber, 7},
      {U'八', Token::kNumber, 8},        {U'九', Token::kNumber, 9},
  };
  for (const Entry& e : kTable) {
    if (e.c == c) return Token{e.kind, e.value};
  }
  if (c >= U'1' && c <= U'9') return Token{Token::kNumber, static_cast<int>(c - U'0')};
  if (c >= U'１' && c <= U'９') return Token{Token::kNumber, static_cast<int>(c - U'０')};
  return Token{};
}

// Pieces of one kind on one file ---------------------------------------------------------------

// Squares of side sd's pieces of `type` on file x, the one nearest the opponent first.
std::vector<int> PiecesOnFile(const uint8_t* sq, int sd, int type, int x) {
  std::vector<int> out;
  for (int y = kRankTop; y <= kRankBottom; ++y) {
    if (sq[Square(x, y)] == Code(sd, type)) out.push_back(Square(x, y));
  }
  if (sd == kBlack) std::reverse(out.begin(), out.end());
  return out;
}

// Number of files holding two or more of side sd's pawns.
int FilesWithPiledPawns(const uint8_t* sq, int sd) {
  int files = 0;
  for (int x = kFileLeft; x <= kFileRight; ++x) {
    files += PiecesOnFile(sq, sd, kPawn, x).size() >= 2;
  }
  return files;
}

// The word for the piece at `index` (0 = front) among `count` on one file.
std::string OrdinalWord(int index, int count) {
  if (count >= 4) return kChineseDigits[index + 1];
  if (index == 0) return "前";
  return index == count - 1 ? "后" : "中";
}

// Index (0 = front) that an ordinal token picks among `count` pieces, -1 if none.
int OrdinalIndex(const Token& t, int count) {
  if (t.kind == Token::kOrdinal) {
    if (t.value == kFront) return count >= 2 ? 0 : -1;
    if (t.value == kRear) return count >= 2 ? count - 1 : -1;
    return count == 3 ? 1 : -1;
  }
  if (t.kind == Token::kNumber && count >= 2 && t.value <= count) return t.value - 1;
  return -1;
}

// The destination of the piece on `src` for a direction and its last number, -1 if none.
int Destination(int src, int type, int sd, int direction, int number) {
  int x = FileOf(src), y = RankOf(src);
  if (direction == 0) {
    if (!MovesStraight(type)) return -1;
    int x1 = FileFromNumber(number, sd);
    return x1 == x ? -1 : Square(x1, y);
  }
  int fwd = Forward(sd) * direction;
  if (MovesStraight(type)) {
    int y1 = y + fwd * number;
    return OnBoard(x, y1) ? Square(x, y1) : -1;
  }
  int x1 = FileFromNumber(number, sd);
  int adx = std::abs(x1 - x);
  int ady = type == kHorse ? (adx == 1 ? 2 : adx == 2 ? 1 : 0) : type == kAdvisor ? 1 : 2;
  if (ady == 0 || (type == kAdvisor && adx != 1) || (type == kElephant && adx != 2)) return -1;
  int y1 = y + fwd * ady;
  return OnBoard(x1, y1) ? Square(x1, y1) : -1;
}

}  // namespace

std::string PieceName(int pc) {
  const int type = pc & 7;
  if (pc < 8 || pc > 22 || type >= kNoType) return "";
  return pc < 16 ? kRedNames[type] : kBlackNames[type];
}

std::string MoveToChinese(const uint8_t squares[256], int mv) {
  int src = mv & 255, dst = (mv >> 8) & 255;
  uint8_t pc = squares[src];
  int sd = SideOf(pc), type = TypeOf(pc);
  if (sd < 0 || type >= kNoType) return "";
  int x0 = FileOf(src), y0 = RankOf(src), x1 = FileOf(dst), y1 = RankOf(dst);
  if (!OnBoard(x0, y0) || !OnBoard(x1, y1) || src == dst) return "";
  if (MovesStraight(type) ? (x0 != x1 && y0 != y1) : (x0 == x1 || y0 == y1)) return "";

  const auto& names = sd == kRed ? kRedNames : kBlackNames;
  std::string out;
  // Step 1. Which piece: its file, or its place among the same pieces on its file.
  std::vector<int> same = PiecesOnFile(squares, sd, type, x0);
  if (same.size() < 2 || type == kKing || type == kAdvisor || type == kElephant) {
    out = names[type] + Numeral(FileNumber(x0, sd), sd);
  } else {
    int index = static_cast<int>(std::find(same.begin(), same.end(), src) - same.begin());
    std::string ordinal = OrdinalWord(index, static_cast<int>(same.size()));
    if (type == kPawn && FilesWithPiledPawns(squares, sd) >= 2) {
      out = ordinal + Numeral(FileNumber(x0, sd), sd);
    } else {
      out = ordinal + names[type];
    }
  }
  // Step 2. Which way, and how far or to which file.
  int dy = (y1 - y0) * Forward(sd);
  if (dy == 0) {
    out += "平" + Numeral(FileNumber(x1, sd), sd);
  } else {
    out += dy > 0 ? "进" : "退";
    out += MovesStraight(type) ? Numeral(std::abs(dy), sd) : Numeral(FileNumber(x1, sd), sd);
  }
  return out;
}

int ChineseToMove(const uint8_t squares[256], int sd, std::string_view name) {
  if (sd != kRed && sd != kBlack) return 0;
  std::vector<char32_t> chars;
  if (!DecodeUtf8(name, chars)) return 0;
  std::vector<Token> t;
  for (char32_t c : chars) {
    if (c == U' ' || c == U'\t' || c == U'\u3000') continue;
    t.push_back(Classify(c));
  }
  if (t.size() != 4 || t[2].kind != Token::kDirection || t[3].kind != Token::kNumber) return 0;
  // The piece order 车前 means 前车.
  if (t[0].kind == Token::kPiece && t[1].kind == Token::kOrdinal) std::swap(t[0], t[1]);

  int type = kNoType;
  int fileX = -1;  // the file named, if any
  const Token* ordinal = nullptr;
  if (t[0].kind == Token::kPiece && t[1].kind == Token::kNumber) {
    type = t[0].value;  // 炮二平五
    fileX = FileFromNumber(t[1].value, sd);
  } else if ((t[0].kind == Token::kOrdinal || t[0].kind == Token::kNumber) &&
             t[1].kind == Token::kPiece) {
    type = t[1].value;  // 前炮退二, 二兵平四
    ordinal = &t[0];
    if (t[0].kind == Token::kNumber && type != kPawn) return 0;
  } else if ((t[0].kind == Token::kOrdinal || t[0].kind == Token::kNumber) &&
             t[1].kind == Token::kNumber) {
    type = kPawn;  // 前七进一
    ordinal = &t[0];
    fileX = FileFromNumber(t[1].value, sd);
  } else {
    return 0;
  }
  int direction = t[2].value, number = t[3].value;

  // Every piece the name could mean, then every move it could mean; exactly one must remain.
  std::vector<int> sources;
  for (int x = kFileLeft; x <= kFileRight; ++x) {
    if (fileX >= 0 && x != fileX) continue;
    std::vector<int> same = PiecesOnFile(squares, sd, type, x);
    if (ordinal == nullptr) {
      sources.insert(sources.end(), same.begin(), same.end());
    } else {
      int index = OrdinalIndex(*ordinal, static_cast<int>(same.size()));
      if (index >= 0) sources.push_back(same[index]);
    }
  }
  int found = 0;
  for (int src : sources) {
    int dst = Destination(src, type, sd, direction, number);
    if (dst < 0 || !FollowsPieceRules(squares, src, dst)) continue;
    if (found != 0) return 0;
    found = src + 256 * dst;
  }
  return found;
}

std::string MoveToIccs(int mv) {
  int src = mv & 255, dst = (mv >> 8) & 255;
  if (mv <= 0 || mv > 0xFFFF || !OnBoard(FileOf(src), RankOf(src)) ||
      !OnBoard(FileOf(dst), RankOf(dst))) {
    return "";
  }
  std::string out;
  for (int s : {src, dst}) {
    out += static_cast<char>('a' + FileOf(s) - kFileLeft);
    out += static_cast<char>('0' + kRankBottom - RankOf(s));
  }
  return out;
}

int IccsToMove(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '-' && s.size() == 2) continue;
    s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (s.size() != 4) return 0;
  int squares[2];
  for (int i = 0; i < 2; ++i) {
    char f = s[2 * i], r = s[2 * i + 1];
    if (f < 'a' || f > 'i' || r < '0' || r > '9') return 0;
    squares[i] = Square(kFileLeft + (f - 'a'), kRankBottom - (r - '0'));
  }
  if (squares[0] == squares[1]) return 0;
  return squares[0] + 256 * squares[1];
}

namespace {

// Reads one square of move text at `i` (a letter a-i, then rank 1-10) and moves `i` past it;
// 0 when there is none. "e1e2" must not read "1e" as a rank, and "a10" reads rank 10.
int ReadTextSquare(std::string_view text, size_t& i) {
  if (i >= text.size() || text[i] < 'a' || text[i] > 'i') return 0;
  const int x = kFileLeft + (text[i] - 'a');
  size_t at = i + 1;
  if (at >= text.size() || text[at] < '1' || text[at] > '9') return 0;
  int rank = text[at++] - '0';
  if (rank == 1 && at < text.size() && text[at] == '0') {
    rank = 10;
    ++at;
  }
  i = at;
  return Square(x, kRankBottom + 1 - rank);
}

}  // namespace

std::string SquareToText(int sq) {
  if (sq < 0 || sq > 255 || !OnBoard(FileOf(sq), RankOf(sq))) return "";
  return static_cast<char>('a' + FileOf(sq) - kFileLeft) +
         std::to_string(kRankBottom + 1 - RankOf(sq));
}

int TextToSquare(std::string_view text) {
  size_t i = 0;
  const int sq = ReadTextSquare(text, i);
  return i == text.size() ? sq : 0;
}

std::string MoveToText(int mv) {
  if (mv <= 0 || mv > 0xFFFF) return "";
  const std::string from = SquareToText(mv & 255), to = SquareToText(mv >> 8);
  return from.empty() || to.empty() ? "" : from + to;
}

int TextToMove(std::string_view text) {
  size_t i = 0;
  const int src = ReadTextSquare(text, i);
  const int dst = src ? ReadTextSquare(text, i) : 0;
  if (!dst || i != text.size() || src == dst) return 0;
  return src + 256 * dst;
}

}  // namespace xq::notation
