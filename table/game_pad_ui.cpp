#include "table/game_pad_ui.h"

#include <optional>
#include <string>

#include "bridges/android_sdk_manager.h"
#include "bridges/channel_sdk_manager.h"
#include "data/localization_manager.h"
#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "profile/board_skins.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad.h"
#include "table/game_pad_ui_internal.h"
#include "table/game_pad_ui_puzzle.h"
#include "table/gold_scripts.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/table_ui_common.h"
#include "table/tips.h"
#include "ui/command_method.h"
#include "ui/debug_console_hook.h"
#include "ui/screen_ratio_watch.h"

namespace {

using table_ui::ButtonSound;
using table_ui::kModeAI;
using table_ui::kModeCanJu;
using table_ui::kModeDouble;
using table_ui::kModeMatch;
using table_ui::kModeQiPu;
using table_ui::kModeRank;
using table_ui::L;
using table_ui::Mode;
using table_ui::RankedOrMatched;
using table_ui::SetText;
using namespace game_pad_ui_detail;

// The made-up opponent wears a head picture of its own: the one drawn for it (Randheadid) unless
// that is missing or the player's own, else another of the heads, kept in Randheadid so that the
// matchmaking panel shows the same.
void GiveOpponentItsOwnHead(DefineData& data) {
  const std::string mine = DefineData::GetPlayerUserHeadImage();
  const std::string drawn = data.GetSomeOneHeadImage();
  if (!drawn.empty() && drawn != mine) return;
  std::vector<std::string> others;
  for (int i = 1; i <= DefineData::HeadImageMaxIndex; ++i) {
    const std::string number = std::to_string(i);
    const std::string sprite = DefineData::HeadImage(number);
    if (!sprite.empty() && sprite != mine) others.push_back(number);
  }
  if (others.empty()) return;
  data.Randheadid =
      others[static_cast<size_t>(plat::Random::Range(0, static_cast<int>(others.size())))];
}

}  // namespace

// ---- lifecycle ----

GamePadUI::GamePadUI() = default;

void GamePadUI::Awake() {
  BindMethod("ShowMATCHReult", [this] { ShowMATCHReult(); });
  BindMethod("StartCaptureByRect", [this] { StartCaptureByRect(); });
  BindMethod("ShowWinorLoss", [this] { ShowWinorLoss(); });
  BindMethod("updataQiPuStep", [this] { updataQiPuStep(); });
  BindMethod("updataQiPuStepGoing", [this] { updataQiPuStepGoing(); });
  iphoneDevice = CommandMethod::GetIphoneDevice();
}

void GamePadUI::OnDestroy() {
  plat::ClearQuitGuard(this);
  ScreenAdapter::OnScreenRatioChangeEvet().RemoveListener(m_screenListener);
}

void GamePadUI::OnEnable() {
  UpdatePorpNum();
}

