#include "modes/review_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "modes/background_review.h"
#include "modes/mistake_deck.h"
#include "modes/review_screen_parts.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "platform/time/time_system.h"
#include "ui/review_hook.h"

namespace review {

using namespace parts;

// ---- Lifecycle ----

void ReviewScreen::Start() {
  // The back key goes back to where the review was opened from; closing the window ends the
  // program (nothing is lost: the games are kept when they end).
  plat::SetQuitGuard(this, [this](plat::QuitReason reason) {
    if (reason != plat::QuitReason::BackKey) return false;
    if (exportDialog && exportDialog->activeSelf()) {
      HideExportDialog();
    } else {
      Leave();
    }
    return true;
  });
  runner_.onScored = [this](int ply) { onScored(ply); };
  runner_.onFinished = [this] {
    keepScores();
    drawProgress();
  };
  // The position OpenGameAt asked for is taken whether or not the game can be read, so a game
  // that fails does not leave it for the next review opened.
  int pendingPly = 0;
  const bool atPly = TakePendingPly(&pendingPly);
  std::optional<ui::ReviewRequest> request = ui::TakeReviewRequest();
  if (request) backScene = request->backScene;
  if (request && !request->moves.empty()) {
    std::string why;
    auto game = ReviewGame::FromText(request->startFen, request->moves, &why);
    if (game) {
      // A result panel hands over the finished game itself; a record of the browser is not a
      // kept game, so it keeps the title it was given.
      const ReviewFacts facts = request->game ? FactsOfArchived(*request->game) : ReviewFacts{};
      const std::string named = TitleOf(facts);
      game->title = named.empty() ? request->title : named;
      // A kept game reviewed before opens with its marks at once.
      std::optional<KeptScores> scores;
      if (request->game) scores = StoredScores(*request->game);
      LoadGame(*game, request->blackAtFoot, facts, scores ? &*scores : nullptr);
      archived_ = request->game;
      if (atPly) GoTo(pendingPly);
      return;
    }
    plat::LogError("复盘: 对局无法读出: " + why);
  }
  redraw();
  ShowList(0);
}

void ReviewScreen::Update() {
  // The background review waits while this screen's own search runs.
  if (BackgroundReview* bg = BackgroundReview::Ins()) bg->SetHeld(this, runner_.Running());
  if (plat::Input::GetKeyDown(plat::Key::Escape)) {
    if (exportDialog && exportDialog->activeSelf()) {
      HideExportDialog();
    } else if (listPanel && listPanel->activeSelf() && hasGame_) {
      HideList();
    } else {
      Leave();
    }
    return;
  }
  // While the name is asked, Return exports and the arrows stay in the field.
  if (exportDialog && exportDialog->activeSelf()) {
    if (plat::Input::GetKeyDown(plat::Key::Return)) ConfirmExport();
    return;
  }
  if (plat::Input::GetKeyDown(plat::Key::Left)) Step(-1);
  if (plat::Input::GetKeyDown(plat::Key::Right)) Step(1);
  // The rows follow the list as it is dragged, wheeled or glides on.
  if (listContent && listContent->anchoredPosition().y != boundTop_) drawList();
}

void ReviewScreen::OnDestroy() {
  runner_.Cancel();
  if (BackgroundReview* bg = BackgroundReview::Ins()) bg->Release(this);
  plat::ClearQuitGuard(this);
}

void ReviewScreen::Leave() {
  runner_.Cancel();
  plat::SceneManager::LoadScene(backScene);
}

// ---- Games ----

void ReviewScreen::LoadGame(const ReviewGame& game, bool blackAtFoot, ReviewFacts facts,
                            const KeptScores* scores) {
  QuietEngine();
  archived_.reset();
  if (scores) {
    runner_.SetGame(game, scores->first, scores->deep);
  } else {
    runner_.SetGame(game);
  }
  facts_ = std::move(facts);
  flipped_ = blackAtFoot;
  names_ = ChineseNames(game);
  boards_.assign(static_cast<size_t>(game.Plies() + 1), {});
  auto engine = std::make_unique<xq::Chalgorithm>();
  engine->initZobrist();
  SetUpPosition(*engine, game, 0);
  for (int ply = 0; ply <= game.Plies(); ++ply) {
    std::copy(engine->ucpcSquares, engine->ucpcSquares + 256,
              boards_[static_cast<size_t>(ply)].begin());
    if (ply < game.Plies()) engine->MakeMove(game.moves[static_cast<size_t>(ply)]);
  }
  // One segment between two positions and one dot per move, made once per game.
  for (auto& seg : segments_)
    if (seg) plat::Destroy(seg->gameObject());
  for (auto& dot : dots_)
    if (dot) plat::Destroy(dot->gameObject());
  segments_.clear();
  dots_.clear();
  for (int i = 0; i < game.Plies(); ++i) {
    Image* seg = AddImage("Segment_" + std::to_string(i), curve.get(), {}, {1, 3}, "", kLine);
    seg->raycastTarget = false;
    seg->gameObject()->SetActive(false);
    segments_.emplace_back(seg);
    Image* dot = AddImage("Mark_" + std::to_string(i), curve.get(), {}, {14, 14},
                          "UI/review/mark_dot", kLine);
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    dots_.emplace_back(dot);
  }
  if (cursor) cursor->transform()->SetAsLastSibling();
  hasGame_ = true;
  FitTitle(game.title);
  ply_ = 0;
  if (listContent) listContent->SetSizeDelta({0, kRowHeight * static_cast<float>(game.Plies())});
  if (listScroll) listScroll->StopMovement();
  if (listContent) listContent->SetAnchoredPosition({0, 0});
  HideList();
  startAnalysis();
  redraw();
}

void ReviewScreen::fillRows(const std::vector<std::string>& texts, int total,
                            std::function<void(size_t)> open) {
  for (int i = 0; i < kGameRows; ++i) {
    Text* row = gameRows[static_cast<size_t>(i)].get();
    if (!row) continue;
    const auto at = static_cast<size_t>(i);
    row->gameObject()->SetActive(at < texts.size());
    if (at >= texts.size()) continue;
    row->text = texts[at];
    OnClick(row->gameObject(), [open, at] { open(at); });
  }
  for (auto& marks : gameMarks)
    if (marks) marks->text.clear();
  if (listEmpty) listEmpty->gameObject()->SetActive(total == 0);
  if (listPanel) listPanel->SetActive(true);
}

int ReviewScreen::clampPage(int page, int total) {
  const int pages = std::max(1, (total + kGameRows - 1) / kGameRows);
  return std::clamp(page, 0, pages - 1);
}

void ReviewScreen::ShowList(int page) {
  shownList_ = ShownList::Games;
  // One page of the games table at a time: a list of thousands turns as fast as a short one.
  data::GameArchive& archive = data::GameArchive::OfDataFolder();
  int total = 0;
  archive.Page(0, 0, &total);
  page_ = clampPage(page, total);
  games_ = archive.Page(page_ * kGameRows, kGameRows);
  std::vector<std::string> texts;
  const data::ReviewStore& store = data::ReviewStore::OfDataFolder();
  const std::string key = JudgementKey();
  for (const data::ArchivedGame& g : games_) {
    const int plies = static_cast<int>(std::count(g.moves.begin(), g.moves.end(), ' ')) +
                      (g.moves.empty() ? 0 : 1);
    texts.push_back(g.playedAt.substr(0, 16) + "  " + ModeName(g.mode) + "  " + g.red + " 对 " +
                    g.black + "  " + ResultText(g.result) + "  " + std::to_string(plies) + "步");
  }
  if (listCaption) listCaption->text = "对局记录";
  if (listEmpty) listEmpty->text = "还没有下完的对局";
  fillRows(texts, total, [this](size_t at) { OpenArchived(games_[at]); });
  // The counts the background review (or this screen) kept with each game.
  for (size_t i = 0; i < games_.size() && i < gameMarks.size(); ++i) {
    const data::ArchivedGame& g = games_[i];
    const auto counts = g.id > 0 ? store.Counts(g.id, data::GameSignature(g), key) : std::nullopt;
    if (gameMarks[i])
      gameMarks[i]->text = counts ? "失误 " + std::to_string(counts->first) + " · 败着 " +
                                        std::to_string(counts->second)
                           : g.moves.empty() ? ""
                                             : "待复盘";
  }
}

void ReviewScreen::TurnListPage(int by) {
  if (shownList_ == ShownList::Files) {
    showFilesPage(page_ + by);
  } else {
    ShowList(page_ + by);
  }
}

void ReviewScreen::HideList() {
  if (listPanel) listPanel->SetActive(false);
}

void ReviewScreen::OpenArchived(const data::ArchivedGame& g) {
  // Reading a game makes moves on an engine object of its own, but the search's distance is
  // class-wide: the review's search must not run meanwhile.
  const bool wasRunning = runner_.Running();
  runner_.Cancel();
  QuietEngine();
  std::string why;
  auto game = ReviewGame::FromText(g.startFen, g.moves, &why);
  if (!game) {
    plat::LogError("复盘: 对局无法读出: " + why);
    if (wasRunning) startAnalysis();
    return;
  }
  game->title = g.playedAt.substr(0, 16) + " " + ModeName(g.mode);
  const std::optional<KeptScores> scores = StoredScores(g);
  // Turned for a player who had Black.
  LoadGame(*game, g.playerSide == 1, FactsOfArchived(g), scores ? &*scores : nullptr);
  archived_ = g;
}

// ---- Stepping and analysis ----

void ReviewScreen::GoTo(int ply) {
  if (!hasGame_) return;
  ply_ = std::clamp(ply, 0, runner_.Game().Plies());
  keepInView(std::max(0, ply_ - 1));
  redraw();
}

void ReviewScreen::OpenListRow(int row) {
  // A row shows the move that leads to the position after it.
  const int move = rowMoves_[static_cast<size_t>(row)];
  if (move >= 0) GoTo(move + 1);
}

int ReviewScreen::PlyAtCurve(float fraction) const {
  if (!hasGame_) return 0;
  const int plies = runner_.Game().Plies();
  return std::clamp(static_cast<int>(std::lround(fraction * static_cast<float>(plies))), 0, plies);
}

void ReviewScreen::ToggleAnalysis() {
  if (runner_.Running()) {
    runner_.Cancel();
  } else {
    startAnalysis();
  }
  drawProgress();
}

void ReviewScreen::startAnalysis() {
  plat::TimeSystem* time = plat::TimeSystem::Current();
  if (!time) return;
  QuietEngine();
  runner_.Start(time->dispatch());
}

void ReviewScreen::QuietEngine() {
  if (BackgroundReview* bg = BackgroundReview::Ins()) bg->StopForEngineWork();
}

void ReviewScreen::keepScores() {
  // A kept game scored here is not scored again, by the background review either.
  if (!archived_ || archived_->id <= 0 || !runner_.Finished()) return;
  if (StoredScores(*archived_)) return;
  KeepReview(*archived_, runner_, DeckToday());
}

namespace {
int g_pendingPly = -1;
}  // namespace

void OpenGameAt(const data::ArchivedGame& game, int ply, std::string backScene) {
  ui::ReviewRequest request = ui::ReviewOf(game, "");
  request.backScene = std::move(backScene);
  g_pendingPly = ply;
  ui::OpenReview(std::move(request));
}

bool TakePendingPly(int* ply) {
  const int pending = std::exchange(g_pendingPly, -1);
  if (pending < 0) return false;
  *ply = pending;
  return true;
}

void ReviewScreen::onScored(int ply) {
  // A score changes the curve, the progress and, near the position shown, the verdict.
  drawCurve();
  drawProgress();
  if (ply >= ply_ - 1 && ply <= ply_ + 1) {
    drawArrows();
    drawList();
  } else if (ply > 0) {
    drawList();
  }
}

std::string ReviewScreen::VerdictText() const {
  return verdict ? verdict->text : "";
}
}  // namespace review
