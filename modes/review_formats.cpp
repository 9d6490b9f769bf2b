#include "modes/review_formats.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/notation.h"
#include "platform/base/utf8.h"

namespace review {
namespace {

constexpr char kLetters[7] = {'K', 'A', 'E', 'H', 'R', 'C', 'P'};

int SideOf(int pc) {
  return (pc & 8) ? 0 : 1;
}
// The file number 1-9 counted from the mover's right.
int FileNumber(int sd, int x) {
  return sd == 0 ? 12 - x : x - 2;
}
char Digit(int n) {
  return static_cast<char>('0' + n);
}
// The pieces of code pc on file x, front first (the one nearer the opponent).
std::vector<int> OnFile(const uint8_t squares[256], int pc, int x) {
  std::vector<int> ranks;
  for (int y = 3; y <= 12; ++y)
    if (squares[xq::COORD_XY(x, y)] == pc) ranks.push_back(y);
  if (SideOf(pc) == 1) std::reverse(ranks.begin(), ranks.end());
  return ranks;
}

std::unique_ptr<xq::Chalgorithm> EngineAt(const std::string& fen) {
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  engine->Startup();
  engine->FromFEN(fen);
  return engine;
}

// ---- Reading ----

// `bytes` in the encoding `from`, as UTF-8; nothing when they are no text in it.
std::optional<std::string> ToUtf8(std::string_view bytes, const char* from) {
  const iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Two bytes of GBK become at most three of UTF-8, four at most four; UTF-16 alike.
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t left = bytes.size();
  char* to = out.data();
  size_t room = out.size();
  const size_t done = iconv(cd, &in, &left, &to, &room);
  const bool ok = done != static_cast<size_t>(-1) && left == 0 &&
                  iconv(cd, nullptr, nullptr, &to, &room) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - room);
  return out;
}

// The text of a file's bytes as UTF-8, without a byte-order mark; nothing when it is no text.
std::optional<std::string> DecodeText(std::string_view bytes) {
  std::optional<std::string> text;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    if (plat::IsUtf8(bytes)) text = std::string(bytes);
  } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    const bool little = bytes[0] == '\xFF';
    bytes.remove_prefix(2);
    text = ToUtf8(bytes, little ? "UTF-16LE" : "UTF-16BE");
  } else if (plat::IsUtf8(bytes)) {
    text = std::string(bytes);
  } else {
    // Not UTF-8: Chinese Xiangqi programs save GBK, of which GB18030 is the whole.
    text = ToUtf8(bytes, "GB18030");
  }
  // A NUL is no part of any text (a binary file, or a file in another encoding).
  if (text && text->find('\0') != std::string::npos) return std::nullopt;
  return text;
}

