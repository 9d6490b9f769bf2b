// The review screen's own parts shared by its files: where things stand on the canvas, the
// colours, and the small helpers the builder, the drawing and the files all use. Not for use
// outside modes/review_screen*.cpp and the mistake deck's screen, which shows its board and
// arrows as the review does.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/facade.h"
#include "modes/review_analysis.h"
#include "platform/scene/event_system.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "table/sound_manager.h"
#include "ui/scene_makers.h"

namespace review::parts {

using namespace scene_makers;
using plat::Vec2;

// The board on the canvas: the art's own pixels (520 x 576 on the 540 scale, carried by kArt)
// drawn at three quarters, so one step between two points is 56 canvas units.
inline constexpr float kBoardScale = 0.75f;
inline constexpr float kCell = 56 * kArt * kBoardScale;
inline constexpr Vec2 kBoardPos{0, 290};
inline constexpr Vec2 kCurvePos{0, -90};
inline constexpr Vec2 kCurveSize{640, 150};
inline constexpr float kRowHeight = 40;
inline constexpr Vec2 kListPos{0, -370};
inline constexpr int kListView = 7;  // rows in view
// The title runs between 返回 and 对局 (their art is 160 wide on the canvas).
inline constexpr float kTitleWidth = 380;
inline constexpr int kTitleFont = 32, kTitleSmallestFont = 24;

inline constexpr Color kBetter{0.16f, 0.7f, 0.3f, 0.85f};
inline constexpr Color kReply{0.85f, 0.15f, 0.12f, 0.85f};
inline constexpr Color kLine{1.0f, 0.84f, 0.47f, 1};
inline constexpr Color kMarkColors[4] = {
    {0, 0, 0, 0}, {0.95f, 0.85f, 0.2f, 1}, {0.95f, 0.5f, 0.1f, 1}, {0.9f, 0.12f, 0.1f, 1}};

inline const char* const kPieceNames[7] = {"Shuai", "Shi", "Xiang", "Ma", "Ju", "Pao", "Bin"};
inline const char* const kModeNames[7] = {"对局",     "人机对战", "双人对战", "残局闯关",
                                          "棋谱欣赏", "排位赛",   "匹配对局"};

inline std::string ModeName(int mode) {
  return mode >= 0 && mode < 7 ? kModeNames[mode] : kModeNames[0];
}

// A file being written by an export (".<name>.part"); never offered by the list.
inline bool IsExportPart(const std::string& name) {
  return name.size() > 6 && name[0] == '.' && name.compare(name.size() - 5, 5, ".part") == 0;
}

// A device name on some systems, whatever follows its first dot and in any case: CON, PRN,
// AUX, NUL, COM1-COM9, LPT1-LPT9 ("con", "Nul.pgn", "LPT3.x.y" and "CON .txt" too).
inline bool IsDeviceName(const std::string& name) {
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

inline std::string PieceSprite(int pc) {
  return std::string("Chess/") + (pc < 16 ? "RedItem_" : "BlackItem_") + kPieceNames[pc & 7];
}

// Where engine square sq stands on the board, Red at the foot.
inline Vec2 RedAtFoot(int sq) {
  const float x = static_cast<float>(xq::FILE_X(sq) - 7);
  const float y = 7.5f - static_cast<float>(xq::RANK_Y(sq));
  return {kCell * x, kCell * y};
}

inline std::string ResultText(int result) {
  switch (result) {
    case 1:
      return "红胜";
    case 2:
      return "和棋";
    case 3:
      return "黑胜";
    default:
      return "未完";
  }
}

// Red's advantage in words: "红优 35", "黑优 120", "均势", "红方杀棋".
inline std::string AdvantageText(const PositionScore& score, int side) {
  const int red = side == 0 ? score.value : -score.value;
  if (IsMateValue(red)) return red > 0 ? "红方杀棋" : "黑方杀棋";
  if (std::abs(red) < 10) return "均势";
  return (red > 0 ? "红优 " : "黑优 ") + std::to_string(std::abs(red));
}

inline void OnClick(GameObject* go, std::function<void()> fn) {
  plat::EventTriggerListener::Get(go)->onClick = [fn = std::move(fn)](GameObject*) {
    if (auto* sound = SoundManager::Ins()) sound->PlayBtnSound();
    fn();
  };
}

// The camera and the canvas of a scene of the review's kind (the review, the deck): the 720x1280
// layout, a four-by-three screen matching the height, the table's background behind it all.
GameObject* SceneCanvas();  // review_screen_builder.cpp

// Where square `sq` stands on a board turned for a player with Black at the foot or not.
inline Vec2 PointOf(int sq, bool flipped) {
  return RedAtFoot(flipped ? xq::SQUARE_FLIP(sq) : sq);
}

// The marks on the two points of move `mv`; hidden for none.
inline void ShowMoveMarks(plat::Image* from, plat::Image* to, int mv, bool flipped) {
  const std::pair<plat::Image*, int> marks[2] = {{from, xq::SRC(mv)}, {to, xq::DST(mv)}};
  for (const auto& [mark, sq] : marks) {
    if (!mark) continue;
    mark->gameObject()->SetActive(mv != 0);
    if (mv != 0) mark->transform()->SetAnchoredPosition(PointOf(sq, flipped));
  }
}

// The arrow of move `mv` (a shaft and a head under `root`); hidden for none.
inline void ShowArrow(GameObject* root, plat::Image* shaft, plat::Image* head, int mv,
                      bool flipped) {
  if (!root) return;
  root->SetActive(mv != 0);
  if (mv == 0 || !shaft || !head) return;
  SpanArrow(shaft, head, PointOf(xq::SRC(mv), flipped), PointOf(xq::DST(mv), flipped));
}

}  // namespace review::parts
