// The settings panel in the real menu scene and at the real table: what it shows on opening, the
// two sound switches acting on the music of the scene on screen, the two web pages, the level
// reward strip (its opening place and fill, taking rewards strictly in order, the pulses, wheel
// and drag) and what closing refreshes.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/json_manager.h"
#include "menu_fixture.h"
#include "menus/public_manager_fun.h"
#include "menus/setting.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_pad_ui.h"
#include "table/sound_manager.h"

namespace menu_test {
namespace {

constexpr int kHome = 999;

class SettingTest : public MainMenuTest {
 public:
  // Opens the panel from the head picture, as a player does, and lets it start.
  Setting* OpenPanel() {
    TapPath("TopMenuObj/headObj/BtnHeadImage");
    Wait(0.05);
    Setting* setting = Setting::Current();
    EXPECT_NE(setting, nullptr) << "no settings panel";
    return setting;
  }
  void ClosePanel(Setting* setting) {
    Tap(setting->CloseBtn.get());
    Wait(0.05);
  }
  // The cell of `level` (1..30).
  static GameObject* Cell(Setting* setting, int level) {
    return setting->SettingDataItemObj.at(static_cast<size_t>(level - 1)).get();
  }
  static GameObject* Part(GameObject* cell, const char* path) {
    plat::Transform* t = cell->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  void TapCell(Setting* setting, int level) { Tap(Part(Cell(setting, level), "RewardObj")); }
  static bool Taken(GameObject* cell) {
    return Part(cell, "RewardObj/rewardedImage")->activeSelf() &&
           Part(cell, "RewardObj/rewared")->activeSelf();
  }
  // The text of the newest reward tip, or "".
  static std::string LastTip(Setting* setting) {
    GameObject* parent = setting->PublicPanelObj.get();
    if (!parent || parent->childCount() == 0) return "";
    plat::Text* text = PublicManagerFun::TipText(parent->child(parent->childCount() - 1));
    return text ? text->text : "";
  }
  // The stored reward states, as the level table's manager keeps them (a test sets them before
  // the menu, and with it the manager, exists).
  struct Levels {
    static std::string Key(int row) {
      return std::string(JsonManager::kLevelRewardPrefix) + std::to_string(row);
    }
    void SaveLevelValue(int row, int state) const { plat::PlayerPrefs::SetInt(Key(row), state); }
    int GetLevelValue(int row) const { return plat::PlayerPrefs::GetInt(Key(row), 0); }
  };
  static Levels Json() { return {}; }
  static float ContentX(Setting* setting) {
    return setting->contentRectTransform->localPosition().x;
  }
  // Goes to the table for a two-player game, as the menu's button does.
  void ToTheTable() {
    menu->MenuBtnFun(Find("DoubleBtn"));
    Wait(1.0);
    ASSERT_EQ(SceneName(), kGameSceneName);
    ASSERT_NE(GamePadUI::Ins(), nullptr);
  }
};

// ---- opening ----

// A new player: level 1 counts as taken and the strip opens one cell on, with the bar filled to
// the first level; every cell shows its level, amount and kind.
TEST_F(SettingTest, NewPlayerSeesLevelOneTakenAndTheStripOneCellOn) {
  Open(kHome);
  Setting* s = OpenPanel();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->transform()->parent(), AtPath("HomePanel")->transform());
  ASSERT_EQ(s->SettingDataItemObj.size(), 30u);
  EXPECT_EQ(Json().GetLevelValue(0), 2);
  EXPECT_EQ(s->vaulePos, 1);
  EXPECT_FLOAT_EQ(ContentX(s), -170);
  EXPECT_FLOAT_EQ(s->m_LevelRewardSliderFillImg->fillAmount, (1 * 170.0f - 90) / 5100);
  EXPECT_FLOAT_EQ(s->contentRectTransform->sizeDelta().x, 5100);
  EXPECT_FLOAT_EQ(s->reultVaule->transform()->sizeDelta().x, 5100);
  EXPECT_FLOAT_EQ(s->reultVaule->transform()->localPosition().x, -170 + 80);
  EXPECT_FLOAT_EQ(s->reultVaule->transform()->localPosition().y, -165);
  EXPECT_EQ(s->playername->text, "用户名称:玩家1");
  EXPECT_EQ(s->HeadSprite->sprite, DefineData::GetPlayerUserHeadImage());
  EXPECT_TRUE(s->CustomerObj->activeInHierarchy());
  EXPECT_TRUE(Taken(Cell(s, 1)));
  EXPECT_TRUE(s->breatheTweens.empty()) << "nothing waits for a new player";