// Full-width digits, full stop and parentheses, the ideographic blank and the enumeration comma
// after a number, as ASCII: "１．" and "1、" become "1.".
std::string Narrow(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0xEF && i + 2 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0xBC) {
      const unsigned char d = static_cast<unsigned char>(line[i + 2]);
      if (d >= 0x90 && d <= 0x99) {
        out += static_cast<char>('0' + d - 0x90);
        i += 2;
        continue;
      }
      if (d == 0x8E || d == 0x88 || d == 0x89) {
        out += d == 0x8E ? '.' : d == 0x88 ? '(' : ')';
        i += 2;
        continue;
      }
    }
    if (line.compare(i, 3, "\u3000") == 0) {
      out += ' ';
      i += 2;
      continue;
    }
    if (line.compare(i, 3, "、") == 0 && !out.empty() && out.back() >= '0' && out.back() <= '9') {
      out += '.';
      i += 2;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

bool IsTagLine(std::string_view line) {
  const size_t lead = line.find_first_not_of(" \t");
  return lead != std::string_view::npos && line[lead] == '[' &&
         line.find(']', lead) != std::string_view::npos;
}

// The text with {comments}, ;comments and (variations) blanked out, nested variations and
// comments inside them too; tag lines and the line breaks are kept.
std::string WithoutComments(const std::vector<std::string>& lines) {
  std::string out;
  bool brace = false;
  int variation = 0;
  for (const std::string& raw : lines) {
    if (!brace && variation == 0 && IsTagLine(raw)) {
      out += raw + '\n';
      continue;
    }
    std::string line = Narrow(raw);
    for (char& c : line) {
      if (brace) {
        if (c == '}') brace = false;
        c = ' ';
      } else if (c == '{') {
        brace = true;
        c = ' ';
      } else if (c == '(') {
        ++variation;
        c = ' ';
      } else if (c == ')' && variation > 0) {
        --variation;
        c = ' ';
      } else if (variation > 0) {
        c = ' ';
      } else if (c == ';') {
        // To the end of the line.
        for (char* rest = &c; rest != line.data() + line.size(); ++rest) *rest = ' ';
        break;
      }
    }
    out += line + '\n';
  }
  return out;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool IsResult(const std::string& t) {
  return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "½-½" || t == "*";
}

bool LooksLikeWxf(const std::string& t);
std::string NormalWxf(std::string t);

// One word of the moves as the move readers take it: NAGs ("$1") and move marks ("!?") are
// dropped, a glued move number ("1.", "12...") is cut off. Empty when nothing is left.
std::string MoveWord(std::string t) {
  if (t[0] == '$' && t.size() > 1 && t.find_first_not_of("0123456789", 1) == std::string::npos)
    return "";
  if (const size_t nag = t.rfind('$');
      nag != std::string::npos && nag > 0 && nag + 1 < t.size() &&
      t.find_first_not_of("0123456789", nag + 1) == std::string::npos)
    t.resize(nag);
  while (!t.empty() && (t.back() == '!' || t.back() == '?')) t.pop_back();
  if (t.empty() || t.find_first_not_of('.') == std::string::npos) return "";
  const size_t digits = t.find_first_not_of("0123456789");
  if (digits == std::string::npos) return "";  // a move number alone ("1" of "1、")
  if (digits > 0 && t[digits] == '.' && !LooksLikeWxf(NormalWxf(t))) {
    const size_t move = t.find_first_not_of('.', digits);
    return move == std::string::npos ? "" : t.substr(move);
  }
  return t;
}

// Move words of a line, and results: blanks, "]" and the Chinese comma and full stop separate
// them.
std::vector<std::string> Tokens(const std::string& line) {
  std::string spaced;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == ']' || c == ',' || c == '\t') {
      spaced += ' ';
    } else if (line.compare(i, 3, "，") == 0 || line.compare(i, 3, "。") == 0 ||
               line.compare(i, 3, "、") == 0) {
      spaced += ' ';
      i += 2;
    } else {
      spaced += static_cast<char>(c);
    }
  }
  std::vector<std::string> out;
  size_t i = 0;
  while (i < spaced.size()) {
    while (i < spaced.size() && std::isspace(static_cast<unsigned char>(spaced[i]))) ++i;
    size_t end = i;
    while (end < spaced.size() && !std::isspace(static_cast<unsigned char>(spaced[end]))) ++end;
    if (end > i) {
      const std::string t = spaced.substr(i, end - i);
      std::string word = IsResult(t) ? t : MoveWord(t);
      if (!word.empty()) out.push_back(std::move(word));
    }
    i = end;
  }
  return out;
}

bool LooksLikeWxf(const std::string& t) {
  if (t.size() != 4) return false;
  const std::string first = "KAEHRCPBN+-123456789", second = "+-123456789", act = "+-.";
  return first.find(t[0]) != std::string::npos && second.find(t[1]) != std::string::npos &&
         act.find(t[2]) != std::string::npos && t[3] >= '1' && t[3] <= '9';
}

std::string NormalWxf(std::string t) {
  for (char& c : t) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '=') c = '.';
  }
  // Other letters in use for the same pieces: B elephant, N horse.
  if (!t.empty() && t[0] == 'B') t[0] = 'E';
  if (!t.empty() && t[0] == 'N') t[0] = 'H';
  // "C25": sideways without its mark.
  if (t.size() == 3 && std::isalpha(static_cast<unsigned char>(t[0])) &&
      std::isdigit(static_cast<unsigned char>(t[1])) &&
      std::isdigit(static_cast<unsigned char>(t[2])))
    t = t.substr(0, 2) + "." + t.substr(2);
  return t;
}

