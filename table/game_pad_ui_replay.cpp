// GamePadUI's record replay: the move strip built from the record's notes, the moves read for
// the replay steps, and the next, previous and auto-play buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "data/json_manager.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "profile/define_data.h"
#include "table/game_pad.h"
#include "table/game_pad_ui.h"
#include "table/game_pad_ui_internal.h"
#include "table/table_ui_common.h"
#include "ui/scene_makers.h"

namespace {

using game_pad_ui_detail::Child;
using game_pad_ui_detail::TextOf;
using table_ui::ButtonSound;
using table_ui::SetText;

// Every UTF-8 code point of s, in order.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07, extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F, extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Punctuation the record notes carry around their move names.
bool IsNotePunctuation(char32_t c) {
  static const std::u32string kSet = U":‘！@#%…&*（ ^ & ￥ ， 。 , .）$ , [\" ";
  return kSet.find(c) != std::u32string::npos;
}

bool IsKeptInMoveName(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  if (c >= 0x4E00 && c <= 0x9FA5) return true;
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
         c == 0x3000;
}

// The entry of the move last played: a red plate with cream letters, as the table's buttons.
constexpr plat::Color kCurrentPlate{0.86f, 0.3f, 0.22f, 1};

}  // namespace

// ---- the move strip ----

void GamePadUI::buildMoveList() {
  DefineData* data = DefineData::Ins();
  if (!data || !data->QiPuTemp) {
    plat::LogWarning("GamePadUI: no record list to replay");
    return;
  }
  const int index = DefineData::QIPUINDEX - 1;
  if (index < 0 || index >= static_cast<int>(data->QiPuTemp->size())) {
    plat::LogWarning("GamePadUI: record " + std::to_string(DefineData::QIPUINDEX) +
                     " is not in the list");
    return;
  }
  const TagQiPuInfo& info = (*data->QiPuTemp)[index];

  // Steps 1 and 2: the move names, one strip entry each.
  std::u32string notes;
  for (char32_t c : Decode(info.m_strStepInfo))
    if (!IsNotePunctuation(c)) notes.push_back(c);
  std::vector<std::u32string> pieces;
  size_t from = 0;
  while (true) {
    size_t at = notes.find(U']', from);
    if (at == std::u32string::npos) {
      pieces.push_back(notes.substr(from));
      break;
    }
    pieces.push_back(notes.substr(from, at - from));
    from = at + 1;
  }
  for (auto& old : Down_ItemPrefabList)
    if (old) plat::Destroy(old.get());
  Down_ItemPrefabList.clear();
  if (Down_item && Down_Content) {
    const plat::Vec3 origin = Down_item->transform()->localPosition();
    const float width = Down_item->transform()->sizeDelta().x;
    int count = 0;
    for (size_t i = 0; i + 2 < pieces.size(); ++i) {
      std::u32string name;
      for (char32_t c : pieces[i])
        if (IsKeptInMoveName(c)) name.push_back(c);
      plat::GameObject* entry = plat::Instantiate(Down_item.get(), Down_Content.get());
      entry->SetActive(true);
      if (plat::GameObject* label = Child(entry, "Text"))
        SetText(label->GetComponent<plat::Text>(), Encode(name));
      entry->transform()->SetLocalPosition(
          {origin.x + static_cast<float>(i) * width, origin.y, origin.z});
      Down_ItemPrefabList.emplace_back(entry);
      ++count;
    }
    plat::Vec2 size = Down_Content->transform()->sizeDelta();
    Down_Content->transform()->SetSizeDelta({width * static_cast<float>(count), size.y});
  }
  followCurrentMove();

  // Step 3: the moves, four characters each ("h2e2": file letter and rank digit, twice).
  data->m_vecStepX.clear();
  data->m_vecStepY.clear();
  const std::string& steps = info.m_strChessStep;
  for (size_t i = 0; i + 4 <= steps.size(); i += 4) {
    const int c0 = static_cast<unsigned char>(steps[i]);
    const int c1 = static_cast<unsigned char>(steps[i + 1]);
    const int c2 = static_cast<unsigned char>(steps[i + 2]);
    const int c3 = static_cast<unsigned char>(steps[i + 3]);
    data->m_vecStepX.push_back({c0 - 94, c2 - 94});
    data->m_vecStepY.push_back({60 - c1, 60 - c3});
  }
}