void GamePadUI::Start() {
  const int mode = Mode();
  plat::SetQuitGuard(this, [this](plat::QuitReason reason) { return OnQuitRequest(reason); });
  // Step 1. The canvas is fitted to this screen's shape now (and again whenever the window
  // changes), so that the places set below, counted from the top or the foot of the screen, are
  // counted from where they will be drawn. A four-by-three screen gets the whole table at its
  // height, as a wider reference would give it.
  FitToScreen();
  m_screenListener =
      ScreenAdapter::OnScreenRatioChangeEvet().AddListener(lifeRef(), [this](int device) {
        iphoneDevice = device;
        FitToScreen();
      });
  // Step 2. The advertisement marks of undo and hint go in a build without advertisements.
  SettingAdUI();
  // Step 3. Everything mode-specific starts hidden.
  SetActive(AILevelPanel, false);
  SetActive(QipuDownlistObj, false);
  SetActive(DoUiSettingPanel, false);
  SetActive(DoUiSettingObj, false);
  SetActive(HeadPanelObj, false);
  if (GamePad* pad = GamePad::Ins()) pad->SetIsOffLine(true);

  // Step 4. Per mode.
  auto showMenu = [this] {
    SetActive(DoUiSettingPanel, true);
    SetActive(DoUiSettingObj, true);
  };
  switch (mode) {
    case kModeAI:
      showMenu();
      SetActive(AILevelPanel, true);
      SetText(Titlesstr, L("renjiduizhan"));
      break;
    case kModeDouble:
      showMenu();
      SetText(Titlesstr, L("shuangrenduizhan"));
      break;
    case kModeCanJu:
      showMenu();
      SetText(Titlesstr, "第" + DefineData::CanjuTextstr + "关");
      showTitleStars();
      SetActive(StepHintBtn, true);
      if (StepHintBtn)
        plat::EventTriggerListener::Get(StepHintBtn.get())->onClick = [this](plat::GameObject*) {
          OnStepHint();
        };
      break;
    case kModeQiPu: {
      if (QipuDownlistObj) {
        // A replay button missing from the strip would stay dead: logged.
        auto bind = [this](const char* name, void (GamePadUI::*fn)()) {
          if (plat::Transform* b = QipuDownlistObj->transform()->FindOrLog(name))
            plat::EventTriggerListener::Get(b->gameObject())->onClick =
                [this, fn](plat::GameObject*) { (this->*fn)(); };
        };
        bind("onClickQiPuLastStep", &GamePadUI::onClickQiPuLastStep);
        bind("onClickQiPuAuto", &GamePadUI::onClickQiPuAuto);
        bind("onClickQiPuNextStep", &GamePadUI::onClickQiPuNextStep);
      }
      SetActive(QipuDownlistObj, true);
      showMenu();
      SetActive(Titles, false);
      if (QipuTitle) {
        QipuTitle->SetActive(true);
        if (QipuTitle->childCount() > 0)
          SetText(TextOf(QipuTitle->child(0)), DefineData::QIPUTITLETEXT);
      }
      break;
    }
    case kModeRank:
      SetActive(Titles, true);
      SetText(Titlesstr, L("paiweiduizhan"));
      ShowBanner();
      break;
    case kModeMatch:
      SetActive(Titles, true);
      SetText(Titlesstr, L("pipeiduizhan"));
      break;
    default:
      break;
  }
  if (mode == kModeRank || mode == kModeMatch) {
    SetActive(HeadPanelObj, true);
    SetActive(HeadPanelPlayerObj1, true);
    SetActive(HeadPanelPlayerObj2, true);
    showMenu();
    DefineData* data = DefineData::Ins();
    if (data) GiveOpponentItsOwnHead(*data);
    if (plat::GameObject* head = Child(HeadPanelPlayerObj2, "payer_2")) {
      if (auto* img = head->GetComponent<plat::Image>(); img && data)
        img->sprite = data->GetSomeOneHeadImage();
    }
    SetText(TextOf(Child(HeadPanelPlayerObj2, "text_1")), "60秒");
    SetText(TextOf(Child(HeadPanelPlayerObj2, "text_2")),
            mode == kModeRank ? DefineData::s_NowStrLevel + " " + DefineData::s_romedUserid
                              : DefineData::s_romedUserid);
    if (plat::GameObject* head = Child(HeadPanelPlayerObj1, "payer_1")) {
      if (auto* img = head->GetComponent<plat::Image>())
        img->sprite = DefineData::GetPlayerUserHeadImage();
    }
    std::string name = DefineData::GetPlayerName.Get();
    SetText(TextOf(Child(HeadPanelPlayerObj1, "text_2")),
            mode == kModeRank ? name + " " + DefineData::GetPlayerRankDan.Get() : name);
  }

  // Step 5. The board, the back and log buttons, the effect layer's scale.
  SetActive(ChessObj, true);
  if (BackBtn)
    plat::EventTriggerListener::Get(BackBtn)->onClick = [this](plat::GameObject*) { BackBtnFun(); };
  if (LogBtn)
    plat::EventTriggerListener::Get(LogBtn)->onClick = [this](plat::GameObject*) { showLog(); };
  if (ShowAni) ShowAni->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});

  // Step 6. The prop counts, the menu's layout, the board skin, then the game starts.
  UpdatePorpNum();
  UpdateDownUI(mode);
  UpdatePadImage();
  StartInitPad();
  Tips_UI = false;
}

void GamePadUI::Update() {
  updateStepHint();
  // Undo debounce: the undo button answers again 1.2 s after a press.
  if (!isClick) return;
  tempTime += plat::Time::deltaTime();
  plat::GameObject* undo = menuChild(1);
  if (tempTime > 1.2f && undo && undo->name == "huiqi") {
    auto* listener = plat::EventTriggerListener::Get(undo);
    if (!listener->enabled()) {
      listener->SetEnabled(true);
      tempTime = 0;
      isClick = false;
    }
  }
}

