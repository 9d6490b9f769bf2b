#include "modes/review_formats.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/notation.h"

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

std::string ResultText(int result) {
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

// ---- Reading ----

// The text with {comments} and ;comments blanked out, lines kept.
std::string WithoutComments(std::string_view text) {
  std::string out(text);
  bool brace = false, semi = false;
  for (char& c : out) {
    if (c == '\n') {
      semi = false;
      continue;
    }
    if (brace) {
      if (c == '}') brace = false;
      c = ' ';
    } else if (semi) {
      c = ' ';
    } else if (c == '{') {
      brace = true;
      c = ' ';
    } else if (c == ';') {
      semi = true;
      c = ' ';
    }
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

// Move tokens of a line: blanks, "]" and the Chinese comma and full stop separate them; move
// numbers ("12.", "12...", the "..." of a first move by Black) and results are left out.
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
      std::string t = spaced.substr(i, end - i);
      const size_t digits = t.find_first_not_of("0123456789");
      const bool number = digits != 0 && digits != std::string::npos &&
                          t.find_first_not_of('.', digits) == std::string::npos;
      const bool result = t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*" ||
                          t.find_first_not_of('.') == std::string::npos;
      if (!number && !result) out.push_back(t);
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

bool BothKings(const xq::Chalgorithm& engine) {
  int kings = 0;
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = engine.ucpcSquares[sq];
    if (pc == 8 || pc == 16) ++kings;
  }
  return kings == 2;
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
  return out;
}

std::string Tag(const std::string& line, std::string& value) {
  // [Name "value"]
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  if (line.size() < 3 || line.front() != '[' || open == std::string::npos || close <= open)
    return "";
  size_t name = 1;
  while (name < open && line[name] != ' ') ++name;
  value = line.substr(open + 1, close - open - 1);
  return line.substr(1, name - 1);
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

std::string ToPgn(const ReviewGame& game, const GameHeader& header, const std::vector<int>* values,
                  const std::vector<std::string>* marks) {
  std::string out = "[Game \"Chinese Chess\"]\n";
  auto tag = [&out](const char* name, const std::string& value) {
    if (!value.empty()) out += std::string("[") + name + " \"" + value + "\"]\n";
  };
  tag("Event", header.event);
  tag("Date", header.date);
  tag("Red", header.red);
  tag("Black", header.black);
  tag("Result", ResultText(header.result));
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
  line += (line.empty() ? "" : " ") + ResultText(header.result);
  return out + line + "\n";
}

// ---- Reading ----

std::optional<ParsedGame> ParseGame(std::string_view text, std::string* why) {
  ParsedGame parsed;
  const std::vector<std::string> lines = Lines(WithoutComments(text));
  std::string fen;
  size_t fenLine = 0, firstMoveLine = 0;
  // Tags, and a position text on the first line that carries one.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t lead = line.find_first_not_of(" \t");
    if (lead == std::string::npos) continue;
    std::string value;
    const std::string name = line[lead] == '[' ? Tag(line.substr(lead), value) : "";
    if (!name.empty()) {
      if (name == "FEN") {
        fen = value;
        fenLine = i + 1;
      }
      if (name == "Result") {
        parsed.header.result = value == "1-0" ? 1 : value == "0-1" ? 3 : value == "1/2-1/2" ? 2 : 0;
      }
      if (name == "Event") parsed.header.event = value;
      if (name == "Date") parsed.header.date = value;
      if (name == "Red") parsed.header.red = value;
      if (name == "Black") parsed.header.black = value;
      continue;
    }
    const std::string word = line.substr(lead, line.find(' ', lead) - lead);
    if (firstMoveLine == 0 && fen.empty() && std::count(word.begin(), word.end(), '/') == 9) {
      fen = line.substr(lead);
      fenLine = i + 1;
      continue;
    }
    if (firstMoveLine == 0) firstMoveLine = i + 1;
  }
  if (!fen.empty()) {
    parsed.game.startFen = ShortFen(fen);
    if (!BothKings(*EngineAt(parsed.game.startFen))) {
      if (why) *why = "第" + std::to_string(fenLine) + "行 局面不对";
      return std::nullopt;
    }
  }
  auto engine = EngineAt(parsed.game.Fen());
  size_t step = 0;
  for (size_t i = firstMoveLine == 0 ? lines.size() : firstMoveLine - 1; i < lines.size(); ++i) {
    const size_t lead = lines[i].find_first_not_of(" \t");
    if (lead == std::string::npos || lines[i][lead] == '[' || i + 1 == fenLine) continue;
    for (const std::string& token : Tokens(lines[i])) {
      ++step;
      int mv = 0;
      const Read r = ReadMove(*engine, token, mv);
      if (r == Read::Malformed) {
        if (why) *why = Where(i + 1, step) + token + " 看不懂";
        return std::nullopt;
      }
      if (r == Read::Illegal || !engine->LegalMove(mv) || !engine->MakeMove(mv)) {
        if (why) *why = Where(i + 1, step) + token + " 不合规则";
        return std::nullopt;
      }
      parsed.game.moves.push_back(mv);
    }
  }
  return parsed;
}

}  // namespace review
