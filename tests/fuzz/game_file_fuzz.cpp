// The game-file readers of the review: PGN, WXF, ICCS and pasted Chinese move names, with the
// position text inside them, in UTF-8, UTF-16 or GBK. Whatever the bytes, a game that is read
// has between 1 and kMaxGameMoves moves and a start the engine's position check takes; its
// moves replay legally from that start; and written out again as PGN, WXF, ICCS and as its
// Chinese names, each text reads back to the same start and moves (the PGN with the same tags),
// as a single game.
#include <memory>
#include <string>
#include <vector>

#include "engine/facade.h"
#include "engine/notation.h"
#include "engine/position_check.h"
#include "modes/review_analysis.h"
#include "modes/review_formats.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::string Moves(const review::ReviewGame& game) {
  return game.Fen() + " | " + game.MovesText();
}

void ReadsBackAlike(const review::ReviewGame& game, const std::string& text, const char* format) {
  std::string why;
  const std::optional<review::ParsedGame> back = review::ParseGame(text, &why);
  XQ_FUZZ_CHECK(back.has_value(), std::string(format) + " not read back: " + why + "\n" + text);
  XQ_FUZZ_CHECK(back->game.moves == game.moves, std::string(format) + "\n" + text);
  XQ_FUZZ_CHECK(back->game.Fen() == game.Fen(), std::string(format) + "\n" + text);
  XQ_FUZZ_CHECK(back->moreGames == 0, std::string(format) + "\n" + text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xq_fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = xq_fuzz::Text(data, size);
  std::string why;
  const std::optional<review::ParsedGame> parsed = review::ParseGame(text, &why);
  if (!parsed) {
    XQ_FUZZ_CHECK(!why.empty(), text);
    return 0;
  }
  const review::ReviewGame& game = parsed->game;
  XQ_FUZZ_CHECK(parsed->moreGames >= 0, text);
  XQ_FUZZ_CHECK(!game.moves.empty(), text);
  XQ_FUZZ_CHECK(game.Plies() <= review::kMaxGameMoves, text);
  const xq::PositionCheck start = xq::CheckPosition(game.Fen());
  XQ_FUZZ_CHECK(start.ok(), game.Fen() + ": " + start.text);

  // The moves replay from the start, each legal where it stands.
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  engine->Startup();
  engine->FromFEN(game.Fen());
  for (size_t i = 0; i < game.moves.size(); ++i) {
    const int mv = game.moves[i];
    XQ_FUZZ_CHECK(engine->LegalMove(mv) && engine->MakeMove(mv),
                  Moves(game) + " at " + std::to_string(i + 1));
  }

  // Written out in every format, read back alike.
  const std::string pgn = review::ToPgn(game, parsed->header);
  ReadsBackAlike(game, pgn, "PGN");
  ReadsBackAlike(game, review::ToWxfText(game), "WXF");
  ReadsBackAlike(game, review::ToIccsText(game), "ICCS");
  std::string names = game.Fen() + "\n";
  for (const std::string& name : review::ChineseNames(game)) names += name + " ";
  ReadsBackAlike(game, names, "Chinese names");
  // The tags survive: the PGN written from what was read back is the same text.
  const std::optional<review::ParsedGame> again = review::ParseGame(pgn);
  XQ_FUZZ_CHECK(review::ToPgn(again->game, again->header) == pgn, pgn);
  return 0;
}
