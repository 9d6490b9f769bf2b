// The mistake deck on real SQLite files and the real engine: the cards of games with a known
// blunder, the spaced schedule across restarts on the virtual clock, a damaged file put aside,
// the background review in a world of scenes (where it runs, where it stops, never twice), and
// the deck screen playing a card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/game_archive.h"
#include "data/review_store.h"
#include "engine/notation.h"
#include "modes/background_review.h"
#include "modes/mistake_deck.h"
#include "modes/mistake_deck_screen.h"
#include "modes/review_screen.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "tests/modes/record_games.h"
#include "ui/review_hook.h"

namespace mistake_deck_test {
namespace {

namespace fs = std::filesystem;
using plat::GameObject;
using xq::notation::MoveToText;
using xq::notation::TextToMove;

// Red leaves the chariot on a7 to the horse in move 3; Black takes it in move 4.
constexpr const char* kChariotFen = "2bakab1r/9/2n6/4p4/9/9/4P4/9/9/R1BAKAB2 w";
constexpr const char* kChariotMoves = "e4e5 i10h10 a1a7 c8a7 e1e2";
// Red mates with the rook to f6 and plays it to i7 instead; Black mates in one.
constexpr const char* kMateFen = "5kb2/4P4/4P4/9/8R/8R/7CC/9/2pr1p2c/4K4 w";
constexpr const char* kMateMoves = "i6i7 f2f1";

// 2027-01-04 12:00 local time: far from midnight, so a day later is the next calendar day.
int64_t Noon() {
  std::tm tm{};
  tm.tm_year = 127;
  tm.tm_mon = 0;
  tm.tm_mday = 4;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

class DeckTest : public testing::Test {
 public:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) /
              ("mistake_deck_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    plat::SetDataFolder(folder_.string());
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    plat::InstallMediaHooks();
    xq::Chalgorithm::SetRandomSeed(7);
    DefineData::ResetHandOver();
    review::SetDeckClockStart(Noon());
    // Second looks made, but shallow, so the cases stay quick under the sanitizers.
    review::SetSecondLookDepth(review::kReviewDepth + 2);
  }
  void TearDown() override {
    review::SetSecondLookDepth(review::kSecondLookDepth);
    review::SetDeckClockStart(0);
    plat::PlayerPrefs::Close();
    plat::SetDataFolder("");
    fs::remove_all(folder_);
  }

  // A kept game of `mode` with the player on `side`.
  data::ArchivedGame Keep(const std::string& fen, const std::string& moves, int side,
                          int mode = 1) {
    data::ArchivedGame g;
    g.mode = mode;
    g.startFen = fen;
    g.moves = moves;
    data::NamePlayers(g, mode, side);
    g.result = 3;
    EXPECT_TRUE(data::GameArchive::OfDataFolder().Add(g));
    return g;
  }

  // The game reviewed by the review's own runner, to its end (second looks included), on a queue
  // of its own.
  static std::unique_ptr<review::ReviewRunner> Reviewed(const review::ReviewGame& game) {
    auto runner = std::make_unique<review::ReviewRunner>();
    plat::DispatchQueue queue;
    runner->SetGame(game);
    runner->Start(queue);
    while (runner->Running()) {
      queue.WaitForExpected();
      queue.Drain();
    }
    EXPECT_TRUE(runner->Finished());
    return runner;
  }

  fs::path folder_;
};

// ---- Cards of known blunders ----

TEST_F(DeckTest, AKnownBlunderYieldsExactlyItsCardWithTheBetterMove) {
  struct Case {
    const char* name;
    const char* fen;
    const char* moves;
    int playerSide;
    std::vector<int> plies;  // the cards' moves, by index
    const char* better;      // the engine's move in the first card's position
  };
  const Case cases[] = {
      {"a chariot left hanging", kChariotFen, kChariotMoves, 0, {2}, nullptr},
      {"the opponent's blunder is no card", kChariotFen, kChariotMoves, 1, {}, nullptr},
      {"two players: both sides' moves", kChariotFen, kChariotMoves, -1, {2}, nullptr},
      {"a mate in one missed", kMateFen, kMateMoves, 0, {0}, "i6f6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const data::ArchivedGame kept = Keep(c.fen, c.moves, c.playerSide);
    auto game = review::ReviewGame::FromText(c.fen, c.moves);
    ASSERT_TRUE(game);
    const auto review = Reviewed(*game);
    const auto cards = review::CardsOfReview(kept, *review);
    ASSERT_EQ(cards.size(), c.plies.size());
    for (size_t i = 0; i < cards.size(); ++i) {
      const data::DeckCard& card = cards[i];
      const int ply = c.plies[i];
      EXPECT_EQ(card.ply, ply);
      EXPECT_EQ(card.played, game->moves[static_cast<size_t>(ply)]);
      // The engine's better move and reply, as the review shows them.
      const review::MoveVerdict verdict = review->Verdict(ply);
      EXPECT_EQ(card.better, verdict.betterMove);
      EXPECT_NE(card.better, card.played);
      EXPECT_EQ(card.reply, verdict.punishingReply);
      EXPECT_EQ(card.mark, review::MarkName(verdict));
      EXPECT_EQ(card.gameId, kept.id);
      // The position before the move, with its side to move.
      xq::Chalgorithm engine;
      engine.initZobrist();
      review::SetUpPosition(engine, *game, ply);
      EXPECT_EQ(card.fen, engine.ToFEN());
      if (c.better) {
        EXPECT_EQ(MoveToText(card.better), c.better);
      }
    }
    if (std::string(c.name) == "a chariot left hanging") {
      // The chariot is saved: it leaves a7's file (the horse on c8 takes on a7).
      ASSERT_EQ(cards.size(), 1u);
      EXPECT_EQ(cards[0].mark, "败着");
      EXPECT_EQ(MoveToText(cards[0].reply), "c8a7");
    }
  }
}

TEST_F(DeckTest, KeptReviewsAreFoundByTheirGameAndJudgementOnly) {
  const data::ArchivedGame kept = Keep(kChariotFen, kChariotMoves, 0);
  auto game = review::ReviewGame::FromText(kChariotFen, kChariotMoves);
  const auto review = Reviewed(*game);
  review::KeptCounts handed;
  ASSERT_TRUE(review::KeepReview(kept, *review, review::DeckToday(), &handed));
  const auto back = review::StoredScores(kept);
  ASSERT_TRUE(back);
  // Both looks come back as they were, and a runner given them judges every move the same.
  ASSERT_EQ(back->first.size(), review->Scores().size());
  for (size_t i = 0; i < back->first.size(); ++i) {
    EXPECT_EQ(back->first[i].value, review->Scores()[i].value);
    EXPECT_EQ(back->first[i].bestMove, review->Scores()[i].bestMove);
    EXPECT_EQ(back->deep[i].scored, review->DeepScores()[i].scored);
    EXPECT_EQ(back->deep[i].value, review->DeepScores()[i].value);
  }
  review::ReviewRunner again;
  again.SetGame(*game, back->first, back->deep);
  EXPECT_TRUE(again.Finished());
  for (int i = 0; i < game->Plies(); ++i) {
    EXPECT_EQ(again.Verdict(i).mark, review->Verdict(i).mark) << i;
    EXPECT_EQ(again.Verdict(i).betterMove, review->Verdict(i).betterMove) << i;
  }
  data::ReviewStore& store = data::ReviewStore::OfDataFolder();
  const auto counts = store.Counts(kept.id, data::GameSignature(kept), review::JudgementKey());
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->second, 1);  // the chariot
  // The counts handed back are the ones kept, with the one card the chariot makes.
  EXPECT_EQ(handed.mistakes, counts->first);
  EXPECT_EQ(handed.blunders, counts->second);
  EXPECT_EQ(handed.cards, 1);
  // Another judgement, or another game given the same row later, finds nothing.
  EXPECT_FALSE(store.Find(kept.id, data::GameSignature(kept), "rules0-depth1"));
  data::ArchivedGame other = kept;
  other.playedAt = "2030-01-01 00:00:00";
  EXPECT_FALSE(review::StoredScores(other));
  EXPECT_EQ(store.AllCards().size(), 1u);
}

// ---- The schedule ----

TEST_F(DeckTest, PassesMoveACardAlongItsScheduleAndAFailStartsItAgainAcrossRestarts) {
  plat::Application app;  // the virtual clock DeckToday reads
  const int64_t day0 = review::DeckToday();
  EXPECT_EQ(day0, review::LocalDay(Noon()));
  const fs::path path = folder_ / "deck.db";
  data::DeckCard card;
  card.fen = "5kb2/4P4/4P4/9/8R/8R/7CC/9/2pr1p2c/4K4 w";
  card.played = TextToMove("i6i7");
  card.better = TextToMove("i6f6");
  card.mark = "漏杀";
  card.gameId = 1;
  {
    data::ReviewStore store(path.string());
    ASSERT_TRUE(store.AddCard(card, day0));
    ASSERT_EQ(store.DueCount(day0), 1);
  }
  // Each step: the answer on that day, the days until the card is due again (0: learned).
  struct Step {
    bool passed;
    int comesBackIn;
  };
  const Step steps[] = {{true, 1}, {true, 3},  {false, 1}, {true, 1}, {true, 3},
                        {true, 7}, {true, 21}, {true, 60}, {true, 0}};
  int64_t id = 0;
  for (const Step& step : steps) {
    // A restart: the file opened afresh.
    data::ReviewStore store(path.string());
    const int64_t today = review::DeckToday();
    const auto due = store.Due(today);
    ASSERT_EQ(due.size(), 1u) << "day " << today - day0;
    id = due[0].id;
    EXPECT_EQ(due[0].fen, card.fen);
    const auto after = store.Answer(id, step.passed, today);
    ASSERT_TRUE(after);
    if (step.comesBackIn == 0) {
      EXPECT_TRUE(after->learned);
      break;
    }
    EXPECT_EQ(after->due, today + step.comesBackIn);
    // Not due again before its day, on the virtual clock.
    if (step.comesBackIn > 1) {
      app.time().RunFrame(86400.0 * (step.comesBackIn - 1));
      EXPECT_EQ(store.DueCount(review::DeckToday()), 0);
    }
    app.time().RunFrame(86400.0);
  }
  data::ReviewStore store(path.string());
  EXPECT_EQ(store.DueCount(review::DeckToday() + 1000), 0);  // learned: out of the deck
  ASSERT_TRUE(store.Card(id));                               // but kept
}

TEST_F(DeckTest, OnePositionIsOneCardAndTheSameMistakeElsewhereBringsItBack) {
  data::ReviewStore store((folder_ / "deck.db").string());
  data::DeckCard card;
  card.fen = kMateFen;
  card.played = TextToMove("i6i7");
  card.better = TextToMove("i6f6");
  card.gameId = 1;
  card.gameSig = "a";
  ASSERT_TRUE(store.AddCard(card, 100));
  const int64_t id = store.Due(100)[0].id;
  store.Answer(id, true, 100);  // due on day 101
  // The same game scored again (another judgement) keeps its schedule.
  ASSERT_TRUE(store.AddCard(card, 100));
  EXPECT_EQ(store.DueCount(100), 0);
  // Another game with a mistake in the same position: still one card, back today, and the
  // newer game's move.
  card.gameId = 2;
  card.gameSig = "b";
  card.played = TextToMove("i6i8");
  ASSERT_TRUE(store.AddCard(card, 100));
  ASSERT_EQ(store.AllCards().size(), 1u);
  const auto due = store.Due(100);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].step, 0);
  EXPECT_EQ(due[0].gameId, 2);
  EXPECT_EQ(MoveToText(due[0].played), "i6i8");
}