  struct Row {
    int level;
    const char* amount;
    const char* icon;
    const char* piece;
  };
  const Row rows[] = {
      {1, "100", "UI/setting/icon_gold", "金币"},
      {2, "2", "UI/setting/icon_hint", "提示"},
      {4, "2", "UI/setting/icon_undo", "悔棋"},
      {30, "2000", "UI/setting/icon_gold", "金币"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    GameObject* cell = Cell(s, row.level);
    const std::string level = std::to_string(row.level);
    EXPECT_EQ(Part(cell, "RewardObj/Level")->GetComponent<plat::Text>()->text, level);
    EXPECT_EQ(Part(cell, "RewardPos/Levelpos")->GetComponent<plat::Text>()->text, level);
    EXPECT_EQ(Part(cell, "RewardObj/Text")->GetComponent<plat::Text>()->text, row.amount);
    EXPECT_EQ(Part(cell, "RewardObj/reward")->GetComponent<plat::Image>()->sprite, row.icon);
    EXPECT_EQ(s->settingData[static_cast<size_t>(row.level - 1)].piece, row.piece);
    EXPECT_EQ(Part(cell, "RewardPos")->GetComponent<plat::Image>()->sprite,
              s->rewaredBGSprite[row.level == 1 ? 1 : 0]);
    EXPECT_EQ(Taken(cell), row.level == 1);
    const plat::Vec3 at = cell->transform()->localPosition();
    EXPECT_FLOAT_EQ(at.x, 80 + 170.0f * static_cast<float>(row.level - 1));
    EXPECT_FLOAT_EQ(at.y, -75);
  }
  Shot("setting_new_player");
}

// The eight statistics: counts as whole numbers, rates with two decimals and "%", the dan twice.
TEST_F(SettingTest, StatisticsShowCountsRatesAndDan) {
  struct Case {
    const char* name;
    int match, rank, ai;
    float matchRate, rankRate, aiRate;
    const char* dan;  // null: the new player's
    std::vector<std::string> shown;
  };
  Open(kHome);
  const std::string lowest = DefineData::DefaultRankDan();  // once the texts are loaded
  const Case cases[] = {
      {"new player",
       0,
       0,
       0,
       0,
       0,
       0,
       nullptr,
       {"0", "0", "0.00%", "0.00%", "0", lowest, "0.00%", lowest}},
      {"seasoned",
       3,
       7,
       12,
       66.666664f,
       0,
       100,
       "一级棋士",
       {"3", "7", "66.67%", "0.00%", "12", "一级棋士", "100.00%", "一级棋士"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineData::GetPlayerMatchNum = c.match;
    DefineData::GetPlayerRankNum = c.rank;
    DefineData::GetPlayerbattleAINum = c.ai;
    DefineData::GetPlayerMatchWinRate = c.matchRate;
    DefineData::GetPlayerRankWinRate = c.rankRate;
    DefineData::GetPlayerBattleAIWinRate = c.aiRate;
    if (c.dan) DefineData::GetPlayerRankDan = c.dan;
    Setting* s = OpenPanel();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->textsRate.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(s->textsRate[i]->text, c.shown[i]) << "text " << i;
    ClosePanel(s);
  }
}

// ---- the reward strip ----

// With levels 2 and 3 waiting, both pulse; level 3 first does nothing; level 2 pays its hint
// props, a second tap on it nothing more; then level 3 pays its gold and moves the strip on.
TEST_F(SettingTest, RewardsAreTakenStrictlyInOrder) {
  Json().SaveLevelValue(1, 1);
  Json().SaveLevelValue(2, 1);
  const int gold = DefineData::GetGold, hints = DefineData::GetPropTips;
  const int undos = DefineData::GetPropHuiqi;
  Open(kHome);
  Setting* s = OpenPanel();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->vaulePos, 3);
  EXPECT_FLOAT_EQ(s->m_LevelRewardSliderFillImg->fillAmount, (3 * 170.0f - 90) / 5100);
  ASSERT_EQ(s->breatheTweens.size(), 2u);
  for (int level : {2, 3})
    EXPECT_EQ(Part(Cell(s, level), "RewardPos")->GetComponent<plat::Image>()->sprite,
              s->rewaredBGSprite[1]);
  Wait(0.5);
  EXPECT_GT(Part(Cell(s, 3), "RewardObj")->transform()->localScale().x, 1.05f) << "pulsing";

  TapCell(s, 3);
  EXPECT_EQ(Json().GetLevelValue(2), 1) << "level 2 is not taken yet";
  EXPECT_FALSE(Taken(Cell(s, 3)));
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), gold);
  EXPECT_EQ(LastTip(s), "请先领取2级的奖励") << "the tap says why nothing came";

