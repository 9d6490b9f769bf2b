// repetition_ruling: the words of a perpetual check or chase ruling, for the player.
//
// The engine's ruling (DllInterfaceManager::Ruling, engine/ruling.h) says who gave check or chased
// which piece with every move and which moves came round again; these are the words the result
// panel, the kept game and the log show beside the adjudication's own message:
//   Conduct        "红方长将"; "黑方 车 长捉 红方 马"; "双方长将"; "红方长将，黑方 马 长捉 红方 车"
//   RepeatedMoves  "车四平五 将5平6 车五平四 将6平5"
//   Words          "红方长将；重复着法：车四平五 将5平6 车五平四 将6平5"
// Nothing here decides anything: a ruling without a violation gives empty words.
#pragma once

#include <string>

#include "engine/facade.h"

namespace repetition_ruling {

// "红方" or "黑方".
std::string SideName(int sd);
// The piece's name on its side ("车", "马"; "帅" and "将", "兵" and "卒"), empty for no piece.
std::string PieceName(int pc);
// Who did what: the side in violation, and in a mutual perpetual both sides, Red first.
std::string Conduct(const xq::PerpetualRuling& ruling);
// The moves that came round again in the Chinese notation, oldest first; empty when none.
std::string RepeatedMoves(const xq::PerpetualRuling& ruling);
// Conduct and the moves together, as the reason of the finished game carries them.
std::string Words(const xq::PerpetualRuling& ruling);

}  // namespace repetition_ruling