// ---- record replay ----

void GamePadUI::onClickQiPuNextStep() {
  ButtonSound();
  DefineData* data = DefineData::Ins();
  if (!data || m_nQiPuStageStep >= static_cast<int>(data->m_vecStepX.size()) || m_bIsQiPuStepGoing)
    return;
  m_bIsQiPuStepGoing = true;
  Invoke("updataQiPuStepGoing", 1.5f);
  if (GamePad* pad = GamePad::Ins())
    pad->qipuStep(data->m_vecStepX[m_nQiPuStageStep][0], data->m_vecStepY[m_nQiPuStageStep][0]);
  Invoke("updataQiPuStep", 0.5f);
}

void GamePadUI::updataQiPuStep() {
  DefineData* data = DefineData::Ins();
  if (!data || m_nQiPuStageStep >= static_cast<int>(data->m_vecStepX.size())) return;
  if (GamePad* pad = GamePad::Ins())
    pad->qipuStep(data->m_vecStepX[m_nQiPuStageStep][1], data->m_vecStepY[m_nQiPuStageStep][1]);
  ++m_nQiPuStageStep;
  followCurrentMove();
}

void GamePadUI::followCurrentMove() {
  const int current = m_nQiPuStageStep - 1;
  plat::Transform* shown = nullptr;
  for (size_t i = 0; i < Down_ItemPrefabList.size(); ++i) {
    plat::GameObject* entry = Down_ItemPrefabList[i].get();
    if (!entry) continue;
    const bool marked = static_cast<int>(i) == current;
    if (auto* plate = entry->GetComponent<plat::Image>())
      plate->color = marked ? kCurrentPlate : plat::Color::White();
    if (plat::GameObject* label = Child(entry, "Text"))
      if (auto* text = label->GetComponent<plat::Text>())
        text->color = marked ? scene_makers::kCream : scene_makers::kInk;
    if (marked) shown = entry->transform();
  }
  // The strip's content starts at the viewport's left edge and scrolls left: the current entry
  // goes to the middle of the viewport, as far as the strip's ends allow.
  plat::Transform* content = Down_Content ? Down_Content->transform() : nullptr;
  plat::Transform* viewport = content ? content->parent() : nullptr;
  if (!shown || !viewport || Down_ItemPrefabList.empty()) return;
  const float view = viewport->rect().width;
  const float end = content->sizeDelta().x;  // the strip holds every entry
  const float offset =
      std::clamp(shown->localPosition().x - view / 2, 0.0f, std::max(0.0f, end - view));
  if (auto* scroll = viewport->parent()
                         ? viewport->parent()->gameObject()->GetComponent<plat::ScrollRect>()
                         : nullptr)
    scroll->StopMovement();
  content->SetAnchoredPosition({-view / 2 - offset, content->anchoredPosition().y});
}

void GamePadUI::updataQiPuStepGoing() {
  m_bIsQiPuStepGoing = false;
}

void GamePadUI::onClickQiPuLastStep() {
  ButtonSound();
  if (m_nQiPuStageStep < 1 || m_bIsQiPuStepGoing) return;
  m_bIsQiPuStepGoing = true;
  Invoke("updataQiPuStepGoing", 1.5f);
  --m_nQiPuStageStep;
  if (GamePad* pad = GamePad::Ins()) pad->UndoMove(false);
  followCurrentMove();
}

void GamePadUI::onClickQiPuAuto() {
  ButtonSound();
  m_isQiPuAuto = !m_isQiPuAuto;
  showAutoLabel();
}

void GamePadUI::showAutoLabel() {
  if (plat::GameObject* button = Child(QipuDownlistObj, "onClickQiPuAuto")) {
    if (button->childCount() > 0) SetText(TextOf(button->child(0)), m_isQiPuAuto ? "暂停" : "自动");
  }
}
