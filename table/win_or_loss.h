// WinOrLoss: the older result panel, over a picture of the final board. It shows every result
// that NewWinOrlose does not: games against the computer, two-player games, puzzles and the
// draws of ranked and matched games. It books the statistics of games against the computer,
// rewards a solved puzzle (10 gold, an undo and a hint, the first time only) and offers "Again"
// or "Next" (a new game on the same table) besides the way back to the menu.
#pragma once

#include <array>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"

// The iOS rating prompt on every second call, when the iOS rating bridge asks for it.
void IOSShowComment();

// Both result panels: their 复盘 button opens the review of the finished game they show.
void BindReviewButton(plat::GameObject* button);

class WinOrLoss : public plat::Component {
 public:
  // How dark the table behind the panel goes: only the panel and its board picture are seen.
  static constexpr float kShadeAlpha = 0.97f;

  WinOrLoss() = default;
  WinOrLoss(const WinOrLoss& other) = default;

  void Start() override;
  void OnCloned(const plat::CloneMap& map) override;

  // Shows and books the finished game the table holds (game_end::ForResult of the result index
  // it was routed with: 3 black has won, 4 red has won, 9 draw).
  void SetWinLoss(int index);
  void updateView(int IsWin);       // ranked draws; IsWin is the side to move at the draw
  void updatematchView(int IsWin);  // matched draws
  void BackBtnFun();
  void NextBtnFun(plat::GameObject* go);
  // DefineData's dan lookup; the top row also leaves "30" in strGetScore.
  struct LeveString {
    float points;
    int upperBound;
    std::string danName;
  };
  LeveString getLeveString(float nMyScore);
  // Whether puzzle entry `index` of the challenge list is marked solved.
  bool GetIsCanjuReward(int index) const;

  // 0 win, 1 loss, 2 black has won, 3 red has won, 4 draw; 5..9 the same in traditional Chinese.
  std::array<std::string, 10> sprtesss;
  plat::Ref<plat::Image> PadImageObj;
  plat::Ref<plat::Image> PadImageTitle;
  plat::Ref<plat::GameObject> BackBtn;
  plat::Ref<plat::GameObject> NextBtn;
  plat::Ref<plat::GameObject> ReviewBtn;  // 复盘
  plat::Ref<plat::Text> ReasonText;       // why the game ended, under the board picture
  std::string strGetScore;
  std::string spritestemp;

 private:
  std::string title(int index) const;
  void showNext(const std::string& name, const std::string& key);
};