  // A level not reached yet says at which level its reward comes.
  TapCell(s, 4);
  EXPECT_EQ(LastTip(s), "达到4级后可领取");
  EXPECT_EQ(Json().GetLevelValue(3), 0);

  TapCell(s, 2);
  EXPECT_EQ(Json().GetLevelValue(1), 2);
  EXPECT_TRUE(Taken(Cell(s, 2)));
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), hints + 2);
  EXPECT_EQ(LastTip(s), "获得提示x2");
  EXPECT_FLOAT_EQ(ContentX(s), -170) << "the level-2 reward leaves the strip where it is";
  Wait(0.6);
  EXPECT_FLOAT_EQ(Part(Cell(s, 2), "RewardObj")->transform()->localScale().x, 1)
      << "the pulse stopped";
  TapCell(s, 2);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropTips), hints + 2) << "taken once only";

  TapCell(s, 3);
  EXPECT_EQ(Json().GetLevelValue(2), 2);
  EXPECT_TRUE(Taken(Cell(s, 3)));
  EXPECT_EQ(static_cast<int>(DefineData::GetGold), gold + 100);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), undos);
  EXPECT_EQ(LastTip(s), "获得金币x100");
  EXPECT_FLOAT_EQ(ContentX(s), 170 - 170 * 3);
  Wait(0.1);
  EXPECT_FLOAT_EQ(s->reultVaule->transform()->localPosition().x, 170 - 170 * 3 + 80);
  EXPECT_EQ(s->vaulePos, 3) << "counted again only at the next opening";
  Shot("setting_taken_in_order");

  // Opened again, the strip starts at the last reward taken.
  ClosePanel(s);
  s = OpenPanel();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(ContentX(s), -170 * 2);
  EXPECT_TRUE(s->breatheTweens.empty());
}

// Undo props are paid as undo props; a pulse is killed with the panel.
TEST_F(SettingTest, UndoRewardAndPulsesEndWithThePanel) {
  for (int row : {1, 2}) Json().SaveLevelValue(row, 2);
  Json().SaveLevelValue(3, 1);
  const int undos = DefineData::GetPropHuiqi;
  Open(kHome);
  Setting* s = OpenPanel();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(ContentX(s), -170 * 2);
  ASSERT_EQ(s->breatheTweens.size(), 1u);
  plat::Tween pulse = s->breatheTweens[0];
  TapCell(s, 4);
  EXPECT_EQ(static_cast<int>(DefineData::GetPropHuiqi), undos + 2);
  EXPECT_EQ(LastTip(s), "获得悔棋x2");
  EXPECT_FALSE(pulse.IsActive());

  Json().SaveLevelValue(4, 1);
  ClosePanel(s);
  s = OpenPanel();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->breatheTweens.size(), 1u);
  pulse = s->breatheTweens[0];
  ClosePanel(s);
  EXPECT_EQ(Setting::Current(), nullptr);
  EXPECT_FALSE(pulse.IsActive()) << "the pulse outlived its panel";
}