enum class Read { Move, Malformed, Illegal };

// The move `token` names in the position on `engine`: ICCS, WXF or a Chinese name.
Read ReadMove(xq::Chalgorithm& engine, const std::string& token, int& mv) {
  mv = 0;
  const bool ascii = std::all_of(token.begin(), token.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 128; });
  if (ascii && (token.size() == 4 || token.size() == 5) &&
      std::isalpha(static_cast<unsigned char>(token[0])) &&
      std::isdigit(static_cast<unsigned char>(token[1]))) {
    mv = xq::notation::IccsToMove(token);
    if (mv != 0) return Read::Move;
  }
  if (ascii) {
    const std::string w = NormalWxf(token);
    if (!LooksLikeWxf(w)) return Read::Malformed;
    int mvs[xq::MAX_GEN_MOVES];
    const int n = engine.GenerateMoves(mvs);
    for (int i = 0; i < n; ++i) {
      if (MoveToWxf(engine.ucpcSquares, mvs[i]) != w) continue;
      if (engine.MakeMove(mvs[i])) {
        engine.UndoMakeMove();
        mv = mvs[i];
        return Read::Move;
      }
    }
    return Read::Illegal;
  }
  mv = xq::notation::ChineseToMove(engine.ucpcSquares, engine.getsdPlayer(), token);
  return mv != 0 ? Read::Move : Read::Illegal;
}

// The board field and the side of a position text ("... w - - 0 1" gives "... w").
std::string ShortFen(const std::string& fen) {
  std::string out;
  size_t i = 0;
  for (int field = 0; field < 2 && i < fen.size(); ++field) {
    while (i < fen.size() && fen[i] == ' ') ++i;
    size_t end = fen.find(' ', i);
    if (end == std::string::npos) end = fen.size();
    if (end == i) break;
    if (!out.empty()) out += ' ';
    out += fen.substr(i, end - i);
    i = end;
  }
  if (out.find(' ') == std::string::npos) out += " w";
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, " r") == 0) out.back() = 'w';
  return out;
}

// The player's words for what the engine's position check found.
std::string FaultWords(xq::PositionFault fault) {
  switch (fault) {
    case xq::PositionFault::kMalformed:
      return "写法不对";
    case xq::PositionFault::kTooManyPieces:
      return "棋子多于一副棋";
    case xq::PositionFault::kBadPoint:
      return "有棋子在它到不了的位置";
    case xq::PositionFault::kMissingKing:
      return "缺少将帅";
    case xq::PositionFault::kKingsFacing:
      return "将帅照面";
    case xq::PositionFault::kWaitingInCheck:
      return "不该走棋的一方正被将军";
    case xq::PositionFault::kNone:
      break;
  }
  return "";
}

std::string Tag(const std::string& line, std::string& value) {
  // [Name "value"], with \" and \\ inside the value standing for " and \.
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  if (line.size() < 3 || line.front() != '[' || open == std::string::npos || close <= open)
    return "";
  size_t name = 1;
  while (name < open && line[name] != ' ') ++name;
  value.clear();
  for (size_t i = open + 1; i < close; ++i) {
    if (line[i] == '\\' && i + 1 < close) ++i;
    value += line[i];
  }
  return line.substr(1, name - 1);
}

// A tag's value as PGN writes it: " and \ escaped, line breaks and other control bytes as
// blanks (a value stays on its line).
std::string TagValue(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  }
  return out;
}

std::string Where(size_t line, size_t step) {
  return "第" + std::to_string(line) + "行 第" + std::to_string(step) + "步 ";
}

}  // namespace

// ---- Writing ----