void GamePadUI::FixedUpdate() {
  const float step = plat::Time::fixedDeltaTime();
  GamePad* pad = GamePad::Ins();
  DefineData* data = DefineData::Ins();

  // Per-move clocks of ranked and matched games: each side has Downtime seconds for a move.
  if (RankedOrMatched() && pad && data && (data->RankBeginingGame || data->MatchBeginingGame) &&
      !pad->GetGameover()) {
    Rankingspeed += step;
    // Fixed steps of 0.02 s add up to a hair under 1; a second is a second all the same.
    if (Rankingspeed >= 1.0f - 1e-4f) {
      const int side = pad->SideToMove();
      const bool redIsComputer = data->m_tagOfflineSetting.m_bIsAI[0];
      // Red's turn runs the computer's clock when the computer has red, else the player's.
      const bool playersClock = redIsComputer ? side != 0 : side == 0;
      float& running = playersClock ? Player1CoungDowntime : Player2CoungDowntime;
      float& waiting = playersClock ? Player2CoungDowntime : Player1CoungDowntime;
      plat::GameObject* panel =
          playersClock ? HeadPanelPlayerObj1.get() : HeadPanelPlayerObj2.get();
      running -= DefineData::SPEEDTIME;
      SetText(TextOf(Child(panel, "text_1")), std::to_string(static_cast<int>(running)) + "秒");
      waiting = Downtime;
      Rankingspeed = 0;
      if (running <= 0) {
        const bool playerRed = pad->m_nMyColor == 0;
        if (playersClock) {
          running = 0;
          plat::Log(playerRed ? "超时 红输" : "超时 黑输");
        } else {
          plat::Log(playerRed ? "超时 黑输" : "超时 红输");
        }
        game_end::FinishOnTime(playersClock == playerRed);  // kept before the game is called over
        data->RankBeginingGame = false;
        data->MatchBeginingGame = false;
        pad->SetGameover(true);
        RunAnimation(static_cast<int>(playersClock ? enumAniIndex::Loss : enumAniIndex::Win));
      }
    }
  }

  // Record auto-play: one move every 4 s.
  if (Mode() == kModeQiPu && m_isQiPuAuto) {
    speed += step;
    if (speed >= 4.0f - 1e-4f) {
      if (data && m_nQiPuStageStep >= static_cast<int>(data->m_vecStepX.size())) {
        m_isQiPuAuto = false;
        // The button offers auto-play again rather than a pause that has nothing to pause.
        showAutoLabel();
      }
      onClickQiPuNextStep();
      speed = 0;
    }
  }
}

// ---- props and layout ----

plat::GameObject* GamePadUI::menuChild(int i) const {
  if (!MenuPanelObj || i < 0 || i >= MenuPanelObj->childCount()) return nullptr;
  return MenuPanelObj->child(i);
}

void GamePadUI::setPropVisible(plat::Text* count, plat::GameObject* video, int n) {
  const bool none = n <= 0;
  if (count) count->gameObject()->SetActive(!none);
  if (video) video->SetActive(none && !Android_SDkManager::NoAdcommon);
}

void GamePadUI::UpdatePorpNum() {
  _huiqiNum = DefineData::GetPropHuiqi;
  _tipNum = DefineData::GetPropTips;
  SetText(HuiQi_num, std::to_string(_huiqiNum));
  SetText(TipsNum, std::to_string(_tipNum));
  SetText(GoldNum, std::to_string(static_cast<int>(DefineData::GetGold)));
  setPropVisible(HuiQi_num, HuiQiVideo, _huiqiNum);
  setPropVisible(TipsNum, TipsQiVideo, _tipNum);
}

