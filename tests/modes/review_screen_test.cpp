// The review scene on a virtual clock: opened on a game with a chariot given away, scored on the
// worker position by position while the frames go on, the marked move's two arrows, stepping,
// cancel and continue, the way back; opened without a game, the kept games newest first.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/game_archive.h"
#include "engine/notation.h"
#include "modes/review_screen.h"
#include "platform/base/log.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "tests/modes/record_games.h"
#include "ui/review_hook.h"

namespace review_screen_test {
namespace {

using plat::GameObject;
using review::ReviewScreen;
using xq::notation::MoveToText;

// Red leaves the chariot on a7 to the horse in move 3; Black takes it in move 4.
constexpr const char* kFen = "2bakab1r/9/2n6/4p4/9/9/4P4/9/9/R1BAKAB2 w";
constexpr const char* kMoves = "e4e5 i10h10 a1a7 c8a7 e1e2";
constexpr const char* kBackScene = "Scenes/ReviewTestBack";

class ReviewScreenTest : public testing::Test {
 public:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("review_screen_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::SetDataFolder(folder_.string());
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    plat::ClearQuitRequest();
    xq::Chalgorithm::SetRandomSeed(7);
    DefineData::ResetHandOver();  // a test may set the table's hand-over values
    // These cases are about the screen: one look keeps them quick under the sanitizers (the
    // second look is tested with the runner).
    review::SetSecondLookDepth(0);
    review::RegisterReviewScene();
    if (!plat::SceneManager::IsRegistered(kBackScene))
      plat::SceneManager::Register(kBackScene, [](plat::Scene&) { GameObject::Create("Back"); });
  }
  void TearDown() override {
    review::SetSecondLookDepth(review::kSecondLookDepth);
    plat::PlayerPrefs::Close();
    plat::ClearQuitRequest();
    plat::SetDataFolder("");
    std::filesystem::remove_all(folder_);
  }

  void Open(ui::ReviewRequest request) {
    request.backScene = kBackScene;
    ui::OpenReview(std::move(request));
    app.Frame();
    screen = ReviewScreen::Ins();
    ASSERT_NE(screen, nullptr);
  }
  // Frames until the review has scored every position (each worker's post lands in the frame
  // after the one that started it).
  void RunToEnd() {
    for (int i = 0; i < 200 && !screen->Runner().Finished(); ++i) app.Frame();
    ASSERT_TRUE(screen->Runner().Finished());
  }