std::string MoveToWxf(const uint8_t squares[256], int mv) {
  const int src = xq::SRC(mv), dst = xq::DST(mv);
  const int pc = squares[src];
  if (pc == 0) return "";
  const int sd = SideOf(pc), type = pc & 7;
  const int x = xq::FILE_X(src), y = xq::RANK_Y(src);
  const int x2 = xq::FILE_X(dst), y2 = xq::RANK_Y(dst);
  std::string head;
  head += kLetters[type];
  head += Digit(FileNumber(sd, x));
  if (type == 4 || type == 3 || type == 5 || type == 6) {
    const std::vector<int> here = OnFile(squares, pc, x);
    const int n = static_cast<int>(here.size());
    const int at = static_cast<int>(std::find(here.begin(), here.end(), y) - here.begin());
    int piledFiles = 0;
    if (type == 6)
      for (int fx = 3; fx <= 11; ++fx) piledFiles += OnFile(squares, pc, fx).size() >= 2;
    if (n >= 2 && type == 6 && piledFiles >= 2) {
      head = std::string(1, Digit(FileNumber(sd, x)));
      head += at == 0 ? '+' : at == n - 1 ? '-' : Digit(FileNumber(sd, x));
    } else if (n == 2) {
      head = std::string(1, kLetters[type]) + (at == 0 ? "+" : "-");
    } else if (n >= 3) {
      // Three: P+ P<file> P-; four: ++ P+ P- --; five: ++ P+ P<file> P- --.
      const std::string file = std::string("P") + Digit(FileNumber(sd, x));
      static const char* const kFour[4] = {"++", "P+", "P-", "--"};
      if (n == 3) head = at == 0 ? "P+" : at == 2 ? "P-" : file;
      if (n == 4) head = kFour[at];
      if (n == 5) head = at == 2 ? file : kFour[at < 2 ? at : at - 1];
    }
  }
  const int forward = sd == 0 ? y - y2 : y2 - y;
  const bool straight = type == 0 || type == 4 || type == 5 || type == 6;
  if (straight && x == x2) return head + (forward > 0 ? '+' : '-') + Digit(std::abs(forward));
  if (straight) return head + '.' + Digit(FileNumber(sd, x2));
  return head + (forward > 0 ? '+' : '-') + Digit(FileNumber(sd, x2));
}

std::string ToIccsText(const ReviewGame& game) {
  std::string out = game.Fen() + "\n";
  for (size_t i = 0; i < game.moves.size(); ++i) {
    if (i > 0) out += ' ';
    out += xq::notation::MoveToIccs(game.moves[i]);
  }
  return out + "\n";
}

std::string ToWxfText(const ReviewGame& game) {
  std::string out = game.Fen() + "\n";
  auto engine = EngineAt(game.Fen());
  const int first = SideToMoveAt(game, 0);
  int number = 1;
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const int side = (first + static_cast<int>(i)) & 1;
    if (side == 0 || i == 0) {
      if (i > 0) out += '\n';
      out += std::to_string(number) + ".";
      if (side == 1) out += " ...";
    }
    out += ' ' + MoveToWxf(engine->ucpcSquares, game.moves[i]);
    if (side == 1) ++number;
    engine->MakeMove(game.moves[i]);
  }
  return out + "\n";
}

std::string ResultTag(int result) {
  switch (result) {
    case 1:
      return "1-0";
    case 2:
      return "1/2-1/2";
    case 3:
      return "0-1";
    default:
      return "*";
  }
}

int ResultFromTag(std::string_view tag) {
  return tag == "1-0" ? 1 : tag == "0-1" ? 3 : tag == "1/2-1/2" || tag == "½-½" ? 2 : 0;
}