TEST_F(DeckTest, ADamagedFileIsPutAsideAndThePlayerTold) {
  const fs::path path = folder_ / data::ReviewStore::kFileName;
  std::ofstream(path) << std::string(8192, 'x');
  data::ReviewStore store(path.string());
  EXPECT_TRUE(store.IsBackedByFile());
  EXPECT_EQ(store.TakeNotice(), data::ReviewStore::kDamagedNotice);
  EXPECT_EQ(store.TakeNotice(), "");  // once
  bool aside = false;
  for (const auto& entry : fs::directory_iterator(folder_))
    aside |= entry.path().filename().string().rfind("reviews.db.corrupt-", 0) == 0;
  EXPECT_TRUE(aside);
  data::DeckCard card;
  card.fen = kMateFen;
  EXPECT_TRUE(store.AddCard(card, 1));
}

// ---- The background review among scenes ----

class BackgroundTest : public DeckTest {
 public:
  void SetUp() override {
    DeckTest::SetUp();
    for (const char* name : {"Scenes/MenuScene", "Scenes/GameScene"})
      plat::SceneManager::Register(name, [](plat::Scene&) { GameObject::Create("Canvas"); });
    bg = review::BackgroundReview::Install();
  }
  void Load(const char* scene) {
    plat::SceneManager::LoadScene(scene);
    app.Frame();
  }
  // Frames (of 1/60 s) until `done`, at most `limit`.
  template <class F>
  bool RunUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) app.Frame(1.0 / 60);
    return done();
  }
  plat::Application app;
  review::BackgroundReview* bg = nullptr;
};

