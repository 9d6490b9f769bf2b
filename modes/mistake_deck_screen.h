// DeckScreen: the mistake deck ("错题本"), a scene of its own ("Scenes/DeckScene"), reached from
// the home page's reward page and from the review's list of kept games.
//
// Index
//   RegisterDeckScene, OpenDeck    the scene and the way in
//   DeckScreen                     the scene's controller (component singleton, DeckScreen::Ins())
//     Cards        the cards due today, one after another (下一题)
//     Playing      a tap on a point lifts a piece of the side to move, a tap on another moves it
//     Judging      the position before and after the move scored by the review's own scoring on
//                  a worker; a move that loses less than the review's inaccuracy threshold
//                  against the engine's best (the mark 缓着 or worse it would not get) passes
//     Showing      "正确", or the board after the move with the better move (green arrow) and
//                  the reply that punishes the move played (red arrow), as the review shows them
//     看对局        the card's game in the review, at the move (hidden once the game is gone)
//
// The card's position is shown with the side to move at the foot. The answer is booked on the
// schedule (data/review_store.h) the moment it is judged, so leaving at once loses nothing.
//
// Objects (below "Canvas"): "Title", "BackBtn", "DueText", "Prompt", "Verdict", "Board" (points
// "DeckPos_<x>_<y>" at engine square x + 16 * y, pieces "Piece_0".., "Selected", "LastFrom",
// "LastTo", "BetterArrow", "ReplyArrow"), "NextBtn", "GameBtn", "Empty".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/review_store.h"
#include "modes/review_runner.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_graphics.h"

namespace plat {
class Scene;
}

namespace review {

inline constexpr const char* kDeckSceneName = "Scenes/DeckScene";
void RegisterDeckScene();
void BuildDeckScene(plat::Scene& scene);
// Loads the deck scene; its 返回 goes to `backScene`.
void OpenDeck(std::string backScene);

class DeckScreen : public plat::Singleton_<DeckScreen> {
 public:
  enum class State { Empty, Waiting, Judging, Passed, Failed };

  // Cards
  void ShowCard(size_t index);
  void NextCard();
  int DueToday() const;
  const data::DeckCard* Current() const;
  size_t CardIndex() const { return at_; }
  size_t CardsToday() const { return due_.size(); }

  // Playing
  void TapSquare(int sq);
  bool PlayMove(int mv);  // false when it is no legal move of the side to move, or not now
  State state() const { return state_; }
  int Selected() const { return selected_; }
  int ShownBetter() const { return shownBetter_; }
  int ShownReply() const { return shownReply_; }

  void OpenGame();
  void Leave();

  // Lifecycle
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Objects, set by the builder
  plat::Ref<plat::Text> dueText, prompt, verdict, empty;
  plat::Ref<plat::GameObject> board, nextBtn, gameBtn;
  std::vector<plat::Ref<plat::Image>> pieces;  // 32
  plat::Ref<plat::Image> selectedMark, lastFrom, lastTo;
  struct Arrow {
    plat::Ref<plat::GameObject> root;
    plat::Ref<plat::Image> shaft, head;
  };
  Arrow better, reply;
  std::string backScene = "Scenes/MenuScene";

 private:
  void judged();
  void redraw();
  void drawBoard();
  plat::Vec2 pointOf(int sq) const;
  std::string moveName(const uint8_t* squares, int mv) const;

  ReviewRunner runner_;
  std::unique_ptr<xq::Chalgorithm> engine_;  // the card's position, for the player's moves
  std::vector<data::DeckCard> due_;
  size_t at_ = 0;
  std::array<uint8_t, 256> before_{}, after_{};
  int played_ = 0;  // the player's move on this card
  int selected_ = 0;
  int shownBetter_ = 0, shownReply_ = 0;
  bool flipped_ = false;
  bool gameKept_ = false;
  bool hasCards_ = false;  // the deck holds cards, due today or not
  State state_ = State::Empty;
};

}  // namespace review