void GamePadUI::UpdateDownUI(int WhereLayer) {
  // Step 1. The prop counts.
  SetText(TipsNum, std::to_string(_tipNum));
  SetText(HuiQi_num, std::to_string(_huiqiNum));

  // Step 2. Layout per mode. Children: 0 exit, 1 undo, 2 hint, 3 restart, 4 settings.
  plat::GameObject* exitBtn = menuChild(0);
  plat::GameObject* undoBtn = menuChild(1);
  plat::GameObject* tipsBtn = menuChild(2);
  plat::GameObject* restartBtn = menuChild(3);
  plat::GameObject* settingBtn = menuChild(4);
  auto place = [](plat::GameObject* go, plat::GameObject* at) {
    if (go && at) go->transform()->SetLocalPosition(at->transform()->localPosition());
  };
  // The bar's width is not scaled for the mode here: FitMenuBar (below) sets its ends, so that it
  // reaches the screen's edge at any width.
  if (WhereLayer == kModeAI || WhereLayer == kModeDouble) {
    // Hints exist only in puzzles: settings and restart close up over the hint's place.
    plat::Vec3 restartAt = restartBtn ? restartBtn->transform()->localPosition() : plat::Vec3{};
    plat::Vec3 tipsAt = tipsBtn ? tipsBtn->transform()->localPosition() : plat::Vec3{};
    if (settingBtn) settingBtn->transform()->SetLocalPosition(restartAt);
    if (restartBtn) restartBtn->transform()->SetLocalPosition(tipsAt);
    SetActive(tipsBtn, false);
  } else if (WhereLayer == kModeRank || WhereLayer == kModeMatch) {
    // The menu comes up 170, beside the player's panel, and its two buttons 350 to the right of
    // the exit and undo places. The buttons move, not the menu: the menu keeps the screen's
    // width, and the bar is fitted from the player's panel to the edge (FitMenuBar).
    constexpr float kRankedButtonsX = 350;
    if (DoUiSettingPanel) {
      plat::Vec3 p = DoUiSettingPanel->transform()->localPosition();
      DoUiSettingPanel->transform()->SetLocalPosition({p.x, p.y + 170, 0});
    }
    if (plat::GameObject* pad = plat::GameObject::Find("Pad"))
      pad->transform()->SetLocalPosition({0, 60, 0});
    if (HeadPanelObj) {
      plat::Vec3 p = HeadPanelObj->transform()->localPosition();
      HeadPanelObj->transform()->SetLocalPosition({0, p.y + 60, 0});
    }
    if (Titles) {
      plat::Vec3 p = Titles->transform()->localPosition();
      Titles->transform()->SetLocalPosition({-194, p.y - 19, 0});
    }
    // The resign button takes the exit button's place.
    if (MenuPanelObj && exitBtn) {
      plat::GameObject* resign = plat::Templates::Instantiate(NewUIBtn, MenuPanelObj->transform());
      if (resign) {
        resign->name = "renshu";
        resign->transform()->SetLocalPosition(exitBtn->transform()->localPosition() +
                                              plat::Vec3{kRankedButtonsX, 0, 0});
        const std::string sprite = PublicSprite.empty() ? std::string() : PublicSprite[0];
        if (auto* img = resign->GetComponent<plat::Image>()) {
          img->sprite = sprite;
          // The template's own scale carries the art up to the reference canvas.
          if (auto size = plat::SpriteSize(sprite)) resign->transform()->SetSizeDelta(*size);
        }
        if (plat::Text* label = TextOf(Child(resign, "Text"))) {
          if (auto* loc = LocalizationManager::Ins())
            loc->LocalizeAndSetFont(label, "renshu");
          else
            label->text = L("renshu");
        }
        plat::EventTriggerListener::Get(resign)->onClick = [this](plat::GameObject* go) {
          DownMenuBtn(go);
        };
      }
    }
    place(settingBtn, undoBtn);
    if (settingBtn)
      settingBtn->transform()->SetLocalPosition(settingBtn->transform()->localPosition() +
                                                plat::Vec3{kRankedButtonsX, 0, 0});
    for (int i = 0; i < 4; ++i) SetActive(menuChild(i), false);
  } else if (WhereLayer == kModeQiPu) {
    // Counted from the middle like the record's title under it, so that it stays above the
    // title whatever the window's height does.
    if (DoUiSettingPanel) {
      DoUiSettingPanel->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      DoUiSettingPanel->transform()->SetLocalPosition({-10, 620, 0});
    }
    SetActive(exitBtn, true);
    place(settingBtn, undoBtn);
    SetActive(undoBtn, false);
    SetActive(tipsBtn, false);
    SetActive(restartBtn, false);
    SetIpadMenuPos();
    // A four-by-three screen keeps the exit button in its row: 140 lower, where the tablet
    // layout this game's menu grew from had room, it would lie on the record's title and the
    // board.
  }

  // Step 3. Every menu button reports to DownMenuBtn.
  for (int i = 0; i < 5; ++i) {
    if (plat::GameObject* b = menuChild(i)) {
      plat::EventTriggerListener::Get(b)->onClick = [this](plat::GameObject* go) {
        DownMenuBtn(go);
      };
    }
  }

  // Step 4. The record's move strip and its replay steps.
  if (QipuDownlistObj && QipuDownlistObj->activeSelf()) buildMoveList();

  // Step 5. The same marks again, on the buttons the layout has shown.
  SettingAdUI();
  FitMenuBar();
}