// The wheel and a drag move the strip sideways; the bar stays under the cells.
TEST_F(SettingTest, WheelAndDragScrollTheStrip) {
  Open(kHome);
  Setting* s = OpenPanel();
  ASSERT_NE(s, nullptr);
  GameObject* view = AtPath("HomePanel/Setting/Frame/RewardScroll");
  ASSERT_NE(view, nullptr);
  const plat::Vec2 middle = view->transform()->ScreenRect().Center();
  auto barFollows = [&] {
    EXPECT_FLOAT_EQ(s->reultVaule->transform()->localPosition().x, ContentX(s) + 80);
  };

  plat::InputEvent wheel;
  wheel.type = plat::InputEvent::Type::Scroll;
  wheel.position = middle;
  wheel.wheel = {0, -3};  // towards the player: what lies to the right
  app.PushEvent(wheel);
  Wait(0.1);
  const float wheeled = ContentX(s);
  EXPECT_LT(wheeled, -170);
  barFollows();

  Swipe(middle, {-150, 0});
  Wait(1.0);
  EXPECT_LT(ContentX(s), wheeled - 100) << "the drag moved the strip on";
  barFollows();

  wheel.wheel = {0, 200};  // far away from the player: back to the first cell, and no further
  app.PushEvent(wheel);
  Wait(0.5);
  EXPECT_FLOAT_EQ(ContentX(s), 0);
  barFollows();
}

// ---- switches ----

// The switches show what is stored (0 is on) and each tap inverts only its own value; on the
// menu the music switch stops and starts the menu music.
TEST_F(SettingTest, SwitchesShowAndInvertTheStoredValues) {
  struct Case {
    int music, effects;
  };
  Open(kHome);
  SoundManager* sound = SoundManager::Ins();
  ASSERT_NE(sound, nullptr);
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.effects));
    DefineData::SoundBGMSwitch = c.music;
    DefineData::SoundEffSwitch = c.effects;
    Setting* s = OpenPanel();
    ASSERT_NE(s, nullptr);
    auto* music = Find("Toggle1 (0)")->GetComponent<plat::Toggle>();
    auto* effects = Find("Toggle1 (1)")->GetComponent<plat::Toggle>();
    EXPECT_EQ(music->isOn(), c.music == 0);
    EXPECT_EQ(effects->isOn(), c.effects == 0);
    EXPECT_EQ(static_cast<int>(DefineData::SoundBGMSwitch), c.music) << "showing changed nothing";

    Tap(music->gameObject());
    EXPECT_EQ(static_cast<int>(DefineData::SoundBGMSwitch), 1 - c.music);
    EXPECT_EQ(static_cast<int>(DefineData::SoundEffSwitch), c.effects);
    EXPECT_EQ(sound->BGsound.isPlaying(), c.music == 1) << "the menu music follows";
    EXPECT_EQ(music->isOn(), c.music == 1);
    Tap(effects->gameObject());
    EXPECT_EQ(static_cast<int>(DefineData::SoundEffSwitch), 1 - c.effects);
    EXPECT_EQ(static_cast<int>(DefineData::SoundBGMSwitch), 1 - c.music);
    EXPECT_FALSE(sound->PadBGsound.isPlaying());
    ClosePanel(s);
  }
}

// At the table the music switch acts on the table's music: off stops it, on starts it again from
// the beginning, and the menu music stays silent throughout.
TEST_F(SettingTest, MusicSwitchAtTheTableActsOnTheTableMusic) {
  Open(kHome);
  ToTheTable();
  SoundManager* sound = SoundManager::Ins();
  ASSERT_NE(sound, nullptr);
  Wait(2.0);
  ASSERT_TRUE(sound->PadBGsound.isPlaying());
  ASSERT_FALSE(sound->BGsound.isPlaying());

  Tap(Find("setting"));
  Wait(0.05);
  Setting* s = Setting::Current();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform()->parent(), GamePadUI::Ins()->transform());
  GameObject* music = Find("Toggle1 (0)");
  Tap(music);
  EXPECT_EQ(static_cast<int>(DefineData::SoundBGMSwitch), 1);
  EXPECT_FALSE(sound->PadBGsound.isPlaying());
  EXPECT_FALSE(sound->BGsound.isPlaying());
  Wait(1.0);
  Tap(music);
  EXPECT_EQ(static_cast<int>(DefineData::SoundBGMSwitch), 0);
  EXPECT_TRUE(sound->PadBGsound.isPlaying());
  EXPECT_LT(sound->PadBGsound.time(), 0.05) << "from the beginning";
  EXPECT_FALSE(sound->BGsound.isPlaying()) << "the menu music stays silent";
  Shot("setting_at_the_table");
}

