#include "menus/setting.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "data/json_manager.h"
#include "menus/game_menu_manager.h"
#include "menus/policy_pages.h"
#include "menus/public_manager_fun.h"
#include "platform/scene/event_system.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"

namespace {

using plat::GameObject;
using plat::Text;

plat::Ref<Setting> g_current;

// A whole decimal number at the start of `text` (leading blanks skipped), or `fallback`.
int ParseInt(std::string_view text, int fallback = 0) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int value = fallback;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return ec == std::errc() ? value : fallback;
}

// "kind,amount" of a level row: the kind as shown and the amount.
void ParseReward(std::string_view reward, std::string& piece, int& num) {
  const size_t comma = reward.find(',');
  const std::string_view kind = reward.substr(0, comma);
  num = comma == std::string_view::npos ? 0 : ParseInt(reward.substr(comma + 1));
  if (kind == "11") {
    piece = Setting::kHint;
  } else if (kind == "12") {
    piece = Setting::kUndo;
  } else {
    piece = table_ui::L("jinbi");  // "1", and any code the table does not know
  }
}

// A percentage with two decimals: 66.666… shows as "66.67%".
std::string Rate(float percent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f%%", static_cast<double>(percent));
  return buffer;
}

GameObject* Below(GameObject* root, std::string_view path) {
  plat::Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

Text* TextAt(GameObject* root, std::string_view path) {
  GameObject* go = Below(root, path);
  return go ? go->GetComponent<Text>() : nullptr;
}

plat::Image* ImageAt(GameObject* root, std::string_view path) {
  GameObject* go = Below(root, path);
  return go ? go->GetComponent<plat::Image>() : nullptr;
}

void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

Setting* Setting::Current() {
  return g_current.get();
}

// ---- opening ----

void Setting::Awake() {
  // One page at a time: the header stays tappable above a panel opened over the home page.
  if (Setting* open = g_current.get(); open && open != this) {
    duplicate_ = true;
    plat::Destroy(gameObject());
    return;
  }
  g_current = this;
}

void Setting::Start() {
  if (duplicate_) return;
  // Step 1. Name line, head picture, the way out.
  if (playername) playername->text = "用户名称:" + DefineData::GetPlayerName.Get();
  if (HeadSprite) HeadSprite->sprite = DefineData::GetPlayerUserHeadImage();
  if (CloseBtn)
    plat::EventTriggerListener::Get(CloseBtn.get())->onClick = [this](GameObject*) {
      CloseBtnFun();
    };

  // Step 2. The switches show the stored values (0 = on) before they answer taps, so showing
  // them changes nothing stored.
  if (GameObject* toggles = LEVELU_Toggle.get()) {
    for (int i = 0; i < toggles->childCount(); ++i) {
      auto* toggle = toggles->child(i)->GetComponent<plat::Toggle>();
      if (!toggle) continue;
      const std::string& name = toggle->gameObject()->name;
      if (name == "Toggle1 (0)") toggle->SetIsOnWithoutNotify(DefineData::SoundBGMSwitch == 0);
      if (name == "Toggle1 (1)") toggle->SetIsOnWithoutNotify(DefineData::SoundEffSwitch == 0);
      plat::Ref<plat::Toggle> self = toggle;
      toggle->onValueChanged.AddListener(lifeRef(), [this, self](bool) {
        if (self) ToggleChange(self.get());
      });
    }
  }

  // Step 3. The two pages, as the game ships them.
  userUrl = menus::ShippedPageUrl(menus::kServicesPage);
  privacyUrl = menus::ShippedPageUrl(menus::kPrivacyPage);
  for (GameObject* page : {Privacy.get(), Server.get()}) {
    if (page)
      plat::EventTriggerListener::Get(page)->onClick = [this](GameObject* go) { GogoServer(go); };
  }
  SetActive(CustomerObj, true);

  // Step 4. The strip and the statistics. The bar follows the content while the strip is
  // dragged or wheeled.
  initLevelReward();
  plat::Transform* view = contentRectTransform ? contentRectTransform->parent() : nullptr;
  if (auto* scroll = view ? view->gameObject()->GetComponent<plat::ScrollRect>() : nullptr)
    scroll->onValueChanged.AddListener(lifeRef(), [this](plat::Vec2) { placeBar(); });
  const std::string dan = DefineData::GetPlayerRankDan.Get();
  const std::string values[8] = {
      std::to_string(DefineData::GetPlayerMatchNum.Get()),
      std::to_string(DefineData::GetPlayerRankNum.Get()),
      Rate(DefineData::GetPlayerMatchWinRate.Get()),
      Rate(DefineData::GetPlayerRankWinRate.Get()),
      std::to_string(DefineData::GetPlayerbattleAINum.Get()),
      dan,
      Rate(DefineData::GetPlayerBattleAIWinRate.Get()),
      dan,
  };
  for (size_t i = 0; i < textsRate.size() && i < 8; ++i)
    if (textsRate[i]) textsRate[i]->text = values[i];
}

// ---- switches ----

void Setting::ToggleChange(plat::Toggle* toggle) {
  if (!toggle) return;
  const std::string& name = toggle->gameObject()->name;
  if (name == "Toggle1 (0)") {
    DefineData::SoundBGMSwitch = DefineData::SoundBGMSwitch == 0 ? 1 : 0;
    // Each asks only in its own scene, so the music of the scene on screen follows.
    if (SoundManager* sound = SoundManager::Ins()) {
      sound->PlayBGSound();
      sound->PlayPadBGsound();
    }
  } else if (name == "Toggle1 (1)") {
    DefineData::SoundEffSwitch = DefineData::SoundEffSwitch == 0 ? 1 : 0;
  }
}

// ---- web pages ----

void Setting::GogoServer(GameObject* go) {
  table_ui::ButtonSound();
  if (!go) return;
  if (go->name == "Privacy") plat::OpenURL(privacyUrl);
  if (go->name == "Server") plat::OpenURL(userUrl);
}

// ---- the reward strip ----

void Setting::moveContent(float x) {
  if (contentRectTransform) contentRectTransform->SetLocalPosition({x, 0, 0});
  placeBar();
}

void Setting::placeBar() {
  if (!reultVaule || !contentRectTransform) return;
  const float x = contentRectTransform->localPosition().x + kFirstCellX;
  const plat::Vec3 now = reultVaule->transform()->localPosition();
  if (now.x != x || now.y != kBarY) reultVaule->transform()->SetLocalPosition({x, kBarY, 0});
}

void Setting::initLevelReward() {
  JsonManager* json = JsonManager::Ins();
  if (!json) return;
  // Step 1. The first level's reward counts as taken.
  json->SaveLevelValue(0, 2);

  // Step 2. One entry per level row.
  settingData.clear();
  const std::vector<MyData>& rows = json->SettingdataArray;
  const int count = std::min<int>(DefineData::PlayerMaxLevel, static_cast<int>(rows.size()));
  for (int r = 0; r < count; ++r) {
    SettingData data;
    data.exp = ParseInt(rows[static_cast<size_t>(r)].key2);
    data.isReward = json->GetLevelValue(r);
    data.Rewardlevel = r + 1;
    ParseReward(rows[static_cast<size_t>(r)].key3, data.piece, data.num);
    settingData.push_back(std::move(data));
  }

  // Step 3. The cells.
  PoolManager* pool = PoolManager::Ins();
  GameObject* content = GameObjectContent.get();
  if (!content) return;
  vaulePos = 0;
  for (size_t i = 0; i < settingData.size(); ++i) {
    const SettingData& data = settingData[i];
    GameObject* cell =
        pool ? pool->LoadPrefab(content, kRewardItemTemplate)
             : plat::Templates::Instantiate(kRewardItemTemplate, content->transform());
    if (!cell) break;
    cell->name = std::string("rewarditem") + std::to_string(data.Rewardlevel);  // one name a cell
    plat::Transform* t = cell->transform();
    t->SetSizeDelta({kCellStep - 10, 150});
    t->SetLocalPosition({kFirstCellX + kCellStep * static_cast<float>(i), kCellY, 0});
    GameObject* rewardObj = Below(cell, "RewardObj");
    const std::string level = std::to_string(data.Rewardlevel);
    if (Text* text = TextAt(cell, "RewardObj/Text")) text->text = std::to_string(data.num);
    if (Text* text = TextAt(cell, "RewardObj/Level")) text->text = level;
    if (Text* text = TextAt(cell, "RewardPos/Levelpos")) text->text = level;
    plat::Image* pos = ImageAt(cell, "RewardPos");
    SetActive(Below(cell, "RewardObj/rewardedImage"), data.isReward == 2);
    SetActive(Below(cell, "RewardObj/rewared"), data.isReward == 2);
    if (pos && !rewaredBGSprite.empty()) pos->sprite = rewaredBGSprite[0];
    if (data.isReward == 0) {
      // Not reached yet: a tap says at which level it comes.
      plat::EventTriggerListener::Get(cell)->onClick = [this, level](GameObject*) {
        PublicManagerFun::SetTipsText(PublicPanelObj.get(), "达到" + level + "级后可领取");
      };
    }
    if (data.isReward == 1) {
      plat::EventTriggerListener::Get(cell)->onClick = [this](GameObject* go) { RewardBtn(go); };
      if (pos && rewaredBGSprite.size() > 1) pos->sprite = rewaredBGSprite[1];
      ++vaulePos;
      if (rewardObj)
        breatheTweens.push_back(plat::DOScale(rewardObj->transform(), {1.2f, 1.2f, 1}, 1)
                                    .SetEase(plat::Ease::InOutSine)
                                    .SetLoops(-1, plat::LoopType::Yoyo));
    } else if (data.isReward == 2) {
      if (pos && rewaredBGSprite.size() > 1) pos->sprite = rewaredBGSprite[1];
      moveContent(-kCellStep * static_cast<float>(std::max<size_t>(i, 1)));
      ++vaulePos;
    }
    if (plat::Image* icon = ImageAt(cell, "RewardObj/reward"); icon && rewaredsSprite.size() > 2) {
      if (data.piece == kHint) {
        icon->sprite = rewaredsSprite[0];
      } else if (data.piece == kUndo) {
        icon->sprite = rewaredsSprite[2];
      } else {
        icon->sprite = rewaredsSprite[1];
        icon->SetNativeSize();  // the gold picture keeps its own size
      }
    }
    SettingDataItemObj.push_back(cell);
  }

  // Step 4. The content and the bar as wide as the cells; the bar filled to the last level
  // reached.
  const float width = kCellStep * static_cast<float>(SettingDataItemObj.size());
  if (contentRectTransform) {
    plat::Vec2 size = contentRectTransform->sizeDelta();
    contentRectTransform->SetSizeDelta({width, size.y});
  }
  if (reultVaule) reultVaule->transform()->SetSizeDelta({width, kBarHeight});
  if (m_LevelRewardSliderFillImg) {
    m_LevelRewardSliderFillImg->transform()->SetSizeDelta({width, kBarHeight});
    m_LevelRewardSliderFillImg->fillAmount =
        width > 0 ? (static_cast<float>(vaulePos) * kCellStep - 90) / width : 0;
  }
  placeBar();
}

void Setting::RewardBtn(GameObject* go) {
  JsonManager* json = JsonManager::Ins();
  Text* levelText = TextAt(go, "RewardObj/Level");
  if (!json || !levelText) return;
  const int L = ParseInt(levelText->text);
  // Step 1. Strictly in order: the previous level's reward must be taken. A reward already
  // taken (by another copy of the page) is never paid twice.
  if (L < 2 || json->GetLevelValue(L - 1) == 2) return;
  if (json->GetLevelValue(L - 2) != 2) {
    PublicManagerFun::SetTipsText(PublicPanelObj.get(),
                                  "请先领取" + std::to_string(L - 1) + "级的奖励");
    return;
  }
  const size_t row = static_cast<size_t>(L - 1);
  if (row >= settingData.size()) return;
  const SettingData& data = settingData[row];

  // Steps 2 and 3. Taken: the cell says so, stops answering and stops pulsing.
  json->SaveLevelValue(L - 1, 2);
  SetActive(Below(go, "RewardObj/rewardedImage"), true);
  SetActive(Below(go, "RewardObj/rewared"), true);
  if (auto* listener = go->GetComponent<plat::EventTriggerListener>()) listener->onClick = nullptr;
  if (GameObject* rewardObj = Below(go, "RewardObj")) {
    plat::DOKill(rewardObj);
    rewardObj->transform()->SetLocalScale({1, 1, 1});
  }

  // Step 4. The level-2 reward is a hint prop whatever its row says; the others by kind, with
  // the strip moved on to the cell just taken.
  const std::string tip = "获得" + data.piece + "x" + std::to_string(data.num);
  if (L == 2) {
    PublicManagerFun::SetTipsText(PublicPanelObj.get(), tip);
    DefineData::GetPropTips += data.num;
    return;
  }
  moveContent(kCellStep - kCellStep * static_cast<float>(L));
  if (data.piece == kHint) {
    DefineData::GetPropTips += data.num;
  } else if (data.piece == kUndo) {
    DefineData::GetPropHuiqi += data.num;
  } else {
    DefineData::GetGold += data.num;
  }
  PublicManagerFun::SetTipsText(PublicPanelObj.get(), tip);
}

// ---- closing ----

void Setting::CloseBtnFun() {
  if (GameMenuManager* menu = GameMenuManager::Ins()) menu->AwaksTop();
  if (GamePadUI* ui = GamePadUI::Ins()) ui->UpdatePorpNum();
  table_ui::ButtonSound();
  plat::Destroy(gameObject());
}

void Setting::OnDestroy() {
  for (plat::Tween& pulse : breatheTweens) pulse.Kill();
  breatheTweens.clear();
}

void Setting::OnCloned(const plat::CloneMap& map) {
  LEVELU_Toggle = map.Map(LEVELU_Toggle.get());
  CloseBtn = map.Map(CloseBtn.get());
  HeadSprite = map.Map(HeadSprite.get());
  playername = map.Map(playername.get());
  Privacy = map.Map(Privacy.get());
  Server = map.Map(Server.get());
  CustomerObj = map.Map(CustomerObj.get());
  GameObjectContent = map.Map(GameObjectContent.get());
  contentRectTransform = map.Map(contentRectTransform.get());
  PublicPanelObj = map.Map(PublicPanelObj.get());
  reultVaule = map.Map(reultVaule.get());
  m_LevelRewardSliderFillImg = map.Map(m_LevelRewardSliderFillImg.get());
  for (plat::Ref<Text>& text : textsRate) text = map.Map(text.get());
}