void GamePadUI::FitToScreen() {
  // The whole 720 x 1280 table at the largest scale the screen allows: a taller screen opens up
  // room above and below the board (the title row is held to the top, the menu row to the foot),
  // a wider one at the sides, where the background and the menu bar reach the edges.
  if (CanvasScaler) {
    CanvasScaler->referenceResolution = {720, 1280};
    CanvasScaler->screenMatchMode = plat::CanvasScaler::ScreenMatchMode::Expand;
  }
  if (auto* canvas = GetComponent<plat::Canvas>()) canvas->Drive();
  FitMenuBar();
}

void GamePadUI::FitMenuBar() {
  if (!DoUiSettingPanel || !DoUiSettingbg) return;
  // The bar's ends across the canvas (0 at its middle): the whole width; in ranked and matched
  // games from the player's panel (which ends 12 left of the middle) to the right edge; in a
  // replay, where the menu sits at the top left, from the left edge to 10 left of the middle.
  const float half = transform()->rect().width / 2;
  float left = -half, right = half;
  if (RankedOrMatched()) {
    left = 0;
  } else if (Mode() == kModeQiPu) {
    right = -10;
  }
  const float menuX = DoUiSettingPanel->transform()->localPosition().x;
  plat::Transform* bar = DoUiSettingbg->transform();
  bar->SetLocalScale({1, 1, 1});
  bar->SetAnchoredPosition({left - menuX, bar->anchoredPosition().y});
  bar->SetSizeDelta({right - left, bar->sizeDelta().y});
  // Held to the edge of the screen it lies at (the foot, or the top in a replay), not past it.
  const plat::Rect r = bar->ScreenRect();
  const float perUnit = transform()->localScale().y;  // screen pixels per canvas unit
  const float screenH = static_cast<float>(plat::Screen::height());
  float shift = 0;
  if (r.y + r.h > screenH) shift = (r.y + r.h - screenH) / perUnit;
  if (r.y < 0) shift = r.y / perUnit;
  if (shift != 0 && perUnit > 0)
    bar->SetAnchoredPosition({bar->anchoredPosition().x, bar->anchoredPosition().y + shift});
}

void GamePadUI::SettingAdUI() {
  if (!Android_SDkManager::NoAdcommon) return;
  for (int i : {1, 2}) SetActive(Child(menuChild(i), "adImage"), false);
}

void GamePadUI::UpdatePadImage() {
  // A stored choice that is no board of the table (a new player's "123456") keeps the scene's.
  const int board = BoardSkins::IndexOf(DefineData::GetPlayerUserPadID.Get());
  if (board < 0 || !PadImageObj) return;
  size_t index = static_cast<size_t>(board);
  if (auto* loc = LocalizationManager::Ins(); loc && loc->GetIsTW())
    index += BoardSkins::All().size();
  if (index < PadSprites.size()) PadImageObj->sprite = PadSprites[index];
}

void GamePadUI::ShowBanner() {
  if (auto* c = Channel()) c->ShowBannerVideoAd();
}

void GamePadUI::StartInitPad() {
  if (Mode() == kModeMatch) LoadPanel(PublicPanelObj, "prefabs/MatchAni/GameMatchPanel");
  if (GamePad* pad = GamePad::Ins()) pad->StartGame();
}

void GamePadUI::SetTitleText(int Scene) {
  if (Scene == 1) SetText(Titlesstr, DefineData::AITextstr);
  if (Scene == 3) SetText(Titlesstr, "第" + DefineData::CanjuTextstr + L("guan"));
  if (Scene == 3) {
    // Every puzzle game is set up through here: a new game, no hint taken yet.
    m_puzzleHintUsed = false;
    ClearStepHint();
    showTitleStars();
  }
}

