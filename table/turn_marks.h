// TurnMarks: whose turn it is, shown at the edges of the board.
//   - Two players on one device: a plaque, 红方走棋 or 黑方走棋, at the moving side's edge of the
//     board; it follows every move, undo and restart (it reads the side to move each frame).
//   - Against the computer: the notice "电脑正在思考" with three pulsing dots at the computer's
//     edge (the top), from the start of its search until its piece lands. It stays off the river
//     text; in ranked and matched games, where the computer plays a matched player, it says
//     "对方思考中" under the opponent's panel (placed again when the window changes).
// The board controller puts one under the board ("Pad") when a game is set up; nothing else
// needs to know of it. Its pictures take no taps.
#pragma once

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/ui_graphics.h"

class TurnMarks : public plat::Component {
 public:
  static constexpr const char* kObjectName = "TurnMarks";
  static constexpr const char* kThinkingText = "电脑正在思考";
  static constexpr const char* kOpponentThinkingText = "对方思考中";

  // The marks under board (made once; later calls find them).
  static TurnMarks* EnsureUnder(plat::GameObject* board);

  void LateUpdate() override;
  void OnDestroy() override;

  plat::Ref<plat::GameObject> RedMark;    // "TurnMarkRed"
  plat::Ref<plat::GameObject> BlackMark;  // "TurnMarkBlack"
  plat::Ref<plat::GameObject> Thinking;   // "ThinkingNotice"
  std::array<plat::Ref<plat::Image>, 3> Dots;
  plat::Ref<plat::Text> ThinkingText;

 private:
  void build();
  void showThinking(bool on);
  void placeThinking();

  bool m_thinkingShown = false;
  plat::Vec2 m_placedFor;  // the screen size the notice was placed for
};
