// GamePadUI: the game scene's interface controller. It lays the screen out for the mode, shows
// the title, the prop counts and the board skin, runs the bottom menu (undo, hint, restart,
// settings, exit, resign), the record replay and its move strip, plays the effect animations and
// tips, keeps the per-move clocks of ranked and matched games, takes the picture of the board the
// older result panel shows, and leads back to the menu.
//
// Index
//   GamePadUI      the interface (component singleton, GamePadUI::Ins())
//   game_pad_ui.cpp
//     Start-up     Start: layout per mode, titles, head panels, then StartInitPad
//     Screen       FitToScreen, FitMenuBar: the table fitted to the window's shape, at the start
//                  and whenever the window changes
//     Props        UpdatePorpNum, UpdateDownUI, SettingAdUI, UpdatePadImage
//     Menu         DownMenuBtn (dispatch on the button's name), BackBtnFun, BackMenu,
//                  OnQuitRequest (the back key and the close button), GameAtStake
//     Effects      RunAnimation (5 mate, 6 check, 7 capture, 8 tip; 1-4, 9 results)
//     Clocks       FixedUpdate: 60 s per move in ranked and matched games
//   game_pad_ui_capture.cpp
//     Results      ShownResult -> ShowMATCHReult / StartCaptureByRect -> ShowWinorLoss
//     Capture      the board picture: ScreenReader, ReadScreen, CaptureByRect
//   game_pad_ui_replay.cpp
//     Replay       buildMoveList (the move strip and the record's moves), onClickQiPuNextStep,
//                  onClickQiPuLastStep, onClickQiPuAuto, followCurrentMove (the strip marks
//                  the move last played and keeps it in view)
//   game_pad_ui_puzzle.cpp
//     Puzzles      the title's stars, the free step hint, the puzzle's own record
//                  (game_pad_ui_puzzle.h)
//   game_pad_ui_internal.h   small helpers the three files share
//
// The interface is laid out on a 720 x 1280 reference canvas (a 540 x 960 phone shows it at 3/4):
// the places UpdateDownUI moves the menu, the board and the title to are in those units. The
// canvas shows the whole of it at the largest scale the window allows; a window of another shape
// gives the canvas more room above and below or at the sides, never less.
//
// Tips, Animation and CamreaController, the interface's small companions, are in tips.h,
// animation.h and camrea_controller.h; the matchmaking panel of matched games in
// game_match_panel.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/media/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/system.h"
#include "platform/time/coroutine.h"

class Tips;

class GamePadUI : public plat::Singleton_<GamePadUI> {
 public:
  GamePadUI();

  // Reads screen pixels (lower-left origin, y up) for the board picture, when set. Unset, the
  // frame's draw list is drawn by the renderer in use (or a short-lived off-screen one) and the
  // rectangle is read back from that.
  static std::function<plat::Picture(plat::Rect)> ScreenReader;

  // ---- Lifecycle ----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;       // the undo debounce
  void FixedUpdate() override;  // the per-move clocks and the record auto-play

  // ---- Props and layout ----
  void UpdatePorpNum();
  void UpdateDownUI(int WhereLayer);
  void UpdatePadImage();
  void SettingAdUI();
  void ShowBanner();
  void StartInitPad();
  void SetTitleText(int Scene);  // 1: the chosen AI level, 3: the puzzle's number and stars
  void SetIpadMenuPos();
  // Fits the canvas to the screen (the whole table in view, the background to every edge) and
  // the menu bar to the canvas's width.
  void FitToScreen();
  // The bottom bar's ends for the mode: the whole width; right of the player's panel in ranked
  // and matched games; the left half at the top in a replay.
  void FitMenuBar();
  void ShowDownUI();
  void OnMesRest();
  void showLog();