void GamePadUI::SetIpadMenuPos() {
  if (iphoneDevice != 2 || !DoUiSettingPanel) return;
  plat::Vec3 p = DoUiSettingPanel->transform()->localPosition();
  DoUiSettingPanel->transform()->SetLocalPosition({0, p.y, p.z});
}

void GamePadUI::ShowDownUI() {
  ButtonSound();
  if (!DoUiSettingPanel) return;
  const bool show = !DoUiSettingPanel->activeSelf();
  DoUiSettingPanel->SetActive(show);
  SetActive(DoUiSettingObj, show);
}

void GamePadUI::OnMesRest() {
  if (!ShowAni) return;
  ShowAni->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});
  ShowAni->SetActive(false);
}

void GamePadUI::showLog() {
  ui::OpenDebugConsole();
}

// ---- menu and leaving ----

void GamePadUI::ShowMovingWait() {
  DefineData::TipsMarkText = L("MovingWait");
  RunAnimation(static_cast<int>(enumAniIndex::TipLife));
}

Tips* GamePadUI::OpenTips(const std::string& where, const std::string& text) {
  plat::GameObject* go = plat::Templates::Instantiate(TipsPrefab, transform());
  if (!go) return nullptr;
  Tips* tips = go->GetComponent<Tips>();
  if (tips) tips->ShowTips(where, text);
  return tips;
}

void GamePadUI::ShowResignTips() {
  OpenTips("lose", L("niquedingrenshu"));
  Tips_UI = true;
  plat::Log("认输");
}

void GamePadUI::DownMenuBtn(plat::GameObject* go) {
  GamePad* pad = GamePad::Ins();
  if (!go || !pad || pad->GetGameover()) return;
  const std::string& name = go->name;
  if (name == "huiqi") {
    const int history = pad->HistoryCount();
    if (history < 3) return;
    if (!pad->IsAllowUndo()) {
      ShowMovingWait();
      return;
    }
    isClick = true;
    tempTime = 0;
    plat::EventTriggerListener::Get(go)->SetEnabled(false);
    if (auto* s = Sound()) s->PlayHuiqiSound();
    plat::Log("历史步数:" + std::to_string(history));
    if (DefineData::GetPropHuiqi <= 0) {
      if (auto* c = Channel()) {
        plat::Ref<GamePadUI> self(this);
        c->ShowRewardedVideoAd([self](bool done) {
          if (!done || !self) return;
          if (GamePad* p = GamePad::Ins()) p->UndoMove(true);
        });
      }
      return;
    }
    SetActive(HuiQiVideo, false);
    if (HuiQi_num) HuiQi_num->gameObject()->SetActive(true);
    pad->UndoMove(true);
    DefineData::GetPropHuiqi -= 1;
    UpdatePorpNum();
  } else if (name == "tips") {
    isClick = true;
    tempTime = 0;
    // Not only while the engine is busy: also while a move is shown or an undo is half done,
    // when a hint would play nothing and a prop would be spent for it.
    if (!pad->CanDoTips()) {
      ShowMovingWait();
      return;
    }
    ButtonSound();
    if (DefineData::GetPropTips <= 0) {
      if (auto* c = Channel()) {
        plat::Ref<GamePadUI> self(this);
        c->ShowRewardedVideoAd([self](bool done) {
          if (!done || !self) return;
          if (GamePad* p = GamePad::Ins()) p->DoTips();
          self->m_puzzleHintUsed = true;
        });
      }
      return;
    }
    SetActive(TipsQiVideo, false);
    if (TipsNum) TipsNum->gameObject()->SetActive(true);
    pad->DoTips();
    m_puzzleHintUsed = true;
    DefineData::GetPropTips -= 1;
    UpdatePorpNum();
  } else if (name == "restart") {
    ButtonSound();
    if (Mode() == kModeDouble || (!pad->m_bIsTiping() && !pad->m_bIsAIPlaying())) {
      OpenTips("Restart", L("RestartBattle"));
    } else {
      ShowMovingWait();
    }
  } else if (name == "setting") {
    ButtonSound();
    LoadPanel(gameObject(), "prefabs/Setting/Setting");
  } else if (name == "exit") {
    ButtonSound();
    if (RankedOrMatched()) {
      ShowResignTips();
    } else {
      BackBtnFun();
    }
  } else if (name == "renshu") {
    ButtonSound();
    ShowResignTips();
  }
}