TEST_F(BackgroundTest, AKeptGameIsReviewedInTheMenuOnceAndNeverBesideTheTable) {
  const data::ArchivedGame kept = Keep(kChariotFen, kChariotMoves, 0);
  // A review kept under another judgement is stale: the game is scored again.
  data::ReviewStore::OfDataFolder().Keep(kept.id, data::GameSignature(kept), "rules0", {});
  Load("Scenes/GameScene");
  app.RunFor(5);
  EXPECT_EQ(bg->PositionsScored(), 0);
  EXPECT_FALSE(bg->Searching());

  Load("Scenes/MenuScene");
  app.RunFor(review::BackgroundReview::kSettleSeconds * 0.9);
  EXPECT_FALSE(bg->Searching()) << "it waits for the menu to settle";
  ASSERT_TRUE(RunUntil([&] { return bg->GamesReviewed() == 1; }));
  const int searched = bg->PositionsScored();
  EXPECT_GE(searched, 6);  // every position, and the second looks
  EXPECT_TRUE(review::StoredScores(kept));
  EXPECT_EQ(data::ReviewStore::OfDataFolder().DueCount(review::DeckToday()), 1);

  // Reviewed once: never scored again, in this run or the next scene.
  Load("Scenes/GameScene");
  Load("Scenes/MenuScene");
  app.RunFor(5);
  EXPECT_EQ(bg->PositionsScored(), searched);
  EXPECT_EQ(bg->GamesReviewed(), 1);
}

