#include "table/repetition_ruling.h"

#include <cstring>

#include "engine/notation.h"

namespace repetition_ruling {
namespace {

using xq::PerpetualConduct;

// One side's part: "红方长将", "黑方 车 长捉 红方 马".
std::string OneSide(int sd, const PerpetualConduct& conduct) {
  switch (conduct.kind) {
    case PerpetualConduct::Check:
      return SideName(sd) + "长将";
    case PerpetualConduct::Chase:
      return SideName(sd) + " " + PieceName(conduct.pcChaser) + " 长捉 " + SideName(1 - sd) + " " +
             PieceName(conduct.pcTarget);
    default:
      return "";
  }
}

}  // namespace

std::string SideName(int sd) {
  return sd == 0 ? "红方" : "黑方";
}

std::string PieceName(int pc) {
  return xq::notation::PieceName(pc);
}

std::string Conduct(const xq::PerpetualRuling& ruling) {
  if (!ruling.Violated()) return "";
  const int sdMover = ruling.sdMover == 1 ? 1 : 0;
  if (!ruling.Mutual()) return OneSide(sdMover, ruling.mover);
  if (ruling.mover.kind == PerpetualConduct::Check &&
      ruling.opponent.kind == PerpetualConduct::Check)
    return "双方长将";
  const PerpetualConduct& red = sdMover == 0 ? ruling.mover : ruling.opponent;
  const PerpetualConduct& black = sdMover == 0 ? ruling.opponent : ruling.mover;
  return OneSide(0, red) + "，" + OneSide(1, black);
}

std::string RepeatedMoves(const xq::PerpetualRuling& ruling) {
  uint8_t board[256];
  std::memcpy(board, ruling.ucpcBefore, sizeof(board));
  std::string out;
  const int n = ruling.nCycle < xq::PerpetualRuling::kMaxCycle ? ruling.nCycle
                                                               : xq::PerpetualRuling::kMaxCycle;
  for (int i = 0; i < n; ++i) {
    const int mv = ruling.mvCycle[i];
    const std::string name = xq::notation::MoveToChinese(board, mv);
    if (name.empty()) return "";  // no board to name the moves on: better none than wrong ones
    if (!out.empty()) out += ' ';
    out += name;
    board[xq::DST(mv)] = board[xq::SRC(mv)];
    board[xq::SRC(mv)] = 0;
  }
  return out;
}

std::string Words(const xq::PerpetualRuling& ruling) {
  std::string words = Conduct(ruling);
  if (words.empty()) return "";
  const std::string moves = RepeatedMoves(ruling);
  if (!moves.empty()) words += "；重复着法：" + moves;
  return words;
}

}  // namespace repetition_ruling