bool GamePadUI::GameAtStake() const {
  GamePad* pad = GamePad::Ins();
  if (!pad || pad->GetGameover() || Mode() == kModeQiPu) return false;
  // The exit button of a ranked or matched game resigns it.
  if (RankedOrMatched()) return true;
  // Before the first move there is nothing to lose (the level menu still up counts as before:
  // the engine may hold the last game's moves until the new one is set up).
  if (AILevelPanel && AILevelPanel->activeInHierarchy()) return false;
  return pad->HistoryCount() > 1;
}

void GamePadUI::BackBtnFun() {
  ButtonSound();
  GamePad* pad = GamePad::Ins();
  if (pad && pad->GetGameover()) return;
  // A replay, or a game in which no move has been made, is left without a question.
  if (!GameAtStake()) {
    BackMenu();
    return;
  }
  OpenTips("quit", L("niquedingtuichuyouxima"));
}

bool GamePadUI::OnQuitRequest(plat::QuitReason reason) {
  GamePad* pad = GamePad::Ins();
  const bool inGame = pad && !pad->GetGameover();
  Tips* open = nullptr;
  for (int i = 0; i < transform()->childCount() && !open; ++i) {
    plat::GameObject* child = transform()->GetChild(i)->gameObject();
    if (child->activeSelf()) open = child->GetComponent<Tips>();
  }
  if (reason == plat::QuitReason::WindowClose) {
    if (!GameAtStake()) return false;  // nothing is lost
    if (!open) OpenTips("quitProgram", L("niquedingtuichuyouxima"));
    return true;
  }
  // The shop opened from the gold count goes first, as its close button would.
  plat::Transform* node = transform()->Find(GoldScripts::kShopNode);
  if (plat::Transform* shop = node ? node->Find(GoldScripts::kShopObject) : nullptr;
      shop && shop->gameObject()->activeSelf()) {
    ButtonSound();
    plat::Destroy(shop->gameObject());
    return true;
  }
  if (open) {
    open->BtnCloseFun();
  } else if (!inGame) {
    BackMenu();
  } else if (RankedOrMatched()) {
    ButtonSound();
    ShowResignTips();
  } else {
    BackBtnFun();
  }
  return true;
}

void GamePadUI::BackMenu() {
  auto load = [] { plat::SceneManager::LoadScene("Scenes/MenuScene"); };
  if (!ProGressImg) {
    load();
    return;
  }
  ProGressImg->gameObject()->SetActive(true);
  ProGressImg->raycastTarget = true;  // nothing more is tapped while the table fades out
  plat::DOFade(ProGressImg.get(), 1, 0.5f).OnComplete(load);
}

// ---- effects and results ----

void GamePadUI::RunAnimation(int AniIndex) {
  if (AniIndex < 1 || AniIndex > 9) return;
  const bool tw = LocalizationManager::Ins() && LocalizationManager::Ins()->GetIsTW();
  auto effect = [this](size_t index) -> plat::GameObject* {
    if (index >= _AnimtorPrefab.size()) return nullptr;
    return plat::Templates::Instantiate(_AnimtorPrefab[index], transform());
  };
  switch (static_cast<enumAniIndex>(AniIndex)) {
    case enumAniIndex::Kill:
      effect(tw ? 5 : 2);
      return;
    case enumAniIndex::RadyKill:
      effect(tw ? 4 : 1);
      return;
    case enumAniIndex::Eat:
      effect(0);
      return;
    case enumAniIndex::TipLife: {
      if (!isDestroyTips) return;
      isDestroyTips = false;
      plat::GameObject* tip = effect(3);
      if (tip && tip->childCount() > 0 && tip->child(0)->childCount() > 0) {
        if (auto* t = tip->child(0)->child(0)->GetComponent<plat::Text>())
          t->text = DefineData::TipsMarkText;
      }
      if (!tip) isDestroyTips = true;
      return;
    }
    default:
      break;
  }
  // Results: 1 win, 2 loss, 3 black has won, 4 red has won, 9 draw. A replay shows none.
  if (Mode() == kModeQiPu) return;
  if (Mode() == kModeCanJu && AniIndex == static_cast<int>(enumAniIndex::RedWin)) notePuzzleWon();
  ShownResult(AniIndex);
  if (GamePad* pad = GamePad::Ins()) pad->SetGameover(true);
}