TEST_F(BackgroundTest, AGameSceneStopsItInTheMiddleAndTheMenuResumesIt) {
  // A master game's first moves.
  const std::string moves =
      record_games::FirstGameOf(24, record_games::kMasterCategory, "rnbakabnr/9/1c5c1").MovesText();
  const data::ArchivedGame kept = Keep("", moves, 0);
  auto game = review::ReviewGame::FromText("", moves);
  ASSERT_TRUE(game) << "the moves are legal";
  // The searches of the same review made in one go.
  int searches = 0;
  {
    review::ReviewRunner runner;
    plat::DispatchQueue queue;
    runner.onScored = [&](int) { ++searches; };
    runner.SetGame(*game);
    runner.Start(queue);
    while (runner.Running()) {
      queue.WaitForExpected();
      queue.Drain();
    }
  }
  Load("Scenes/MenuScene");
  ASSERT_TRUE(RunUntil([&] { return bg->PositionsScored() >= 5; }));
  ASSERT_TRUE(bg->Searching());
  Load("Scenes/GameScene");
  // Stopped at the switch, before the table's scene was built.
  EXPECT_FALSE(bg->Searching());
  const int scored = bg->PositionsScored();
  app.RunFor(3);
  EXPECT_EQ(bg->PositionsScored(), scored);
  Load("Scenes/MenuScene");
  ASSERT_TRUE(RunUntil([&] { return bg->GamesReviewed() == 1; }));
  // Every search landed once: the one stopped was made again from its start.
  EXPECT_EQ(bg->PositionsScored(), searches);
  EXPECT_TRUE(review::StoredScores(kept));
}

// ---- The review screen and the kept scores ----