  // ---- Menu and leaving ----
  void DownMenuBtn(plat::GameObject* go);
  void BackBtnFun();
  void BackMenu();
  // The "MovingWait" tip: the request cannot be served now.
  void ShowMovingWait();
  // The resign confirmation (ranked and matched games).
  void ShowResignTips();
  // A confirmation dialog from TipsPrefab under this interface, or null without the template.
  Tips* OpenTips(const std::string& where, const std::string& text);
  // The back key and the window's close button while this table is up (the quit guard): the
  // back key closes an open shop, cancels an open question, else asks what the exit button asks,
  // and after the game leads back to the menu; the close button asks before a game in progress is
  // lost. True when the request was taken over.
  bool OnQuitRequest(plat::QuitReason reason);
  // Leaving now would lose something: a move has been made in a game that goes on, or a ranked
  // or matched game (which the exit button resigns) is on. A replay loses nothing.
  bool GameAtStake() const;

  // ---- Effects and results ----
  void RunAnimation(int AniIndex);
  void ShownResult(int a);
  void ShowMATCHReult();
  void StartCaptureByRect();
  plat::Coroutine CaptureByRect(plat::GameObject* rectT);
  void ShowWinorLoss();
  // The free step hint of the puzzles, one step a press: the piece to move is marked, then its
  // point, then the move is played for the player. Refused (the "MovingWait" tip) while the
  // player may not move. Every step counts on the puzzle's record.
  void OnStepHint();
  // A puzzle's reply that escapes the mate: the arrow of move mv and the line `text` on the
  // board, until the next move, an undo, a restart or leaving.
  void ShowEscape(int mv, const std::string& text);
  void HideEscape();
  // Forgets the step hint and hides its marks: the position is no longer the one it was found
  // for (a move, an undo, a new game).
  void ClearStepHint();
  // The step the hint has reached in this position (0 none, 1 piece marked, 2 point marked).
  int StepHintStep() const { return m_stepHintStep; }
  // A tip toast has gone; another may show.
  void OnTipDestroyed() { isDestroyTips = true; }

  // ---- Record replay ----
  void onClickQiPuNextStep();
  void onClickQiPuLastStep();
  void onClickQiPuAuto();
  void updataQiPuStep();
  void updataQiPuStepGoing();

  // ---- Fields ----

  // Layout
  plat::Ref<plat::CanvasScaler> CanvasScaler;
  plat::Ref<plat::CanvasScaler> canvasScaler;
  plat::Ref<plat::GameObject> MenuPanelObj;  // bottom menu; children 0..4 are its buttons
  plat::Ref<plat::GameObject> DoUiSettingPanel;
  plat::Ref<plat::GameObject> DoUiSettingbg;
  plat::Ref<plat::GameObject> DoUiSettingObj;
  plat::Ref<plat::GameObject> HeadPanelObj;
  plat::Ref<plat::GameObject> HeadPanelPlayerObj1;  // the player
  plat::Ref<plat::GameObject> HeadPanelPlayerObj2;  // the opponent
  plat::Ref<plat::GameObject> Titles;               // title image
  plat::Ref<plat::Text> Titlesstr;                  // title text
  plat::Ref<plat::GameObject> TitleStars;  // a puzzle's stars beside the title ("Star1".."Star5")
  // The puzzles' free step hint: its button ("StepHint") and the marks of the piece to move and
  // of its point.
  plat::Ref<plat::GameObject> StepHintBtn;
  plat::Ref<plat::GameObject> StepHintFrom;
  plat::Ref<plat::GameObject> StepHintTo;
  // A puzzle's escaping reply: the arrow (a shaft and a head under EscapeArrow) and the line of
  // text ("EscapeLine", its text a child).
  plat::Ref<plat::GameObject> EscapeArrow;
  plat::Ref<plat::Image> EscapeShaft;
  plat::Ref<plat::Image> EscapeHead;
  plat::Ref<plat::GameObject> EscapeLine;
  plat::Ref<plat::GameObject> QipuTitle;       // title of a replayed record
  plat::Ref<plat::GameObject> PublicPanelObj;  // parent of matchmaking and result panels
  plat::Ref<plat::GameObject> ChessObj;
  plat::Ref<plat::Image> PadImageObj;  // the board image
  // The board skins, one per row of the boards table (profile/board_skins.h), then each
  // lettered in traditional characters (BoardSkins::Pictures).
  std::vector<std::string> PadSprites;
  plat::Ref<plat::Image> ProGressImg;  // full-screen fade image
  plat::Ref<plat::GameObject> ShowAni;
  std::string NewUIBtn;                   // template of the resign button
  std::vector<std::string> PublicSprite;  // [0]: the resign button's sprite
  plat::Ref<plat::GameObject> BackBtn;    // the back button ("BackBtn")
  plat::Ref<plat::GameObject> LogBtn;     // the debug-log button
  int iphoneDevice = 0;  // CommandMethod::GetIphoneDevice: 1 tall, 2 four-by-three, else 0