// ---- web pages ----

// The privacy and service-terms pages are the game's own, shipped with it: they open from the
// asset folder as file addresses (recorded, not launched), and they say what this program
// keeps, where, and how to remove it. No other file address opens.
TEST_F(SettingTest, PagesOpenAsTheShippedPolicies) {
  plat::SetOpenUrlRecording(true);
  plat::ClearRecordedUrls();
  Open(kHome);
  Setting* s = OpenPanel();
  ASSERT_NE(s, nullptr);
  Tap(s->Privacy.get());
  Tap(s->Server.get());
  const std::string folder = plat::AssetFolder();
  const std::vector<std::string> expected = {"file://" + folder + "/games/privacy.html",
                                             "file://" + folder + "/games/services.html"};
  EXPECT_EQ(plat::RecordedUrls(), expected);
  EXPECT_EQ(s->privacyUrl, expected[0]);
  EXPECT_EQ(s->userUrl, expected[1]);
  plat::ClearRecordedUrls();
  for (const std::string& outside : {"file://" + folder + "/../README.md",
                                     std::string("file:///etc/passwd"), "file://" + folder + "x/a"})
    EXPECT_FALSE(plat::OpenURL(outside)) << outside;
  EXPECT_TRUE(plat::RecordedUrls().empty());
  plat::SetOpenUrlRecording(false);

  auto page = [&](const char* name) {
    std::ifstream in(folder + "/games/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string privacy = page("privacy.html");
  for (const char* said :
       {"prefs.db", "games.db", "exports/", "realname.key", "xiangqi.log", "~/.local/share/xiangqi",
        "18 周岁", "HTTPS", "2 MiB", "删除整个数据文件夹"})
    EXPECT_NE(privacy.find(said), std::string::npos) << said;
  const std::string terms = page("services.html");
  EXPECT_NE(terms.find("privacy.html"), std::string::npos);
  EXPECT_NE(terms.find("试用"), std::string::npos);
}

// ---- closing ----

// Closing refreshes the menu's header: the reward pulse stops once the waiting reward is taken,
// and the name line is read again. A second tap on the head picture while the panel is up
// opens no second panel.
TEST_F(SettingTest, ClosingRefreshesTheMenuHeader) {
  Json().SaveLevelValue(1, 1);
  Open(kHome);
  ASSERT_TRUE(menu->tween.IsActive()) << "a waiting reward pulses on the menu";
  Setting* s = OpenPanel();
  ASSERT_NE(s, nullptr);
  TapPath("TopMenuObj/headObj/BtnHeadImage");
  Wait(0.05);
  int panels = 0;
  GameObject* home = AtPath("HomePanel");
  for (int i = 0; i < home->childCount(); ++i) panels += home->child(i)->name == "Setting";
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(Setting::Current(), s);

  TapCell(s, 2);
  DefineData::GetPlayerName = "棋友甲";
  ClosePanel(s);
  EXPECT_EQ(AtPath("HomePanel/Setting"), nullptr);
  EXPECT_FALSE(menu->tween.IsActive()) << "the header's pulse was not refreshed";
  EXPECT_FLOAT_EQ(menu->GameScealObj->transform()->localScale().x, 1);
  EXPECT_EQ(AtPath("TopMenuObj/headObj/name")->GetComponent<plat::Text>()->text, "棋友甲");
}

// Closing at the table refreshes its gold and prop counters.
TEST_F(SettingTest, ClosingAtTheTableRefreshesItsCounters) {
  Json().SaveLevelValue(1, 2);
  Json().SaveLevelValue(2, 1);
  const int gold = DefineData::GetGold;
  Open(kHome);
  ToTheTable();
  GamePadUI* ui = GamePadUI::Ins();
  Tap(Find("setting"));
  Wait(0.05);
  Setting* s = Setting::Current();
  ASSERT_NE(s, nullptr);
  TapCell(s, 3);
  ASSERT_EQ(static_cast<int>(DefineData::GetGold), gold + 100);
  ClosePanel(s);
  EXPECT_EQ(Setting::Current(), nullptr);
  EXPECT_EQ(ui->GoldNum->text, std::to_string(gold + 100));
}

}  // namespace
}  // namespace menu_test