  GameObject* At(const std::string& path) {
    GameObject* canvas = GameObject::Find("Canvas");
    plat::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  bool Shown(const std::string& path) {
    GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    GameObject* go = At(path);
    auto* t = go ? go->GetComponent<plat::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  void Press(plat::Vec2 at, plat::InputEvent::Type type) {
    plat::InputEvent e;
    e.type = type;
    e.position = at;
    app.PushEvent(e);
    app.Frame();
  }
  void Tap(const std::string& path) {
    GameObject* go = At(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    const plat::Vec2 at = go->transform()->ScreenRect().Center();
    Press(at, plat::InputEvent::Type::PointerDown);
    Press(at, plat::InputEvent::Type::PointerUp);
  }
  // Draws the frame; writes it to $XQ_REVIEW_SHOTS/<name>.png when that is set.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("XQ_REVIEW_SHOTS");
    if (!dir) return;
    static plat::HeadlessRenderer renderer;
    renderer.Render(app.drawList());
    renderer.SaveScreenshot(std::string(dir) + "/" + name + ".png");
  }
  void Type(const std::string& text) {
    plat::InputEvent e;
    e.type = plat::InputEvent::Type::TextInput;
    e.text = text;
    app.PushEvent(e);
    app.Frame();
  }
  // The row of the list showing `text`; empty when none does.
  std::string RowOf(const std::string& text) {
    for (int i = 0; i < ReviewScreen::kGameRows; ++i) {
      const std::string row = "GameList/Row_" + std::to_string(i);
      if (Shown(row) && TextOf(row) == text) return row;
    }
    return "";
  }
  // Stops the scoring (each position costs a search) where a test only walks the game.
  void ToggleOff() {
    if (screen->Runner().Running()) screen->ToggleAnalysis();
  }
  void Key(plat::Key key) {
    plat::InputEvent e;
    e.type = plat::InputEvent::Type::KeyDown;
    e.key = key;
    app.PushEvent(e);
    app.Frame();
  }

  plat::Application app;
  ReviewScreen* screen = nullptr;

 private:
  std::filesystem::path folder_;
};

TEST_F(ReviewScreenTest, ScoresAsFramesGoOnAndShowsTheBlunder) {
  Open({kFen, kMoves, "测试"});
  EXPECT_EQ(TextOf("Title"), "复盘 · 测试");
  // Move by move: one position a frame, the progress bar following, the frame never held up.
  EXPECT_TRUE(screen->Runner().Running());
  const int first = screen->Runner().ScoredCount();
  EXPECT_LE(first, 1);
  app.Frame();
  EXPECT_EQ(screen->Runner().ScoredCount(), first + 1);
  EXPECT_EQ(TextOf("Progress/Text"), "分析中 " + std::to_string(first + 1) + "/6");
  RunToEnd();
  EXPECT_EQ(TextOf("Progress/Text"), "分析完成");
  EXPECT_FALSE(Shown("AnalyseBtn"));
  EXPECT_TRUE(Shown("Curve/Segment_0"));
  EXPECT_TRUE(Shown("Curve/Segment_4"));

  // Stepping to the position after the chariot was given away: both arrows, the verdict.
  for (int i = 0; i < 3; ++i) Tap("NextBtn");
  EXPECT_EQ(screen->Ply(), 3);
  EXPECT_TRUE(Shown("Board/BetterArrow"));
  EXPECT_TRUE(Shown("Board/ReplyArrow"));
  EXPECT_EQ(MoveToText(screen->ShownReply()), "c8a7");
  EXPECT_NE(screen->ShownBetterMove(), 0);
  EXPECT_NE(MoveToText(screen->ShownBetterMove()), "a1a7");
  EXPECT_NE(screen->VerdictText().find("第3步 红 车九进六  败着，应走 "), std::string::npos)
      << screen->VerdictText();
  EXPECT_NE(screen->VerdictText().find("，对方 马3进1"), std::string::npos)
      << screen->VerdictText();
  // The list marks the move and shows it in gold; the curve has a dot for it.
  EXPECT_EQ(TextOf("MoveList/Content/Move_3"), "3. 红 车九进六  败着");
  EXPECT_TRUE(Shown("Curve/Mark_2"));
  Shot("review_blunder");
  // The next position: the reply was the engine's, nothing to show.
  Tap("NextBtn");
  EXPECT_FALSE(Shown("Board/BetterArrow"));
  EXPECT_FALSE(Shown("Board/ReplyArrow"));
  // Back with the arrow key, then a tap on the list's first row.
  Key(plat::Key::Left);
  EXPECT_EQ(screen->Ply(), 3);
  Tap("MoveList/Content/Move_1");
  EXPECT_EQ(screen->Ply(), 1);
  // Past either end nothing moves.
  Tap("PrevBtn");
  Tap("PrevBtn");
  EXPECT_EQ(screen->Ply(), 0);
  EXPECT_FALSE(Shown("Board/LastFrom"));
  // The start position's fifteen pieces.
  int pieces = 0;
  for (int i = 0; i < 32; ++i) pieces += Shown("Board/Piece_" + std::to_string(i));
  EXPECT_EQ(pieces, 15);
}

TEST_F(ReviewScreenTest, CancelHalfwayContinueAndLeave) {
  Open({kFen, kMoves, ""});
  app.Frame();
  Tap("AnalyseBtn");  // 取消
  EXPECT_FALSE(screen->Runner().Running());
  const int scored = screen->Runner().ScoredCount();
  EXPECT_LT(scored, 6);
  EXPECT_EQ(TextOf("AnalyseBtn/Text"), "继续");
  EXPECT_EQ(TextOf("Progress/Text"), "已暂停 " + std::to_string(scored) + "/6");
  for (int i = 0; i < 5; ++i) app.Frame();
  EXPECT_EQ(screen->Runner().ScoredCount(), scored) << "nothing scored while cancelled";
  Tap("AnalyseBtn");  // 继续
  EXPECT_TRUE(screen->Runner().Running());
  // An export halfway (it plays the moves on an engine object of its own) holds the search
  // while it writes, and the review goes on; the file has no values yet.
  const std::string pgn = screen->Export();
  EXPECT_TRUE(screen->Runner().Running());
  std::ifstream in(pgn);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("1. e3e4 "), std::string::npos) << text;
  EXPECT_EQ(text.find('{'), std::string::npos) << text;
  RunToEnd();
  EXPECT_EQ(screen->Runner().Verdict(2).mark, review::MoveMark::Blunder);
  // The back key leaves for the scene the review was opened from, halfway or not.
  Key(plat::Key::Escape);
  app.Frame();
  EXPECT_EQ(plat::SceneManager::GetActiveScene().name(), kBackScene);
  EXPECT_EQ(ReviewScreen::Ins(), nullptr);
}

TEST_F(ReviewScreenTest, KeptGamesNewestFirstAndOpened) {
  auto& archive = data::GameArchive::OfDataFolder();
  for (int i = 0; i < 12; ++i) {
    data::ArchivedGame g;
    g.playedAt = "2027-01-01 10:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00";
    g.mode = i == 11 ? 5 : 1;
    g.result = 3;
    g.startFen = kFen;
    g.moves = i == 11 ? kMoves : "e4e5";
    data::NamePlayers(g, g.mode, 0);
    ASSERT_TRUE(archive.Add(g));
  }
  Open({});
  ASSERT_TRUE(Shown("GameList"));
  EXPECT_FALSE(Shown("GameList/Empty"));
  Shot("review_list");
  EXPECT_EQ(TextOf("GameList/Row_0"), "2027-01-01 10:11  排位赛  玩家 对 对手  黑胜  5步");
  EXPECT_EQ(TextOf("GameList/Row_1").substr(0, 16), "2027-01-01 10:10");
  Tap("GameList/PageDown");
  EXPECT_EQ(screen->ListPage(), 1);
  EXPECT_TRUE(Shown("GameList/Row_1"));
  EXPECT_FALSE(Shown("GameList/Row_2")) << "twelve games: two on the second page";
  Tap("GameList/PageUp");
  Tap("GameList/Row_0");
  EXPECT_FALSE(Shown("GameList"));
  EXPECT_EQ(screen->Runner().Game().Plies(), 5);
  EXPECT_EQ(TextOf("Title"), "复盘 · 2027-01-01 10:11 排位赛");
  RunToEnd();
  // The list again from the screen's own button, and closed with the back key.
  Tap("ListBtn");
  EXPECT_TRUE(Shown("GameList"));
  Key(plat::Key::Escape);
  EXPECT_FALSE(Shown("GameList"));
  EXPECT_NE(ReviewScreen::Ins(), nullptr);
}

TEST_F(ReviewScreenTest, FromARecordAndFromTheTablesGame) {
  // A record of the browser, as the list holds it; one whose steps are cut short opens nothing.
  TagQiPuInfo record;
  record.m_nStageIndex = 1;
  record.m_strStageName = "“出”字 第一局";
  record.m_strChessPoint = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
  record.m_strChessStep = "b2e2h7";
  EXPECT_FALSE(review::OpenRecordReview(record, kBackScene));
  record.m_strChessStep = "b2e2h7e7b0c2b9a7";
  ASSERT_TRUE(review::OpenRecordReview(record, kBackScene));
  app.Frame();
  screen = ReviewScreen::Ins();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(TextOf("Title"), "复盘 · “出”字 第一局");
  EXPECT_EQ(screen->Runner().Game().MovesText(), "b3e3 h8e8 b1c3 b10a8");
  // Left halfway: the scene goes and its worker with it, before the table's engine is used.
  Tap("BackBtn");
  app.Frame();
  ASSERT_EQ(ReviewScreen::Ins(), nullptr);

  // The game on the engine, as the table leaves it at its result panel.
  auto& dll = xq::DllInterfaceManager::Instance();
  dll.InitShareArithmetic();
  dll.Startup();
  for (const char* mv : {"h3e3", "h10g8", "h1g3"})
    ASSERT_TRUE(dll.MakeMove(xq::notation::TextToMove(mv)));
  data::FinishedGame finished = game_end::GameFromEngine(dll.Engine());
  finished.playerSide = 1;  // the player had Black
  ui::OpenReview(ui::ReviewOf(finished, "人机对战"));
  app.Frame();
  screen = ReviewScreen::Ins();
  ASSERT_NE(screen, nullptr);
  // The board is turned as the table showed it: Red's general stands at the top.
  int redKings = 0;
  for (const auto& piece : screen->pieces) {
    if (!piece || !piece->gameObject()->activeSelf() || piece->sprite != "Chess/RedItem_Shuai")
      continue;
    ++redKings;
    EXPECT_GT(piece->transform()->anchoredPosition().y, 200);
  }
  EXPECT_EQ(redKings, 1);
  EXPECT_EQ(screen->Runner().Game().MovesText(), "h3e3 h10g8 h1g3");
  EXPECT_EQ(TextOf("Title"), "复盘 · 人机对战");
  // Its way back is the menu's.
  EXPECT_EQ(screen->backScene, "Scenes/MenuScene");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 93-move game walked as a player would: the list scrolls by wheel and by drag (neither moves
// the board), a tap on a move or on the curve goes there, and the list brings the move shown
// into view.
TEST_F(ReviewScreenTest, TheMoveListScrollsAndTheCurveAndTheMovesAreTapped) {
  // The record table's first game of 93 moves, of any category.
  const review::ReviewGame game = record_games::FirstGameOf(93, record_games::kAnyCategory);
  ASSERT_EQ(game.Plies(), 93);
  Open({game.Fen(), game.MovesText(), "长局"});
  ToggleOff();
  const std::string list = "MoveList/Content/";
  EXPECT_TRUE(Shown(list + "Move_1"));
  EXPECT_TRUE(Shown(list + "Move_8"));
  EXPECT_FALSE(Shown(list + "Move_10"));
  const plat::Vec2 middle = At("MoveList")->transform()->ScreenRect().Center();

  // Three wheel steps toward the player: three rows further down.
  plat::InputEvent wheel;
  wheel.type = plat::InputEvent::Type::Scroll;
  wheel.position = middle;
  wheel.wheel = {0, -3};
  app.PushEvent(wheel);
  app.Frame();
  app.Frame();
  EXPECT_EQ(screen->FirstListRow(), 3);
  EXPECT_TRUE(Shown(list + "Move_10"));
  EXPECT_FALSE(Shown(list + "Move_1"));
  EXPECT_EQ(screen->Ply(), 0) << "scrolling is not stepping";

  // A drag upwards by a hundred pixels, let go: the list glides on and stops further down.
  Press(middle, plat::InputEvent::Type::PointerDown);
  for (int i = 1; i <= 10; ++i)
    Press({middle.x, middle.y - 10.0f * static_cast<float>(i)},
          plat::InputEvent::Type::PointerMove);
  Press({middle.x, middle.y - 100}, plat::InputEvent::Type::PointerUp);
  for (int i = 0; i < 120; ++i) app.Frame();
  const int first = screen->FirstListRow();
  EXPECT_GT(first, 3 + 2);
  EXPECT_EQ(screen->Ply(), 0) << "a drag is not a tap";
  const std::string row = list + "Move_" + std::to_string(first + 2);
  ASSERT_TRUE(Shown(row));
  Tap(row);
  EXPECT_EQ(screen->Ply(), first + 2);

  // The curve: its middle is move 47 (of 93), its right end the last; the list follows.
  const plat::Rect curve = At("Curve")->transform()->ScreenRect();
  const auto tapCurve = [&](float fraction) {
    const plat::Vec2 at{curve.x + curve.w * fraction, curve.y + curve.h / 2};
    Press(at, plat::InputEvent::Type::PointerDown);
    Press(at, plat::InputEvent::Type::PointerUp);
  };
  tapCurve(0.5f);
  EXPECT_EQ(screen->Ply(), 47);
  EXPECT_TRUE(Shown(list + "Move_47"));
  tapCurve(0.999f);
  EXPECT_EQ(screen->Ply(), 93);
  EXPECT_TRUE(Shown(list + "Move_93"));
  EXPECT_EQ(screen->FirstListRow(), 93 - 7);
  Shot("review_long_end");
  // Back one step at a time from the top of the view: the list keeps the move in view.
  tapCurve(0.001f);
  EXPECT_EQ(screen->Ply(), 0);
  EXPECT_EQ(screen->FirstListRow(), 0);
  for (int i = 0; i < 12; ++i) Tap("NextBtn");
  EXPECT_EQ(screen->Ply(), 12);
  EXPECT_TRUE(Shown(list + "Move_12"));
  EXPECT_EQ(screen->FirstListRow(), 12 - 7);
  // Dragged along the curve, the board follows the pointer.
  const float y = curve.y + curve.h / 2;
  Press({curve.x + curve.w * 0.2f, y}, plat::InputEvent::Type::PointerDown);
  for (int i = 1; i <= 20; ++i)
    Press({curve.x + curve.w * (0.2f + 0.03f * static_cast<float>(i)), y},
          plat::InputEvent::Type::PointerMove);
  EXPECT_EQ(screen->Ply(), screen->PlyAtCurve(0.8f));
  Press({curve.x + curve.w * 0.8f, y}, plat::InputEvent::Type::PointerUp);
  EXPECT_TRUE(Shown(list + "Move_" + std::to_string(screen->Ply())));
}

// The title names the game the table handed over by its mode and opponent (the made-up name
// in a ranked or matched game, the computer and its level), never the AI level
// alone; and the exported file says who played, the event, the date and the result.
TEST_F(ReviewScreenTest, ATableGameIsTitledAndTaggedByItsModeAndOpponent) {
  const struct {
    int mode, playerSide, result;
    std::string opponent, title, event, red, black, pgnResult;
  } cases[] = {
      {5, 0, 3, "玩家[4321]", "复盘 · 排位赛 · 玩家[4321]", "排位赛", "玩家", "玩家[4321]", "0-1"},
      {6, 1, 3, "玩家[4321]", "复盘 · 匹配对局 · 玩家[4321]", "匹配对局", "玩家[4321]", "玩家",
       "0-1"},
      {1, 0, 1, "电脑（初级）", "复盘 · 人机对战 · 电脑（初级）", "人机对战", "玩家",
       "电脑（初级）", "1-0"},
      {3, 0, 1, "", "复盘 · 残局闯关", "残局闯关", "玩家", "残局", "1-0"},
      {2, -1, 2, "", "复盘 · 双人对战", "双人对战", "红方玩家", "黑方玩家", "1/2-1/2"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The finished game as a result panel hands it over, named as the table names its players.
    DefineData::FIGHTINGSCENENUM = c.mode;
    data::FinishedGame kept;
    kept.playedAt = "2027-01-03 20:15:00";
    kept.mode = c.mode;
    kept.result = c.result;
    kept.startFen = kFen;
    kept.moves = kMoves;
    data::NamePlayers(kept, c.mode, c.playerSide);
    if (c.playerSide >= 0 && c.mode != 3) (c.playerSide == 0 ? kept.black : kept.red) = c.opponent;
    ui::ReviewRequest request = ui::ReviewOf(kept, "初级");
    Open(request);
    EXPECT_EQ(TextOf("Title"), c.title);
    const std::string pgn = ReadAll(screen->Export("t" + std::to_string(n++)));
    const std::string tags[] = {"[Event \"" + c.event + "\"]", "[Date \"2027.01.03\"]",
                                "[Red \"" + c.red + "\"]", "[Black \"" + c.black + "\"]",
                                "[Result \"" + c.pgnResult + "\"]"};
    for (const std::string& tag : tags)
      EXPECT_NE(pgn.find(tag + "\n"), std::string::npos) << tag << "\n" << pgn;
  }
  // A record of the browser (in the menu, at home) is not a kept game, even of the same moves:
  // it keeps the name it was given.
  DefineData::FIGHTINGSCENENUM = 999;
  Open({kFen, kMoves, "“出”字 第一局"});
  EXPECT_EQ(TextOf("Title"), "复盘 · “出”字 第一局");
}

// A title longer than its place is set smaller, and past the smallest size cut with "…": it
// never wraps under the board.
TEST_F(ReviewScreenTest, LongTitlesFitOnOneLine) {
  Open({kFen, kMoves, "短"});
  auto* title = At("Title")->GetComponent<plat::Text>();
  EXPECT_EQ(title->text, "复盘 · 短");
  const int full = title->fontSize;
  EXPECT_LE(title->PreferredSize().x, title->transform()->sizeDelta().x);
  screen->FitTitle("适中长度的棋谱名字一二三");
  EXPECT_LT(title->fontSize, full);
  EXPECT_EQ(title->text, "复盘 · 适中长度的棋谱名字一二三");
  EXPECT_LE(title->PreferredSize().x, title->transform()->sizeDelta().x);
  const std::string name = "第十届全国象棋个人锦标赛男子组决赛第三轮红方先胜黑方精彩对局";
  screen->FitTitle(name);
  EXPECT_LE(title->PreferredSize().x, title->transform()->sizeDelta().x);
  ASSERT_GE(title->text.size(), 3u);
  EXPECT_EQ(title->text.substr(title->text.size() - 3), "…");
  EXPECT_EQ(name.rfind(title->text.substr(std::string("复盘 · ").size(),
                                          title->text.size() - 3 - std::string("复盘 · ").size()),
                       0),
            0u)
      << title->text;
  app.Frame();
  Shot("review_long_title");
}

TEST_F(ReviewScreenTest, ExportUnderATypedNameThenImportAndABrokenFile) {
  Open({kFen, kMoves, "测试"});
  RunToEnd();
  Tap("ExportBtn");
  ASSERT_TRUE(Shown("ExportDialog"));
  Type("我的对局");  // the field has the focus as the dialog opens
  Tap("ExportDialog/OkBtn");
  EXPECT_FALSE(Shown("ExportDialog"));
  const std::string folder = ReviewScreen::ExportFolder();
  const std::string text = ReadAll(folder + "/我的对局.pgn");
  EXPECT_NE(text.find("[FEN \"2bakab1r/9/2n6/4p4/9/9/4P4/9/9/R1BAKAB2 w - - 0 1\"]"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("2. a0a6 {"), std::string::npos) << text;
  EXPECT_NE(text.find(" 败着}"), std::string::npos) << "the review's values and marks\n" << text;
  EXPECT_EQ(TextOf("Progress/Text"), "已导出 exports/我的对局.pgn，已复制到剪贴板");
  EXPECT_EQ(plat::GetClipboardText(), text);
  const std::string stamped = screen->Export();  // a second export beside the first
  ASSERT_FALSE(stamped.empty());

  // A broken file among them, written last (its time set ahead: the exports' own may tie).
  {
    std::ofstream broken(folder + "/0-broken.txt");
    broken << "h2e2 h9g7\nh0g2 x9y9\n";
  }
  std::filesystem::last_write_time(
      folder + "/0-broken.txt",
      std::filesystem::file_time_type::clock::now() + std::chrono::minutes(1));
  Tap("ListBtn");
  Tap("GameList/FilesBtn");
  EXPECT_EQ(TextOf("GameList/Caption"), "导入文件");
  // Two exports of three files and the broken one, newest first (not by name).
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(Shown("GameList/Row_" + std::to_string(i))) << i;
  EXPECT_FALSE(Shown("GameList/Row_7"));
  EXPECT_EQ(TextOf("GameList/Row_0"), "0-broken.txt");
  Tap("GameList/Row_0");
  EXPECT_TRUE(Shown("GameList/Empty"));
  EXPECT_EQ(TextOf("GameList/Empty"), "0-broken.txt\n第2行 第4步 x9y9 看不懂");
  // Each format of the named export opens as the same game.
  Tap("GameList/CloseBtn");
  for (const std::string name : {"我的对局.pgn", "我的对局.wxf.txt", "我的对局.iccs.txt"}) {
    Tap("ListBtn");
    Tap("GameList/FilesBtn");
    const std::string row = RowOf(name);
    ASSERT_FALSE(row.empty()) << name;
    Tap(row);
    EXPECT_FALSE(Shown("GameList")) << name;
    EXPECT_EQ(TextOf("Title"), "复盘 · " + name);
    EXPECT_EQ(screen->Runner().Game().MovesText(), kMoves) << name;
    EXPECT_EQ(screen->Runner().Game().Fen(), kFen) << name;
  }
}

// The folder is read once each time the list is shown: its pages turn over that reading, so a
// file written meanwhile shifts no row between two pages, and shows the next time.
TEST_F(ReviewScreenTest, TheFileListReadsTheFolderOncePerShowing) {
  Open({kFen, kMoves, "测试"});
  const std::string folder = ReviewScreen::ExportFolder();
  std::filesystem::create_directories(folder);
  const auto now = std::filesystem::file_time_type::clock::now();
  for (int i = 0; i < 12; ++i) {
    const std::string path = folder + "/f" + std::to_string(i) + ".iccs.txt";
    std::ofstream(path) << "h2e2\n";
    std::filesystem::last_write_time(path, now - std::chrono::minutes(60 - i));
  }
  Tap("ListBtn");
  Tap("GameList/FilesBtn");
  EXPECT_EQ(TextOf("GameList/Row_0"), "f11.iccs.txt");
  std::ofstream(folder + "/later.iccs.txt") << "h2e2\n";
  Tap("GameList/PageDown");
  EXPECT_EQ(screen->ListPage(), 1);
  EXPECT_EQ(TextOf("GameList/Row_0"), "f1.iccs.txt");
  EXPECT_EQ(TextOf("GameList/Row_1"), "f0.iccs.txt");
  EXPECT_FALSE(Shown("GameList/Row_2"));
  Tap("GameList/PageUp");
  EXPECT_EQ(TextOf("GameList/Row_0"), "f11.iccs.txt");
  Tap("GameList/CloseBtn");
  Tap("ListBtn");
  Tap("GameList/FilesBtn");
  EXPECT_EQ(TextOf("GameList/Row_0"), "later.iccs.txt");
  Tap("GameList/PageDown");
  EXPECT_TRUE(Shown("GameList/Row_2")) << "thirteen files now";
}

TEST_F(ReviewScreenTest, AnUnusableNameIsRefusedWithATipAndNothingIsOverwritten) {
  Open({kFen, kMoves, "测试"});
  ASSERT_FALSE(screen->Export("已有").empty());
  const std::string before = ReadAll(ReviewScreen::ExportFolder() + "/已有.pgn");
  const std::string folderTip = "文件名不能含有 / \\ .. 或控制字符";
  const struct {
    std::string typed, tip;
  } cases[] = {
      {"", "请输入文件名"},    {"   ", "请输入文件名"},
      {"../prefs", folderTip}, {"a/b", folderTip},
      {"a\\b", folderTip},     {"..", folderTip},
      {"x\x01y", folderTip},   {"已有", "exports 里已有 已有.pgn"},
  };
  for (const auto& c : cases) {
    Tap("ExportBtn");
    Type(c.typed);
    Tap("ExportDialog/OkBtn");
    EXPECT_TRUE(Shown("ExportDialog")) << c.typed;
    EXPECT_EQ(TextOf("ExportDialog/Tip"), c.tip) << c.typed;
    Tap("ExportDialog/CancelBtn");
    EXPECT_FALSE(Shown("ExportDialog"));
  }
  EXPECT_EQ(ReadAll(ReviewScreen::ExportFolder() + "/已有.pgn"), before);
  EXPECT_FALSE(std::filesystem::exists(ReviewScreen::ExportFolder() + "/../prefs.pgn"));
  // A name already used by one of the three files counts too.
  std::ofstream(ReviewScreen::ExportFolder() + "/另一.iccs.txt") << "x";
  std::string why;
  EXPECT_EQ(screen->Export("另一", &why), "");
  EXPECT_EQ(why, "exports 里已有 另一.iccs.txt");
  EXPECT_FALSE(std::filesystem::exists(ReviewScreen::ExportFolder() + "/另一.pgn"));
  // The back key closes the dialog, not the review.
  Tap("ExportBtn");
  Key(plat::Key::Escape);
  EXPECT_FALSE(Shown("ExportDialog"));
  EXPECT_NE(ReviewScreen::Ins(), nullptr);
}

// Names that some system refuses, changes or takes for a device, and bytes that are no text.
TEST_F(ReviewScreenTest, NamesOtherSystemsRefuseAreRefused) {
  Open({kFen, kMoves, "测试"});
  const std::string device = "文件名不能是 CON、NUL 等设备名";
  const std::string trailing = "文件名不能以点或空格结尾";
  const std::string bytes = "文件名含有无法识别的字符";
  const struct {
    std::string name, tip;
  } cases[] = {
      {"CON", device},
      {"con", device},
      {"Nul.pgn", device},
      {"aux.tar.gz", device},
      {"PRN", device},
      {"COM1", device},
      {"com9.txt", device},
      {"LPT1", device},
      {"lpt9", device},
      {"CON .txt", device},
      {"CONSOLE", ""},
      {"COM0", ""},
      {"COM10", ""},
      {"LPT", ""},
      {"我的CON", ""},
      {".", trailing},
      {"棋谱.", trailing},
      {"棋谱 ", trailing},
      {"a. ", trailing},
      {"..", "文件名不能含有 / \\ .. 或控制字符"},
      {"\xff", bytes},
      {"ab\xc3", bytes},
      {"\xc0\xafx", bytes},
      {"\xed\xa0\x80", bytes},
      {"\xf4\x90\x80\x80", bytes},
      {"\x80"
       "abc",
       bytes},
      {"中国象棋 第1局", ""},
      {"😀", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReviewScreen::NameProblem(c.name), c.tip) << c.name;
    std::string why;
    const std::string path = screen->Export(c.name, &why);
    EXPECT_EQ(path.empty(), !c.tip.empty()) << c.name;
    if (!c.tip.empty()) {
      EXPECT_EQ(why, c.tip) << c.name;
    }
  }
  // Through the dialog as typed.
  Tap("ExportBtn");
  Type("Con.pgn");
  Tap("ExportDialog/OkBtn");
  EXPECT_TRUE(Shown("ExportDialog"));
  EXPECT_EQ(TextOf("ExportDialog/Tip"), device);
}

// Every file in the exports folder, hidden ones included.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A write that fails (the disk full: here the process may write no file past a size) leaves no
// short or empty file: the three files arrive together or none does, the name stays free and
// the clipboard keeps what it had.
TEST_F(ReviewScreenTest, AFailedExportLeavesNothingBehind) {
  Open({kFen, kMoves, "测试"});
  RunToEnd();
  ASSERT_FALSE(screen->Export("先有").empty());
  const std::string folder = ReviewScreen::ExportFolder();
  const auto before = FilesIn(folder);
  ASSERT_EQ(before.size(), 3u);
  size_t smallest = SIZE_MAX, largest = 0;
  for (const std::string& name : before) {
    smallest = std::min<size_t>(smallest, std::filesystem::file_size(folder + "/" + name));
    largest = std::max<size_t>(largest, std::filesystem::file_size(folder + "/" + name));
  }
  ASSERT_LT(smallest, largest);
  plat::SetClipboardText("别的");
  // Nothing can be written; then the first files fit and a later one does not.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{(smallest + largest) / 2}}) {
    SCOPED_TRACE(limit);
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit cut = old;
    cut.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &cut);
    std::string why;
    const std::string path = screen->Export("满了", &why);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(path, "");
    EXPECT_EQ(why, "导出失败");
    EXPECT_EQ(TextOf("Progress/Text"), "导出失败");
    EXPECT_EQ(FilesIn(folder), before);
    EXPECT_EQ(plat::GetClipboardText(), "别的");
  }
  // The name is free: the same export goes through once the disk has room.
  std::string why;
  EXPECT_FALSE(screen->Export("满了", &why).empty()) << why;
  EXPECT_EQ(FilesIn(folder).size(), 6u);
  // A file an export was writing when the program was killed is never offered by the list.
  std::ofstream(folder + "/.半截.pgn.part") << "[Event";
  Tap("ListBtn");
  Tap("GameList/FilesBtn");
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Shown("GameList/Row_" + std::to_string(i))) << i;
  EXPECT_FALSE(Shown("GameList/Row_6"));
}

TEST_F(ReviewScreenTest, TheClipboardOpensTheExportedGameAndRefusesBrokenText) {
  Open({kFen, kMoves, "测试"});
  ASSERT_FALSE(screen->Export("剪").empty());
  const std::string copied = plat::GetClipboardText();
  Open({"", "", ""});  // the list of kept games, no game on screen
  ASSERT_TRUE(Shown("GameList"));
  Tap("GameList/PasteBtn");
  EXPECT_FALSE(Shown("GameList"));
  EXPECT_EQ(TextOf("Title"), "复盘 · 剪贴板");
  EXPECT_EQ(screen->Runner().Game().MovesText(), kMoves);
  EXPECT_EQ(screen->Runner().Game().Fen(), kFen);
  EXPECT_EQ(plat::GetClipboardText(), copied);

  const struct {
    std::string clipboard, shown;
  } cases[] = {
      {"", "剪贴板\n剪贴板里没有文字"},
      {"h2e2 h9g7\nh0g2 x9y9\n", "剪贴板\n第2行 第4步 x9y9 看不懂"},
      {"炮二平五 马8进7 炮二平五", "剪贴板\n第1行 第3步 炮二平五 不合规则"},
      {std::string(ReviewScreen::kImportLimit + 1, 'h'),
       std::string("剪贴板\n") + ReviewScreen::kClipboardTooLong},
      // A copied password is shown to the player who pasted it, never written to the log.
      {"hunter2-secret h2e2", "剪贴板\n第1行 第1步 hunter2-secret 看不懂"},
  };
  plat::ScopedLogCapture log;
  for (const auto& c : cases) {
    plat::SetClipboardText(c.clipboard);
    Tap("ListBtn");
    Tap("GameList/PasteBtn");
    EXPECT_TRUE(Shown("GameList/Empty")) << c.clipboard;
    EXPECT_EQ(TextOf("GameList/Empty"), c.shown) << c.clipboard;
    EXPECT_EQ(screen->Runner().Game().MovesText(), kMoves) << "the game on screen stays";
    Tap("GameList/CloseBtn");
  }
  EXPECT_FALSE(log.Contains("hunter2"));

  // Two games in one text: the first is opened and the screen says there is more, never a
  // merged game.
  plat::SetClipboardText(
      "[Event \"一\"]\n1. h2e2 h9g7 1-0\n\n[Event \"二\"]\n1. b0c2 b9c7 2. a0b0 0-1\n");
  Tap("ListBtn");
  Tap("GameList/PasteBtn");
  EXPECT_EQ(screen->Runner().Game().MovesText(), "h3e3 h10g8");
  EXPECT_TRUE(Shown("Notice"));
  EXPECT_EQ(TextOf("Notice/Text"), ReviewScreen::kMoreGamesNotice);
}

// Only a plain file of a game's size is read: a pipe, a folder and a huge file are refused at
// once with their line, without reading them (a 6 GB file is not taken into memory).
TEST_F(ReviewScreenTest, AFileIsReadOnlyWhenItIsAPlainFileOfAGamesSize) {
  Open({kFen, kMoves, "测试"});
  const std::string folder = ReviewScreen::ExportFolder();
  std::filesystem::create_directories(folder + "/目录.pgn");
  ASSERT_EQ(mkfifo((folder + "/管道.pgn").c_str(), 0600), 0);
  std::ofstream(folder + "/巨大.pgn") << "h2e2 ";
  std::filesystem::resize_file(folder + "/巨大.pgn", 6ull << 30);  // sparse: no disk taken
  std::ofstream(folder + "/刚好.iccs.txt")
      << std::string(ReviewScreen::kImportLimit - 4, ' ') << "h2e2";
  const struct {
    std::string file, shown;
  } cases[] = {
      {"管道.pgn", "管道.pgn\n读不出文件"},
      {"目录.pgn", "目录.pgn\n读不出文件"},
      {"巨大.pgn", "巨大.pgn\n内容太长"},
      {"没有.pgn", "没有.pgn\n读不出文件"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(screen->ImportFile(folder + "/" + c.file)) << c.file;
    EXPECT_EQ(TextOf("GameList/Empty"), c.shown) << c.file;
    EXPECT_EQ(screen->Runner().Game().MovesText(), kMoves) << "the game on screen stays";
  }
  EXPECT_TRUE(screen->ImportFile(folder + "/刚好.iccs.txt")) << TextOf("GameList/Empty");
  EXPECT_EQ(screen->Runner().Game().MovesText(), "h3e3");
}

// The words an import has to say beside its result: a given problem in the list in place of
// its rows, a given notice over the board that goes after a few seconds.
TEST_F(ReviewScreenTest, TheScreenSaysAGivenImportProblemOrNotice) {
  Open({kFen, kMoves, "测试"});
  Tap("ListBtn");
  screen->ShowImportProblem("剪贴板", ReviewScreen::kClipboardTooLong);
  EXPECT_EQ(TextOf("GameList/Empty"), std::string("剪贴板\n") + ReviewScreen::kClipboardTooLong);
  EXPECT_FALSE(Shown("GameList/Row_0"));
  Tap("GameList/CloseBtn");
  screen->ShowNotice(ReviewScreen::kMoreGamesNotice);
  app.Frame();
  EXPECT_TRUE(Shown("Notice"));
  EXPECT_EQ(TextOf("Notice/Text"), ReviewScreen::kMoreGamesNotice);
  Shot("review_notice");
  app.RunFor(ReviewScreen::kNoticeSeconds - 0.5f);
  EXPECT_TRUE(Shown("Notice"));
  screen->ShowNotice("第二条");  // a new notice has its own seconds
  app.RunFor(ReviewScreen::kNoticeSeconds - 0.5f);
  EXPECT_EQ(TextOf("Notice/Text"), "第二条");
  EXPECT_TRUE(Shown("Notice"));
  app.RunFor(1);
  EXPECT_FALSE(Shown("Notice"));
}

TEST_F(ReviewScreenTest, NoKeptGamesAndAGameThatCannotBeRead) {
  Open({kFen, "a1a9 a9a1", ""});  // Black has no piece on a9: the list instead
  EXPECT_TRUE(Shown("GameList"));
  EXPECT_TRUE(Shown("GameList/Empty"));
  EXPECT_FALSE(Shown("AnalyseBtn"));
}

// A kept game that cannot be read, opened at a position: the list instead, and the next review
// opened starts at its first position, not at the one asked for the broken game.
TEST_F(ReviewScreenTest, APositionAskedForABrokenGameIsNotKeptForTheNext) {
  data::ArchivedGame broken;
  broken.startFen = kFen;
  broken.moves = "a1a9 a9a1";  // Black has no piece on a9
  review::OpenGameAt(broken, 3, kBackScene);
  app.Frame();
  screen = ReviewScreen::Ins();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(Shown("GameList"));

  Open({kFen, kMoves, ""});
  ToggleOff();
  EXPECT_EQ(screen->Ply(), 0);
  // A readable game opened at a position still opens there.
  data::ArchivedGame kept;
  kept.startFen = kFen;
  kept.moves = kMoves;
  review::OpenGameAt(kept, 3, kBackScene);
  app.Frame();
  screen = ReviewScreen::Ins();
  ASSERT_NE(screen, nullptr);
  ToggleOff();
  EXPECT_EQ(screen->Ply(), 3);
}

}  // namespace
}  // namespace review_screen_test
