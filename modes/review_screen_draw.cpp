/*
 * Puts the review's state on the screen: the position, the move just played, the suggested moves,
 * the advantage curve, the move list and the analysis progress. redraw runs the five drawing steps
 * in turn, all reading the game and scores held by runner_, and most of them the current ply_.
 * Position n is the board after n moves, so the move at index i leads from position i to position
 * i + 1, and the move that led to the shown board is ply_ - 1. Widgets are reused between draws
 * and may be null, so they are checked before use.
 */
#include "modes/review_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/notation.h"
#include "modes/review_screen_parts.h"

namespace review {

using namespace parts;

// ---- Drawing ----

Vec2 ReviewScreen::pointOf(int sq) const {
  return PointOf(sq, flipped_);
}

void ReviewScreen::redraw() {
  drawBoard();
  drawArrows();
  drawCurve();
  drawList();
  drawProgress();
}

void ReviewScreen::drawBoard() {
  size_t used = 0;
  if (hasGame_) {
    const auto& squares = boards_[static_cast<size_t>(ply_)];
    for (int sq = 0; sq < 256 && used < pieces.size(); ++sq) {
      const int pc = squares[static_cast<size_t>(sq)];
      if (pc == 0) continue;
      // The slot is taken before the null check, so a missing image leaves its piece undrawn
      // without shifting the others.
      Image* piece = pieces[used++].get();
      if (!piece) continue;
      piece->sprite = PieceSprite(pc);
      piece->transform()->SetAnchoredPosition(pointOf(sq));
      piece->gameObject()->SetActive(true);
    }
  }
  // Images left over from a fuller position, such as one before a capture, would otherwise stay on
  // the board.
  for (size_t i = used; i < pieces.size(); ++i)
    if (pieces[i]) pieces[i]->gameObject()->SetActive(false);
  // At ply 0 no move has been played, so 0 is passed and moves[-1] is never read.
  const int last = hasGame_ && ply_ > 0 ? runner_.Game().moves[static_cast<size_t>(ply_ - 1)] : 0;
  ShowMoveMarks(lastFrom.get(), lastTo.get(), last, flipped_);
}

void ReviewScreen::drawArrows() {
  // Cleared first, so arrows from the previous ply do not survive when this one has no marked move
  // or is not scored yet.
  shownBetter_ = shownReply_ = 0;
  std::string line;
  if (hasGame_ && ply_ > 0) {
    const int index = ply_ - 1;
    const ReviewGame& game = runner_.Game();
    const int side = SideToMoveAt(game, index);
    const std::string who = side == 0 ? "红" : "黑";
    line =
        "第" + std::to_string(index + 1) + "步 " + who + " " + names_[static_cast<size_t>(index)];
    // A move is judged by the scores on both sides of it: at ply 5 the move is index 4, and
    // positions 4 and 5 must both be scored.
    const PositionScore& before = runner_.Score(index);
    const PositionScore& after = runner_.Score(ply_);
    if (!before.scored || !after.scored) {
      line += "  分析中…";
    } else {
      const MoveVerdict v = runner_.Verdict(index);
      if (v.mark != MoveMark::None) {
        shownBetter_ = v.betterMove;
        shownReply_ = v.punishingReply;
        // The better move is named on the board before the move, the reply on the board after.
        std::string better =
            xq::notation::MoveToChinese(boards_[static_cast<size_t>(index)].data(), v.betterMove);
        line += "  " + MarkName(v) + "，应走 " + better;
        if (v.punishingReply != 0) {
          line += "，对方 " + xq::notation::MoveToChinese(boards_[static_cast<size_t>(ply_)].data(),
                                                          v.punishingReply);
        }
      } else {
        line += "  " + AdvantageText(after, SideToMoveAt(game, ply_));
      }
    }
  } else if (hasGame_) {
    line = "开局  " + (runner_.Score(0).scored
                           ? AdvantageText(runner_.Score(0), SideToMoveAt(runner_.Game(), 0))
                           : std::string("分析中…"));
  }
  if (verdict) verdict->text = line;
  ShowArrow(better.root.get(), better.shaft.get(), better.head.get(), shownBetter_, flipped_);
  ShowArrow(reply.root.get(), reply.shaft.get(), reply.head.get(), shownReply_, flipped_);
}

void ReviewScreen::drawCurve() {
  if (!hasGame_) return;
  const ReviewGame& game = runner_.Game();
  // At least 1, so a game without moves does not divide by zero in at().
  const int n = std::max(1, game.Plies());
  // Maps a ply to a point measured from the curve's centre. In a game of 40 plies, ply 0 lies at
  // the left edge, ply 10 a quarter of the way across and ply 40 at the right edge; Red's
  // advantage goes up, with 4 units kept free at top and bottom.
  auto at = [&](int ply) {
    const float x =
        -kCurveSize.x / 2 + kCurveSize.x * static_cast<float>(ply) / static_cast<float>(n);
    const float adv = static_cast<float>(RedAdvantage(runner_.Score(ply), SideToMoveAt(game, ply)));
    return Vec2{x, (kCurveSize.y / 2 - 4) * adv / static_cast<float>(kCurveCap)};
  };
  for (int i = 0; i < game.Plies(); ++i) {
    Image* seg = segments_[static_cast<size_t>(i)].get();
    Image* dot = dots_[static_cast<size_t>(i)].get();
    // Segment i joins positions i and i + 1, so it is hidden until both have scores. The analysis
    // can therefore fill the curve in any order.
    const bool both = runner_.Score(i).scored && runner_.Score(i + 1).scored;
    if (seg) {
      seg->gameObject()->SetActive(both);
      if (both) Span(seg, at(i), at(i + 1), 3);
    }
    if (dot) {
      const MoveMark mark = both ? runner_.Verdict(i).mark : MoveMark::None;
      dot->gameObject()->SetActive(mark != MoveMark::None);
      if (mark != MoveMark::None) {
        dot->color = kMarkColors[static_cast<int>(mark)];
        // The dot sits at the segment's right end, the position the marked move produced.
        dot->transform()->SetAnchoredPosition(at(i + 1));
      }
    }
  }
  // Only x is taken from at(), so the cursor follows ply_ whatever the score is.
  if (cursor) cursor->transform()->SetAnchoredPosition({at(ply_).x, 0});
}

int ReviewScreen::FirstListRow() const {
  const float top = listContent ? listContent->anchoredPosition().y : 0;
  // Rounding down keeps a partly visible top row: an offset of 2.5 rows gives row 2. A negative
  // offset, from pulling the list past its start, gives row 0.
  return std::max(0, static_cast<int>(std::floor(top / kRowHeight)));
}

void ReviewScreen::keepInView(int index) {
  if (!listContent || index < 0) return;
  // Scrolled only as far as it takes: the move shown becomes the view's first or last row.
  const float view = kRowHeight * kListView;
  const float top = listContent->anchoredPosition().y;
  const float rowTop = kRowHeight * static_cast<float>(index);
  float to = top;
  if (rowTop < top) to = rowTop;
  // If the view held 10 rows and began at row 0, index 12 would end at row 13, so the offset
  // becomes 3 rows.
  if (rowTop + kRowHeight > top + view) to = rowTop + kRowHeight - view;
  if (to == top) return;
  if (listScroll) listScroll->StopMovement();
  listContent->SetAnchoredPosition({listContent->anchoredPosition().x, to});
}

void ReviewScreen::drawList() {
  const int plies = hasGame_ ? runner_.Game().Plies() : 0;
  const int first = FirstListRow();
  // Remembers the scroll offset these rows were bound at.
  boundTop_ = listContent ? listContent->anchoredPosition().y : 0;
  for (int i = 0; i < kListRows; ++i) {
    Text* row = rows[static_cast<size_t>(i)].get();
    const int index = first + i;
    // Set before the null check, so the slot's move is right even without a widget; -1 means the
    // slot shows no move.
    rowMoves_[static_cast<size_t>(i)] = index < plies ? index : -1;
    if (!row) continue;
    row->gameObject()->SetActive(index < plies);
    if (index >= plies) {
      row->gameObject()->name = "Row_" + std::to_string(i);
      continue;
    }
    // Named after its move, so a script finds the row of move 40 once it is in view.
    row->gameObject()->name = "Move_" + std::to_string(index + 1);
    row->transform()->SetAnchoredPosition({0, -kRowHeight * static_cast<float>(index)});
    const int side = SideToMoveAt(runner_.Game(), index);
    std::string text = std::to_string(index + 1) + ". " + (side == 0 ? "红 " : "黑 ") +
                       names_[static_cast<size_t>(index)];
    const MoveVerdict v = runner_.Verdict(index);
    if (v.mark != MoveMark::None) text += "  " + MarkName(v);
    row->text = text;
    // The move that led to the shown board is gold. At ply 0 this compares with -1, so no row is.
    row->color = index == ply_ - 1 ? kGoldText : kCream;
  }
}

void ReviewScreen::FitTitle(const std::string& words) {
  Text* t = title.get();
  if (!t) return;
  t->text = words.empty() ? "复盘" : "复盘 · " + words;
  // Smaller first, down to a size still easy to read; past that the end is cut.
  for (t->fontSize = kTitleFont; t->fontSize > kTitleSmallestFont; t->fontSize -= 2)
    if (t->PreferredSize().x <= kTitleWidth) return;
  // The loop stops before measuring the last size it sets, so that size is tested here.
  if (t->PreferredSize().x <= kTitleWidth) return;
  const std::string full = t->text;
  // Cut at a character's start: the longest head that fits with the ellipsis.
  std::vector<size_t> starts;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte Chinese
  // character adds one start.
  for (size_t i = 0; i < full.size(); ++i)
    if ((static_cast<unsigned char>(full[i]) & 0xc0) != 0x80) starts.push_back(i);
  // hi begins one past the last start and stands for the full text, already found too wide. With 5
  // characters, mid is 2; if that fits, 3 is tried, and if that does not, the search ends with lo
  // at 2.
  size_t lo = 0, hi = starts.size();  // heads of starts[lo] bytes fit; of starts[hi] do not
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    t->text = full.substr(0, starts[mid]) + "…";
    (t->PreferredSize().x <= kTitleWidth ? lo : hi) = mid;
  }
  // Set again because the last length tried may have been one that did not fit.
  t->text = full.substr(0, starts[lo]) + "…";
}

void ReviewScreen::drawProgress() {
  const int total = hasGame_ ? runner_.Positions() : 0;
  const int done = hasGame_ ? runner_.ScoredCount() : 0;
  if (progressFill) progressFill->fillAmount = total > 0 ? static_cast<float>(done) / total : 0;
  std::string text;
  if (!hasGame_) {
    text = "";
  } else if (runner_.Finished()) {
    text = "分析完成";
  } else {
    text = (runner_.Running() ? "分析中 " : "已暂停 ") + std::to_string(done) + "/" +
           std::to_string(total);
  }
  if (progressText) progressText->text = text;
  // The button stays while the analysis is running or paused, and goes once it has finished or
  // there is no game.
  if (analyseBtn) analyseBtn->SetActive(hasGame_ && !runner_.Finished());
  if (analyseCaption) analyseCaption->text = runner_.Running() ? "取消" : "继续";
}

}  // namespace review