  // Props
  plat::Ref<plat::Text> HuiQi_num;
  plat::Ref<plat::Text> TipsNum;
  plat::Ref<plat::Text> GoldNum;
  plat::Ref<plat::GameObject> HuiQiVideo;
  plat::Ref<plat::GameObject> TipsQiVideo;
  int _huiqiNum = 0;
  int _tipNum = 0;

  // Level menu
  plat::Ref<plat::GameObject> AILevelPanel;

  // Record replay
  plat::Ref<plat::GameObject> QipuDownlistObj;
  plat::Ref<plat::GameObject> Down_item;
  plat::Ref<plat::GameObject> Down_Content;
  std::vector<plat::Ref<plat::GameObject>> Down_ItemPrefabList;
  bool m_isQiPuAuto = false;
  bool m_bIsQiPuStepGoing = false;
  int m_nQiPuStageStep = 0;
  float speed = 0;

  // Clocks
  float Downtime = 60;
  float Player1CoungDowntime = 60;
  float Player2CoungDowntime = 60;
  float Rankingspeed = 0;

  // Effects and dialogs (template paths)
  std::vector<std::string> _AnimtorPrefab;  // 0 capture, 1 check, 2 mate, 3 tip, 4/5 TW check/mate
  std::string TipsPrefab;
  std::string WinOrLossPanelPrefab;
  bool Tips_UI = false;  // the resign confirmation is open; board input is blocked
  bool isDestroyTips = true;
  int IsWinLoss = 0;

  // Undo debounce
  bool isClick = false;
  float tempTime = 0;

 private:
  void findSceneObjects();
  // The stars of the puzzle LEVELNUM beside the title in the puzzle mode; hidden otherwise.
  void showTitleStars();
  // A puzzle won: remembered on its record when no hint of either kind was taken in the game.
  void notePuzzleWon();
  // Forgets the step hint and hides its marks once the game has ended.
  void updateStepHint();
  // The step hint's move is back from the worker: the first step is taken.
  void stepHintFound(int mv);
  // The next of the three steps for m_stepHintMove.
  void takeStepHint();
  void buildMoveList();
  static plat::Picture ReadScreen(plat::Rect bottomLeftRect);
  plat::GameObject* menuChild(int i) const;
  void setPropVisible(plat::Text* count, plat::GameObject* video, int n);
  void showAutoLabel();  // "暂停" while auto-play runs, "自动" otherwise
  // Marks the strip's entry of the move last played (none before the first) and scrolls the
  // strip so that it stands in the middle where the strip allows.
  void followCurrentMove();

  plat::Ref<plat::GameObject> m_resultPanel;  // the older result panel, between steps 3 and 4
  bool m_puzzleHintUsed = false;              // this puzzle game has taken a hint of either kind
  int m_stepHintStep = 0;                     // steps taken in the position on the board
  int m_stepHintMove = 0;                     // the move the step hint teaches
  int m_screenListener = 0;                   // FitToScreen on OnScreenRatioChangeEvet
};
