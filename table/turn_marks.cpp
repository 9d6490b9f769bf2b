#include "table/turn_marks.h"

#include <algorithm>
#include <string>

#include "data/localization_manager.h"
#include "platform/scene/application.h"
#include "platform/scene/transform.h"
#include "platform/scene/tween_shortcuts.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/table_ui_common.h"
#include "ui/scene_makers.h"

namespace {

using namespace scene_makers;

// The board picture is 576 high; the marks stand 34 beyond its top and foot edges (in the art's
// pixels), between the board and the title's gold count above, the bottom menu below.
constexpr float kEdgeY = (288 + 34) * kArt;
// The notice's plate, in the art's pixels.
constexpr float kNoticeW = 236, kNoticeH = 44;

Vec2 ScreenSize() {
  return {static_cast<float>(plat::Screen::width()), static_cast<float>(plat::Screen::height())};
}

bool TraditionalScript() {
  auto* loc = LocalizationManager::Ins();
  return loc && loc->GetIsTW();
}

Image* Picture(const std::string& name, GameObject* parent, Vec2 pos, Vec2 artSize,
               const std::string& sprite) {
  Image* image = AddArt(name, parent, pos, artSize, sprite);
  image->raycastTarget = false;
  return image;
}

}  // namespace

TurnMarks* TurnMarks::EnsureUnder(GameObject* board) {
  if (!board) return nullptr;
  if (plat::Transform* found = board->transform()->Find(kObjectName))
    if (auto* marks = found->gameObject()->GetComponent<TurnMarks>()) return marks;
  GameObject* node = Node(kObjectName, board);
  auto* marks = node->AddComponent<TurnMarks>();
  marks->build();
  return marks;
}

void TurnMarks::build() {
  GameObject* root = gameObject();
  const bool tw = TraditionalScript();
  RedMark = Picture("TurnMarkRed", root, {0, -kEdgeY}, {200, 44},
                    tw ? "Effect/turn_red_tw" : "Effect/turn_red")
                ->gameObject();
  BlackMark = Picture("TurnMarkBlack", root, {0, kEdgeY}, {200, 44},
                      tw ? "Effect/turn_black_tw" : "Effect/turn_black")
                  ->gameObject();
  Image* plate =
      Picture("ThinkingNotice", root, {0, kEdgeY}, {kNoticeW, kNoticeH}, "Effect/thinking_plate");
  Thinking = plate->gameObject();
  Text* words =
      AddLabel("Text", Thinking.get(), {-18, 1}, Vec2{170, 40} * kArt,
               table_ui::RankedOrMatched() ? kOpponentThinkingText : kThinkingText, 26, kCream);
  ThinkingText = words;
  for (int i = 0; i < 3; ++i)
    Dots[i] =
        Picture("Dot" + std::to_string(i + 1), Thinking.get(),
                Vec2{74 + 12 * static_cast<float>(i), -3} * kArt, {12, 12}, "Effect/thinking_dot");
  RedMark->SetActive(false);
  BlackMark->SetActive(false);
  Thinking->SetActive(false);
}

void TurnMarks::LateUpdate() {
  GamePad* pad = GamePad::Ins();
  const bool playing = pad && !pad->GetGameover();

  // Two players: the plaque of the side to move, at that side's edge (Red's is the foot unless
  // the board is turned).
  const bool twoPlayers = table_ui::Mode() == table_ui::kModeDouble && playing;
  const int side = pad ? pad->SideToMove() : 0;
  const bool turned = GamePad::m_ptagChess.bFlipped;
  auto place = [](GameObject* mark, bool atFoot) {
    if (mark) mark->transform()->SetAnchoredPosition({0, atFoot ? -kEdgeY : kEdgeY});
  };
  place(RedMark.get(), !turned);
  place(BlackMark.get(), turned);
  if (RedMark) RedMark->SetActive(twoPlayers && side == 0);
  if (BlackMark) BlackMark->SetActive(twoPlayers && side == 1);

  // The computer's notice.
  showThinking(playing && pad->IsComputerThinking());
  if (m_thinkingShown && ScreenSize() != m_placedFor) placeThinking();
}

void TurnMarks::showThinking(bool on) {
  if (!Thinking || on == m_thinkingShown) return;
  m_thinkingShown = on;
  placeThinking();
  Thinking->SetActive(on);
  for (auto& dot : Dots) {
    if (!dot) continue;
    plat::DOKill(dot.get());
    dot->color.a = 1;
  }
  if (!on) return;
  // The dots pulse one after another while the computer thinks; hidden, they ask for no frames.
  for (int i = 0; i < 3; ++i) {
    if (!Dots[i]) continue;
    Dots[i]->color.a = 0.25f;
    plat::DOFade(Dots[i].get(), 1, 0.35f)
        .SetDelay(0.2f * static_cast<float>(i))
        .SetLoops(-1, plat::LoopType::Yoyo)
        .SetEase(plat::Ease::InOutSine);
  }
}

void TurnMarks::placeThinking() {
  m_placedFor = ScreenSize();
  if (ThinkingText)
    ThinkingText->text = table_ui::RankedOrMatched() ? kOpponentThinkingText : kThinkingText;
  plat::Transform* notice = Thinking->transform();
  notice->SetAnchoredPosition({0, kEdgeY});
  notice->SetLocalScale({1, 1, 1});
  // Ranked and matched games: the title with the gold count takes the left above the board, the
  // opponent's panel the right; the notice goes under the opponent's panel, in the gap above the
  // board, made smaller when the gap is narrow.
  GamePadUI* ui = GamePadUI::Ins();
  plat::GameObject* head = ui ? ui->HeadPanelPlayerObj2.get() : nullptr;
  plat::Transform* board = transform()->parent();
  if (!table_ui::RankedOrMatched() || !head || !head->activeInHierarchy() || !board) return;
  const plat::Rect b = board->ScreenRect();
  const plat::Rect h = head->transform()->ScreenRect();
  if (board->sizeDelta().x <= 0 || b.w <= 0) return;
  const float perUnit = b.w / board->sizeDelta().x;  // screen pixels per canvas unit
  const float gap = b.y - (h.y + h.h);
  const float tall = kNoticeH * kArt * perUnit;
  const float scale = std::clamp((gap - 4) / tall, 0.6f, 1.0f);
  const float x = h.x + h.w / 2, y = h.y + h.h + gap / 2;
  notice->SetAnchoredPosition({(x - (b.x + b.w / 2)) / perUnit, ((b.y + b.h / 2) - y) / perUnit});
  notice->SetLocalScale({scale, scale, 1});
}

void TurnMarks::OnDestroy() {
  for (auto& dot : Dots)
    if (dot) plat::DOKill(dot.get());
}
