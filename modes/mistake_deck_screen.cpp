/*
 * Runs a practice scene in which the player answers the due cards by playing a better move on the
 * board. BuildDeckScene lays out the objects and hands them to DeckScreen, whose Start loads the
 * due cards and shows the first. A tap goes through TapSquare to PlayMove, which gives the runner
 * a game of one move; when the runner finishes, judged books the answer and shows the result.
 * state_ decides which input is taken, and redraw and drawBoard paint from the fields, so a
 * handler sets the fields first and draws afterwards.
 */
#include "modes/mistake_deck_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/notation.h"
#include "modes/mistake_deck.h"
#include "modes/review_screen.h"
#include "modes/review_screen_parts.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "platform/time/time_system.h"
#include "ui/small_components.h"

namespace review {
namespace {

using namespace parts;

const char* const kSideNames[2] = {"红方", "黑方"};

// Reads the letter after the first blank: 'b' gives 1 for black, and anything else, even a text
// without a blank, gives 0 for red. The result indexes kSideNames and picks the piece bit in
// TapSquare.
int SideOfFen(const std::string& fen) {
  const size_t blank = fen.find(' ');
  return blank != std::string::npos && blank + 1 < fen.size() && fen[blank + 1] == 'b' ? 1 : 0;
}

// A tap on a board point.
class PointTap : public plat::Component, public plat::IPointerClickHandler {
 public:
  int sq = 0;
  void OnPointerClick(plat::PointerEventData&) override {
    // The screen is looked up at each tap, so a tap that finds no screen does nothing.
    if (DeckScreen* s = DeckScreen::Ins()) s->TapSquare(sq);
  }
};

DeckScreen::Arrow BuildArrow(const std::string& name, GameObject* parent, Color color) {
  DeckScreen::Arrow arrow;
  GameObject* root = Node(name, parent);
  arrow.root = root;
  arrow.shaft = AddImage("Shaft", root, {}, {1, 1}, "", color);
  arrow.head = AddImage("Head", root, {}, {30, 30}, "UI/review/arrow_head", color);
  // The arrows are built after the tappable points, so they must not take taps meant for the
  // points beneath them.
  arrow.shaft->raycastTarget = false;
  arrow.head->raycastTarget = false;
  root->SetActive(false);
  return arrow;
}

GameObject* Button(const std::string& name, GameObject* parent, Vec2 pos, const std::string& label,
                   const std::string& sprite) {
  return AddTextButton(name, parent, pos, {160, 56}, sprite, label, 26);
}

}  // namespace

// ---- The scene ----

void BuildDeckScene(plat::Scene&) {
  GameObject* canvas = SceneCanvas();

  DeckScreen* s = canvas->AddComponent<DeckScreen>();
  AddLabel("Title", canvas, {0, 595}, {380, 60}, "错题本", kTitleFont, kCream);
  GameObject* back =
      AddTextButton("BackBtn", canvas, {-280, 595}, {120, 50}, "UI/btn_gray", "返回", 26);
  OnClick(back, [s] { s->Leave(); });
  s->dueText = AddLabel("DueText", canvas, {0, -40}, {680, 44}, "", 28, kGoldText);
  s->prompt = AddLabel("Prompt", canvas, {0, -110}, {680, 50}, "", 26, kCream);
  s->verdict = AddLabel("Verdict", canvas, {0, -185}, {680, 90}, "", 28, kCream);

  // The pad, the pieces and the marks share the factor kArt * kBoardScale, so they keep their
  // proportions when the scale changes.
  Image* pad = AddImage("Board", canvas, kBoardPos, Vec2{520, 576} * (kArt * kBoardScale), "pad1");
  pad->raycastTarget = false;
  GameObject* b = pad->gameObject();
  s->board = b;
  s->lastFrom = AddImage("LastFrom", b, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_from");
  s->lastTo = AddImage("LastTo", b, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_to");
  s->lastFrom->raycastTarget = s->lastTo->raycastTarget = false;
  // A full set is 16 pieces a side, so 32 images are enough. drawBoard deals them out afresh each
  // time, so an image does not belong to a particular piece.
  for (int i = 0; i < 32; ++i) {
    Image* piece = AddImage("Piece_" + std::to_string(i), b, {},
                            Vec2{56, 56} * (kArt * kBoardScale), "Chess/RedItem_Bin");
    piece->raycastTarget = false;
    piece->gameObject()->SetActive(false);
    s->pieces.emplace_back(piece);
  }
  s->selectedMark =
      AddImage("Selected", b, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_from");
  s->selectedMark->raycastTarget = false;
  s->selectedMark->gameObject()->SetActive(false);
  // The points, clear but tappable, over the pieces; placed when a card is shown (the board
  // turns with the side to move).
  for (int x = 3; x <= 11; ++x)
    for (int y = 3; y <= 12; ++y) {
      // Columns 3 to 11 and rows 3 to 12 are the 9 by 10 points of the board within the engine's
      // 256 squares. redraw finds the points again by this name, so both places must build it
      // alike.
      Image* point = AddImage("DeckPos_" + std::to_string(x) + "_" + std::to_string(y), b,
                              RedAtFoot(xq::COORD_XY(x, y)), {kCell, kCell}, "", Color{1, 1, 1, 0});
      point->gameObject()->AddComponent<PointTap>()->sq = xq::COORD_XY(x, y);
    }
  s->better = BuildArrow("BetterArrow", b, kBetter);
  s->reply = BuildArrow("ReplyArrow", b, kReply);

  s->nextBtn = Button("NextBtn", canvas, {140, -320}, "下一题", "UI/btn_green");
  s->gameBtn = Button("GameBtn", canvas, {-140, -320}, "看对局", "UI/btn_wood");
  OnClick(s->nextBtn.get(), [s] { s->NextCard(); });
  OnClick(s->gameBtn.get(), [s] { s->OpenGame(); });
  s->empty = AddLabel("Empty", canvas, {0, 290}, {640, 160}, "", 30, kCream);
}

void RegisterDeckScene() {
  // The check lets this be called more than once without registering the scene again.
  if (!plat::SceneManager::IsRegistered(kDeckSceneName))
    plat::SceneManager::Register(kDeckSceneName, BuildDeckScene);
}

namespace {
// Carries the return scene across the scene load: OpenDeck runs before the new DeckScreen exists,
// and Start copies the name from here.
std::string g_backScene = "Scenes/MenuScene";
}  // namespace

void OpenDeck(std::string backScene) {
  g_backScene = std::move(backScene);
  plat::SceneManager::LoadScene(kDeckSceneName);
}

// ---- Lifecycle ----

void DeckScreen::Start() {
  backScene = g_backScene;
  plat::SetQuitGuard(this, [this](plat::QuitReason reason) {
    // Only the back key is claimed, and it leads back like the button; for other reasons the guard
    // returns false.
    if (reason != plat::QuitReason::BackKey) return false;
    Leave();
    return true;
  });
  runner_.onFinished = [this] { judged(); };
  engine_ = std::make_unique<xq::Chalgorithm>();
  engine_->initZobrist();
  data::ReviewStore& store = data::ReviewStore::OfDataFolder();
  // The list is taken once, so at_ keeps its meaning while answers are booked. DueToday asks the
  // store again and can therefore differ from due_.size().
  due_ = store.Due(DeckToday());
  hasCards_ = !store.AllCards().empty();
  plat::Log("错题本: 今日 " + std::to_string(due_.size()) + " 题");
  ShowCard(0);
}

void DeckScreen::Update() {
  if (plat::Input::GetKeyDown(plat::Key::Escape)) Leave();
}

void DeckScreen::OnDestroy() {
  // The runner's callback holds this object, so a judgement still running must not outlive it.
  runner_.Cancel();
  plat::ClearQuitGuard(this);
}

void DeckScreen::Leave() {
  runner_.Cancel();
  plat::SceneManager::LoadScene(backScene);
}

// ---- Cards ----

int DeckScreen::DueToday() const {
  return data::ReviewStore::OfDataFolder().DueCount(DeckToday());
}

const data::DeckCard* DeckScreen::Current() const {
  return at_ < due_.size() ? &due_[at_] : nullptr;
}

// An index equal to due_.size() is allowed: Current then returns null and the state becomes Empty.
// The runner is cancelled before at_ changes, because judged books its result on whatever card
// Current returns.
void DeckScreen::ShowCard(size_t index) {
  runner_.Cancel();
  at_ = index;
  played_ = 0;
  selected_ = 0;
  shownBetter_ = shownReply_ = 0;
  const data::DeckCard* card = Current();
  state_ = card ? State::Waiting : State::Empty;
  if (card) {
    engine_->Startup();
    engine_->FromFEN(card->fen);
    // The engine keeps the card's position from here on, and before_ is the copy that is drawn and
    // used to name moves. after_ starts equal to it and changes only when a move is accepted.
    std::copy(engine_->ucpcSquares, engine_->ucpcSquares + 256, before_.begin());
    after_ = before_;
    flipped_ = SideOfFen(card->fen) == 1;
    // Its game, if the games table still holds it as it was.
    const auto game = data::GameArchive::OfDataFolder().Get(card->gameId);
    // The id alone is not enough: the signature must match too, so that the button never leads to
    // a different game under the same id.
    gameKept_ = game && data::GameSignature(*game) == card->gameSig;
    if (prompt)
      prompt->text = "第" + std::to_string(at_ + 1) + "/" + std::to_string(due_.size()) + "题  " +
                     kSideNames[SideOfFen(card->fen)] + "走  原局走了" +
                     moveName(before_.data(), card->played) + "（" + card->mark + "）";
    if (verdict) verdict->text = "找出更好的一步";
  }
  redraw();
}

void DeckScreen::NextCard() {
  if (state_ == State::Judging) return;
  // Stops one past the last card: with 3 cards, index 2 leads to min(3, 3) = 3, the empty page,
  // and a further call stays there.
  ShowCard(std::min(at_ + 1, due_.size()));
}

void DeckScreen::OpenGame() {
  const data::DeckCard* card = Current();
  if (!card || !gameKept_ || state_ == State::Judging) return;
  // Fetched again, since the game may have gone from the table after the card was shown.
  const auto game = data::GameArchive::OfDataFolder().Get(card->gameId);
  if (!game) return;
  runner_.Cancel();
  // The review shows the position after the move, with its mark's arrows.
  OpenGameAt(*game, card->ply + 1, kDeckSceneName);
  // The review returns to the deck scene, where a new DeckScreen reads this name; the deck thus
  // still leads back to the scene it was first opened from.
  g_backScene = backScene;
}

// ---- Playing ----

void DeckScreen::TapSquare(int sq) {
  if (state_ != State::Waiting) return;
  const data::DeckCard* card = Current();
  if (!card) return;
  const int pc = before_[static_cast<size_t>(sq)];
  // The side's bit in a piece code: 8 << 0 = 8 for red, 8 << 1 = 16 for black. An empty square or
  // an enemy piece fails the test below and is treated as a target.
  const int own = 8 << SideOfFen(card->fen);
  if (pc & own) {
    // A second tap on the lifted piece puts it down, and a tap on another own piece lifts that one
    // instead. 0 lies off the board, so it can stand for no selection.
    selected_ = selected_ == sq ? 0 : sq;
    drawBoard();
    return;
  }
  // An accepted move has already been redrawn by PlayMove. After a refused one the selection is
  // cleared, and drawBoard takes the mark away.
  if (selected_ != 0 && PlayMove(xq::MOVE(selected_, sq))) return;
  drawBoard();
}

bool DeckScreen::PlayMove(int mv) {
  const data::DeckCard* card = Current();
  if (state_ != State::Waiting || !card) return false;
  // Tried on the card's own position: a move into check is taken back and refused.
  if (!engine_->LegalMove(mv) || !engine_->MakeMove(mv)) {
    selected_ = 0;
    return false;
  }
  std::copy(engine_->ucpcSquares, engine_->ucpcSquares + 256, after_.begin());
  // Taken back at once, so the engine still holds the card's position, while after_ keeps the
  // board for drawing and for naming the reply.
  engine_->UndoMakeMove();
  played_ = mv;
  selected_ = 0;
  // A game of one move gives the runner two positions, before and after it, and judged reads the
  // result as Verdict(0).
  ReviewGame game;
  game.startFen = card->fen;
  game.moves = {mv};
  runner_.SetGame(game);
  plat::TimeSystem* time = plat::TimeSystem::Current();
  state_ = State::Judging;
  if (verdict) verdict->text = "判断中…";
  if (!time || !runner_.Start(time->dispatch())) {
    state_ = State::Waiting;
    return false;
  }
  redraw();
  return true;
}

void DeckScreen::judged() {
  const data::DeckCard* card = Current();
  if (!card) return;
  const MoveVerdict v = runner_.Verdict(0);
  // Stricter than the making of cards: any mark fails the answer, while CardsOfReview takes only
  // mistakes and blunders.
  const bool passed = v.mark == MoveMark::None;
  // Booked before redraw, because the due count shown there is read from the store.
  data::ReviewStore::OfDataFolder().Answer(card->id, passed, DeckToday());
  state_ = passed ? State::Passed : State::Failed;
  plat::Log(std::string("错题本: ") + (passed ? "正确 " : "不对 ") +
            xq::notation::MoveToText(played_));
  if (passed) {
    if (verdict) verdict->text = "正确";
  } else {
    // As the review shows a marked move: the better move from the position before, and the
    // engine's answer to the move played.
    shownBetter_ = v.betterMove;
    shownReply_ = v.punishingReply;
    std::string line = "不对，应走 " + moveName(before_.data(), shownBetter_);
    // Named on after_, since the reply is played with the player's move already on the board; 0
    // means there is none to show.
    if (shownReply_ != 0) line += "，对方 " + moveName(after_.data(), shownReply_);
    if (verdict) verdict->text = line;
  }
  redraw();
}

// ---- Drawing ----

std::string DeckScreen::moveName(const uint8_t* squares, int mv) const {
  std::string name = xq::notation::MoveToChinese(squares, mv);
  // Falls back to the coordinate text, so the sentence still names a move when no Chinese name can
  // be formed.
  return name.empty() ? xq::notation::MoveToText(mv) : name;
}

plat::Vec2 DeckScreen::pointOf(int sq) const {
  return PointOf(sq, flipped_);
}

void DeckScreen::redraw() {
  const bool hasCard = Current() != nullptr;
  const int due = DueToday();
  if (dueText) dueText->text = "今日待练 " + std::to_string(due) + " 题";
  if (empty) {
    empty->gameObject()->SetActive(!hasCard);
    // A deck with cards for later days has done today's; an empty one says what fills it.
    empty->text = !due_.empty() || hasCards_ ? "今天的题练完了"
                                             : "今天没有要练的题\n对局里的失误和败着会记在这里";
  }
  if (board) board->SetActive(hasCard);
  if (prompt) prompt->gameObject()->SetActive(hasCard);
  if (verdict) verdict->gameObject()->SetActive(hasCard);
  if (gameBtn) gameBtn->SetActive(hasCard && gameKept_);
  // Hidden while judging, in step with NextCard, which refuses to move on in that state.
  if (nextBtn) nextBtn->SetActive(hasCard && state_ != State::Judging);
  // flipped_ can differ from card to card, so the points are placed anew. Each keeps its own sq,
  // so a tap reports the right engine square whichever side is at the foot.
  for (int x = 3; x <= 11 && board; ++x)
    for (int y = 3; y <= 12; ++y) {
      auto* point =
          board->transform()->Find("DeckPos_" + std::to_string(x) + "_" + std::to_string(y));
      if (point) point->SetAnchoredPosition(pointOf(xq::COORD_XY(x, y)));
    }
  drawBoard();
  ShowArrow(better.root.get(), better.shaft.get(), better.head.get(), shownBetter_, flipped_);
  ShowArrow(reply.root.get(), reply.shaft.get(), reply.head.get(), shownReply_, flipped_);
}

void DeckScreen::drawBoard() {
  // From Judging on, the board shows the player's move; PlayMove fills after_ before it sets that
  // state.
  const bool moved = state_ == State::Failed || state_ == State::Passed || state_ == State::Judging;
  const auto& squares = moved ? after_ : before_;
  size_t used = 0;
  if (Current()) {
    for (int sq = 0; sq < 256 && used < pieces.size(); ++sq) {
      const int pc = squares[static_cast<size_t>(sq)];
      if (pc == 0) continue;
      Image* piece = pieces[used++].get();
      if (!piece) continue;
      piece->sprite = PieceSprite(pc);
      piece->transform()->SetAnchoredPosition(pointOf(sq));
      piece->gameObject()->SetActive(true);
    }
  }
  // Hides the images left over: with 30 pieces on the board, images 30 and 31 go. Without a card
  // used stays 0 and the whole set is hidden.
  for (size_t i = used; i < pieces.size(); ++i)
    if (pieces[i]) pieces[i]->gameObject()->SetActive(false);
  if (selectedMark) {
    selectedMark->gameObject()->SetActive(selected_ != 0);
    if (selected_ != 0) selectedMark->transform()->SetAnchoredPosition(pointOf(selected_));
  }
  const int last = moved ? played_ : 0;
  ShowMoveMarks(lastFrom.get(), lastTo.get(), last, flipped_);
}

}  // namespace review