std::string ToPgn(const ReviewGame& game, const GameTags& header, const std::vector<int>* values,
                  const std::vector<std::string>* marks) {
  std::string out = "[Game \"Chinese Chess\"]\n";
  auto tag = [&out](const char* name, const std::string& value) {
    if (!value.empty()) out += std::string("[") + name + " \"" + TagValue(value) + "\"]\n";
  };
  tag("Event", header.event);
  tag("Date", header.date);
  tag("Red", header.red);
  tag("Black", header.black);
  tag("Result", ResultTag(header.result));
  tag("FEN", game.Fen() + " - - 0 1");
  tag("Format", "ICCS");
  out += '\n';
  const int first = SideToMoveAt(game, 0);
  int number = 1;
  std::string line;
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const int side = (first + static_cast<int>(i)) & 1;
    std::string word;
    if (side == 0 || i == 0) word = std::to_string(number) + (side == 1 ? "... " : ". ");
    word += xq::notation::MoveToIccs(game.moves[i]);
    if (values && i < values->size()) {
      const int v = (*values)[i];
      word += " {" + std::string(v > 0 ? "+" : "") + std::to_string(v);
      if (marks && i < marks->size() && !(*marks)[i].empty()) word += " " + (*marks)[i];
      word += "}";
    }
    if (side == 1) ++number;
    if (!line.empty() && line.size() + word.size() + 1 > 78) {
      out += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  line += (line.empty() ? "" : " ") + ResultTag(header.result);
  return out + line + "\n";
}

// ---- Reading ----

std::optional<ParsedGame> ParseGame(std::string_view bytes, std::string* why) {
  auto fail = [why](std::string text) -> std::optional<ParsedGame> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  const std::optional<std::string> text = DecodeText(bytes);
  if (!text) return fail("文字编码看不懂");
  ParsedGame parsed;
  const std::vector<std::string> lines = Lines(WithoutComments(Lines(*text)));

  // Step 1. The first game's tags, position and move words. A game ends where a tag section
  // or a position line follows its moves, or a word follows its result: there the next game
  // begins, which is counted, not read.
  struct Word {
    size_t line;
    std::string text;
  };
  std::vector<Word> words;
  std::string fen;
  size_t fenLine = 0;
  int game = 0;
  bool moves = false, ended = false, resultTag = false;
  auto nextGame = [&] {
    ++game;
    moves = ended = false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t lead = line.find_first_not_of(" \t");
    if (lead == std::string::npos) continue;
    std::string value;
    const std::string name = line[lead] == '[' ? Tag(line.substr(lead), value) : "";
    if (!name.empty()) {
      if (moves || ended) nextGame();
      if (game > 0) continue;
      if (name == "FEN") {
        fen = value;
        fenLine = i + 1;
      }
      if (name == "Result") {
        parsed.header.result = ResultFromTag(value);
        resultTag = true;
      }
      if (name == "Event") parsed.header.event = value;
      if (name == "Date") parsed.header.date = value;
      if (name == "Red") parsed.header.red = value;
      if (name == "Black") parsed.header.black = value;
      continue;
    }
    const std::string first = line.substr(lead, line.find(' ', lead) - lead);
    if (std::count(first.begin(), first.end(), '/') == 9) {
      if (moves || ended) nextGame();
      if (game == 0 && fen.empty()) {
        fen = line.substr(lead);
        fenLine = i + 1;
      }
      continue;
    }
    for (std::string& word : Tokens(line)) {
      if (ended) nextGame();
      moves = true;
      if (IsResult(word)) {
        ended = true;
        if (game == 0 && !resultTag) parsed.header.result = ResultFromTag(word);
        continue;
      }
      if (game == 0) words.push_back({i + 1, std::move(word)});
    }
  }
  parsed.moreGames = game;

  // Step 2. The start: a position by the engine's one check.
  if (!fen.empty()) {
    parsed.game.startFen = ShortFen(fen);
    const xq::PositionCheck check = xq::DllInterfaceManager::CheckPosition(parsed.game.startFen);
    if (!check.ok())
      return fail("第" + std::to_string(fenLine) + "行 局面不对：" + FaultWords(check.fault));
  }
  if (words.empty()) return fail("没有着法");

  // Step 3. The moves, each legal where it stands.
  auto engine = EngineAt(parsed.game.Fen());
  for (size_t step = 1; step <= words.size(); ++step) {
    const Word& w = words[step - 1];
    const std::string where = Where(w.line, step) + w.text;
    if (parsed.game.moves.size() >= static_cast<size_t>(kMaxGameMoves))
      return fail(where + " 超过" + std::to_string(kMaxGameMoves) + "步，装不下");
    int mv = 0;
    const Read r = ReadMove(*engine, w.text, mv);
    if (r == Read::Malformed) return fail(where + " 看不懂");
    if (r == Read::Illegal || !engine->LegalMove(mv) || !engine->MakeMove(mv))
      return fail(where + (engine->IsMate() ? " 已经将死，不能再走" : " 不合规则"));
    parsed.game.moves.push_back(mv);
  }
  return parsed;
}

}  // namespace review