TEST_F(BackgroundTest, TheReviewOpensAKeptReviewAtOnceAndKeepsWhatItScores) {
  review::RegisterReviewScene();
  const data::ArchivedGame reviewed = Keep(kChariotFen, kChariotMoves, 0);
  auto game = review::ReviewGame::FromText(kChariotFen, kChariotMoves);
  ASSERT_TRUE(review::KeepReview(reviewed, *Reviewed(*game), review::DeckToday()));
  const data::ArchivedGame fresh = Keep(kMateFen, kMateMoves, 0);

  // Reviewed before: every mark at once, no search.
  ui::OpenReview(ui::ReviewOf(reviewed, ""));
  app.Frame();
  review::ReviewScreen* screen = review::ReviewScreen::Ins();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Runner().Finished());
  EXPECT_FALSE(screen->Runner().Running());
  EXPECT_EQ(screen->Runner().Verdict(2).mark, review::MoveMark::Blunder);
  // The list counts it; the other game waits for its review.
  screen->ShowList(0);
  EXPECT_EQ(screen->gameMarks[1]->text, "失误 0 · 败着 1");
  EXPECT_EQ(screen->gameMarks[0]->text, "待复盘");

  // Scored here: kept, so the background review never scores it.
  screen->OpenArchived(fresh);
  ASSERT_TRUE(screen->Runner().Running());
  app.Frame();
  EXPECT_FALSE(bg->Searching()) << "held while the screen scores";
  ASSERT_TRUE(RunUntil([&] { return screen->Runner().Finished(); }));
  EXPECT_TRUE(review::StoredScores(fresh));
  app.RunFor(5);
  EXPECT_EQ(bg->PositionsScored(), 0);
  EXPECT_EQ(data::ReviewStore::OfDataFolder().DueCount(review::DeckToday()), 2);
}

// ---- The deck screen ----

TEST_F(BackgroundTest, TheDeckPlaysACardAndBooksTheAnswer) {
  review::RegisterDeckScene();
  const data::ArchivedGame kept = Keep(kMateFen, kMateMoves, 0, 3);
  auto game = review::ReviewGame::FromText(kMateFen, kMateMoves);
  ASSERT_TRUE(review::KeepReview(kept, *Reviewed(*game), review::DeckToday()));
  // A second card whose game is gone: it keeps its position, and 看对局 is not offered.
  data::DeckCard orphan;
  orphan.fen = kChariotFen;
  orphan.played = TextToMove("a1a7");
  orphan.better = TextToMove("a1a2");
  orphan.gameId = 99;
  ASSERT_TRUE(data::ReviewStore::OfDataFolder().AddCard(orphan, review::DeckToday()));

  review::OpenDeck("Scenes/MenuScene");
  app.Frame();
  app.Frame();
  review::DeckScreen* deck = review::DeckScreen::Ins();
  ASSERT_NE(deck, nullptr);
  ASSERT_EQ(deck->CardsToday(), 2u);
  EXPECT_EQ(deck->DueToday(), 2);
  EXPECT_TRUE(deck->gameBtn->activeSelf());
  EXPECT_FALSE(deck->PlayMove(TextToMove("i6i3"))) << "the rook on i5 is in the way";
  ASSERT_TRUE(deck->PlayMove(TextToMove("i6f6")));
  ASSERT_TRUE(RunUntil([&] { return deck->state() != review::DeckScreen::State::Judging; }));
  EXPECT_EQ(deck->state(), review::DeckScreen::State::Passed);
  EXPECT_EQ(deck->verdict->text, "正确");
  EXPECT_EQ(deck->DueToday(), 1);

  deck->NextCard();
  EXPECT_EQ(deck->Current()->gameId, 99);
  EXPECT_FALSE(deck->gameBtn->activeSelf());
  ASSERT_TRUE(deck->PlayMove(TextToMove("a1a7")));
  ASSERT_TRUE(RunUntil([&] { return deck->state() != review::DeckScreen::State::Judging; }));
  EXPECT_EQ(deck->state(), review::DeckScreen::State::Failed);
  EXPECT_NE(deck->ShownBetter(), 0);
  EXPECT_EQ(MoveToText(deck->ShownReply()), "c8a7");
  EXPECT_EQ(deck->DueToday(), 0);
  EXPECT_FALSE(bg->Searching()) << "the deck scene has no background search";
}

}  // namespace
}  // namespace mistake_deck_test
