// Checks on the game's own engine: what the game table will do with a table row.
//
// A puzzle's proof certificate is the attacker's moves of its proof tree in depth-first order,
// four ICCS characters each. The defender's replies are not written down: at every step the
// checker lists them itself with the engine's move generator (every legal reply, in ascending
// move code) and expects one answer per reply. So a certificate that passes is a forced win for
// Red against any defence the engine can choose, by the engine's own rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/content/prover.h"

namespace content {

// Red moves a proof may take.
inline constexpr int kMaxMateMoves = 30;
// The game's draw: after a move of the player, more than 40 plies since the last capture.
inline constexpr int kMaxPliesWithoutCapture = 40;

std::string WriteCertificate(const ProofNode& tree);

struct CertificateCheck {
  std::string error;      // empty when the certificate proves the win
  int mateMoves = 0;      // Red moves of the longest line
  int attackerNodes = 0;  // Red moves in the whole certificate
};
// Plays the certificate from `fen` against every defence. A line fails when a Red move is
// illegal, when Black still has a move after the last Red move of a line, when a position comes
// back, when the engine would call the game drawn (a perpetual rule broken, or a capture that
// leaves no chariot, horse, cannon or pawn; or the player's move after more than 40 plies
// without a capture) or when a line needs more than kMaxMateMoves.
CertificateCheck CheckCertificate(const std::string& fen, std::string_view certificate);

// The start position of a puzzle as the game loads it: a position by the engine's one check
// (engine/position_check.h: pieces of each kind, their points, both kings, kings not facing,
// Black's king not attacked), the engine takes every piece of the text (its own text of the
// board is the same), Red is to move and has a move. Empty when all holds, else what failed.
std::string CheckPuzzleStart(const std::string& fen);

// A record replayed on the engine: its start a position by the engine's one check, every move
// legal in turn. Gives the Chinese names through
// `names` and an empty text, or the reason the record cannot be replayed.
std::string ReplayRecord(const std::string& fen, const std::vector<std::string>& iccs,
                         std::vector<std::string>& names);

}  // namespace content
