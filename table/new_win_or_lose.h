// NewWinOrlose: the result panel of decisive ranked and matched games (result indexes 1 to 4).
// Everything happens when it starts: the clocks stop, the pieces left are counted, the finished
// game the table holds (game_end.h) says who won, gold, experience, the ranked score and the
// statistics are booked once, and the numbers are revealed one line after another from 1.3 s to
// 2.1 s. The close control leads back to the menu.
//
// Rewards: a win pays 200 + 10 per computer piece left and 200 experience; a loss 100 + 5 per
// player piece left and 80 experience; a game given up (resigned, or lost on time) nothing, and
// it still costs a ranked game the dan's points.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"
#include "profile/level_tables.h"

class NewWinOrlose : public plat::Component {
 public:
  // How dark the table behind the panel goes.
  static constexpr float kShadeAlpha = 0.86f;
  // The child of each statistics line that shows its value, in a column of its own.
  static constexpr const char* kValueColumn = "Value";

  NewWinOrlose() = default;
  NewWinOrlose(const NewWinOrlose& other) = default;

  void Awake() override;
  void Start() override;
  void OnCloned(const plat::CloneMap& map) override;

  // Booking
  void ToWinDan();
  void ToLoseDan();
  void ToDatacount(bool iswinlose);
  // The scheduled reveal
  void show1();
  void show2();
  void show3();
  void show4();
  void show5();
  void show6();
  void ShowNumPanel();
  void ClosePanel();
  void CloseBtnFun(plat::GameObject* go);
  void SetLoading(float value);        // the experience bar
  void PalyerSetLoading(float vaule);  // the dan bar

  // Scene parts (filled by the template)
  std::array<plat::Ref<plat::GameObject>, 2> AniObjArray;  // 0 win, 1 loss animation
  std::array<std::string, 2> winOrLoseImage;               // numbers panel background sprites
  std::array<std::string, 2> winOrLoseLines;               // separator line sprites
  std::array<std::string, 2> winOrLoseCionImage;           // coin sprites
  plat::Ref<plat::Image> winOrLoseSprite;                  // the coin image
  plat::Ref<plat::GameObject> CloseBtnImage;
  plat::Ref<plat::GameObject> ReviewBtn;     // 复盘, shown with the closer
  plat::Ref<plat::GameObject> WinOrLoseAni;  // the animation object in use
  plat::Ref<plat::Text> BattleTimesText;
  plat::Ref<plat::Text> PlayerRoundText;
  plat::Ref<plat::Text> PlayerLastPieceText;
  plat::Ref<plat::Text> ComputerLastPicesText;
  plat::Ref<plat::Text> GongxiText;         // the headline in use
  plat::Ref<plat::Text> PlayerCoinNumtext;  // the gold text in use
  plat::Ref<plat::GameObject> SHelli4;      // the numbers panel
  plat::Ref<plat::Text> OnClickText;
  std::array<plat::Ref<plat::Text>, 4> winOrloseText;  // win headline, win gold, loss headline,
                                                       // loss gold
  plat::Ref<plat::Image> m_ExpBgSliderImg;
  plat::Ref<plat::Image> m_ExpSliderFillImg;
  plat::Ref<plat::Text> m_ExpText1;
  plat::Ref<plat::Text> m_ExpText2;
  plat::Ref<plat::Text> m_ExpText3;
  plat::Ref<plat::Image> m_DanBgSliderImg;
  plat::Ref<plat::Image> m_DanSliderFillImg;
  plat::Ref<plat::Text> palyerScoreten;
  plat::Ref<plat::Text> m_SliderText;
  plat::Ref<plat::Text> playerlevel;
  plat::Ref<plat::GameObject> PlayerDanObj;
  int AddwinExp = 200;
  int AddloseExp = 80;
  int AddTemExp = 0;

 private:
  void showResult(bool win);
  // Shows a dan change (sign and colour of the change, the score after it) and stores it.
  void bookDan(const profile_detail::LeveString& dan, std::string_view sign, plat::Color colour,
               float after);
  void fadeIn(plat::Graphic* g);
  // A statistics line: its label, and its value in the line's value column.
  void showLine(plat::Text* line, const std::string& label, const std::string& value);
};

// Writes a score the way the panels show it: whole numbers without a fraction ("25").
std::string ScoreText(float score);
