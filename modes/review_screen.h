// ReviewScreen: the review ("复盘") of one game, a scene of its own ("Scenes/ReviewScene"),
// and the list of the games kept in the data folder.
//
// Index
//   RegisterReviewScene   registers the scene's builder (the program does it once)
//   ReviewScreen          the scene's controller (component singleton, ReviewScreen::Ins())
//     Games               LoadGame, ShowList / HideList, OpenArchived
//     Stepping            GoTo, Step (上一步 / 下一步, the arrow keys, a tap on a move of the list
//                         or on the curve; the list scrolls by drag and wheel and keeps the
//                         move shown in view)
//     Analysis            the runner: started with the game, 取消 / 继续
//     Drawing             the board with the last move and the two arrows, the score curve, the
//                         move list, the verdict line, the progress bar
//
// Files: review_screen.cpp (lifecycle, games, stepping, analysis), review_screen_builder.cpp
// (the scene's objects), review_screen_draw.cpp (drawing), review_screen_files.cpp (export,
// the exports folder's list, import), review_screen_parts.h (layout and helpers they share).
//
// The screen opens on the request left by ui::OpenReview; a request without moves opens the
// list of kept games. A kept game reviewed before (by the background review or here) opens with
// its kept scores and no search; one scored here is kept the same way (modes/mistake_deck.h).
// The list's second line of a kept game gives its counts of 失误 and 败着 ("待复盘" before its
// review); its 错题本 opens the mistake deck. The title names the game by its mode and opponent
// (ReviewFacts), on one line: too long, it is set smaller and then cut with "…". The board shows
// position ply (after the first ply moves), Red at the foot (Black when the request or the kept
// game says the player had Black). When the move that led there is marked, a green arrow shows the
// engine's better move (from the position before) and a red one the reply that punishes the move
// played. The back key and 返回 go to the request's back scene.
//
// Objects (below "Canvas"): "Title", "BackBtn", "ListBtn", "Board" (pieces "Piece_0".. , the
// markers "LastFrom" / "LastTo", the arrows "BetterArrow" / "ReplyArrow"), "Curve" (segments,
// "Cursor", mark dots), "Verdict", "Notice", "MoveList/Content" (pooled rows, each named "Move_<n>"
// after the move it shows, "Row_<i>" while unused), "PrevBtn", "NextBtn", "AnalyseBtn",
// "ExportBtn", "Progress/Fill", "Progress/Text", the panel "GameList"
// ("Caption", "Row_0".."Row_9" each with its second line "Marks", "PageUp", "PageDown",
// "CloseBtn", "FilesBtn", "PasteBtn", "DeckBtn", "Empty") and the dialog "ExportDialog"
// ("NameInput", "Tip", "OkBtn", "CancelBtn").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/game_archive.h"
#include "data/json_manager.h"
#include "modes/mistake_deck.h"
#include "modes/review_analysis.h"
#include "modes/review_formats.h"
#include "modes/review_runner.h"
#include "modes/review_screen_facts.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"

namespace plat {
class Scene;
}

namespace review {

// Registers "Scenes/ReviewScene" (once; later calls do nothing).
void RegisterReviewScene();
void BuildReviewScene(plat::Scene& scene);
// Opens the review of a game record (its position text and ICCS steps), titled with its name;
// false, with a log line, when the record's moves cannot be read.
bool OpenRecordReview(const TagQiPuInfo& record, std::string backScene = "Scenes/MenuScene");
// Opens the review of a kept game at position `ply` (the mistake deck's 看对局).
void OpenGameAt(const data::ArchivedGame& game, int ply, std::string backScene);
// The position OpenGameAt asked for, once.
bool TakePendingPly(int* ply);

class ReviewScreen : public plat::Singleton_<ReviewScreen> {
 public:
  static constexpr int kListRows = 8;  // pooled rows: the seven in view and one more
  static constexpr int kGameRows = 10;

  // Games. blackAtFoot turns the board (the player had Black).
  // `facts` say how it was played (the title and the exported tags come from them).
  // `scores`, kept from an earlier review (one a position), are shown at once.
  void LoadGame(const ReviewGame& game, bool blackAtFoot = false, ReviewFacts facts = {},
                const KeptScores* scores = nullptr);
  void ShowList(int page = 0);
  void HideList();
  void OpenArchived(const data::ArchivedGame& game);
  void Leave();

  // Files: 导出 asks for a name ("ExportDialog") and writes the game on screen into the data
  // folder's "exports" as PGN (with the review's values once it is complete), WXF and ICCS text
  // ("<name>.pgn", "<name>.wxf.txt", "<name>.iccs.txt"), and puts the PGN text on the
  // clipboard. A name that is empty, too long or could leave the folder (/, \, "..", control
  // characters) is refused with a tip in the dialog, and so is a name already used: nothing is
  // overwritten. The list's 文件 shows that folder's files, newest first, and a tap opens one in
  // the review; its 剪贴板 opens the text on the clipboard; either says in the list what line and
  // move are wrong when the text cannot be read.
  std::string Export();  // under the time it is written; the PGN file's path, or empty
  // The PGN file's path; empty, with the reason in `why`, when it was refused or not written.
  std::string Export(const std::string& name, std::string* why = nullptr);
  static std::string NameProblem(const std::string& name);  // the tip; empty when usable
  void ShowExportDialog();
  void HideExportDialog();
  bool ConfirmExport();  // the dialog's 导出: the typed name
  void ShowFiles(int page = 0);
  void TurnListPage(int by);  // 上一页 / 下一页 of the list shown (games or files)
  bool ImportFile(const std::string& path);  // a plain file of at most kImportLimit bytes
  bool ImportClipboard();
  static constexpr size_t kImportLimit = 1 << 20;  // larger than any game's text
  // What the review says about an import beside its result: a problem in the list in place of
  // its rows (false, for the caller to return), a notice over the board for kNoticeSeconds.
  bool ShowImportProblem(const std::string& name, const std::string& why);
  void ShowNotice(const std::string& text);
  static constexpr float kNoticeSeconds = 4;
  static constexpr const char* kMoreGamesNotice = "文件里不止一局棋，打开的是第一局";
  static constexpr const char* kClipboardTooLong = "剪贴板里的文字太长，不是一局棋";
  static std::string ExportFolder();

  // Stepping
  void GoTo(int ply);
  void Step(int delta) { GoTo(ply_ + delta); }
  int Ply() const { return ply_; }
  int FirstListRow() const;              // the move (0 the first) at the top of the list's view
  void OpenListRow(int row);             // a tap on pooled row `row`: the position after its move
  int PlyAtCurve(float fraction) const;  // the position at that fraction of the curve's width

  // Analysis
  void ToggleAnalysis();
  const ReviewRunner& Runner() const { return runner_; }

  // What the screen shows (for tests)
  int ShownBetterMove() const { return shownBetter_; }
  int ShownReply() const { return shownReply_; }
  std::string VerdictText() const;
  const ReviewFacts& Facts() const { return facts_; }
  // Shows "复盘 · <words>" ("复盘" alone for none) on one line of the title's width.
  void FitTitle(const std::string& words);
  int ListPage() const { return page_; }
  bool ShowingFiles() const { return shownList_ == ShownList::Files; }

  // Lifecycle
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Objects, set by the builder
  plat::Ref<plat::Text> title;
  plat::Ref<plat::GameObject> board;
  std::vector<plat::Ref<plat::Image>> pieces;  // 32, hidden when not used
  plat::Ref<plat::Image> lastFrom, lastTo;
  struct Arrow {
    plat::Ref<plat::GameObject> root;
    plat::Ref<plat::Image> shaft, head;
  };
  Arrow better, reply;
  plat::Ref<plat::GameObject> curve;
  plat::Ref<plat::Image> cursor;
  plat::Ref<plat::Text> verdict;
  plat::Ref<plat::Text> notice;
  plat::Ref<plat::GameObject> noticeBand;
  std::array<plat::Ref<plat::Text>, kListRows> rows;
  plat::Ref<plat::ScrollRect> listScroll;
  plat::Ref<plat::Transform> listContent;
  plat::Ref<plat::Text> analyseCaption;
  plat::Ref<plat::GameObject> analyseBtn;
  plat::Ref<plat::Image> progressFill;
  plat::Ref<plat::Text> progressText;
  plat::Ref<plat::GameObject> listPanel;
  std::array<plat::Ref<plat::Text>, kGameRows> gameRows;
  std::array<plat::Ref<plat::Text>, kGameRows> gameMarks;  // the second line of each row
  plat::Ref<plat::Text> listEmpty;
  plat::Ref<plat::Text> listCaption;
  plat::Ref<plat::GameObject> exportDialog;
  plat::Ref<plat::InputField> nameField;
  plat::Ref<plat::Text> exportTip;
  std::string backScene = "Scenes/MenuScene";

 private:
  void redraw();
  void drawBoard();
  void drawArrows();
  void drawCurve();
  void drawList();
  void keepInView(int index);
  void drawProgress();
  plat::Vec2 pointOf(int sq) const;
  void onScored(int ply);
  void startAnalysis();
  // Stops the background review before engine work here (it resumes when this screen is idle).
  static void QuietEngine();
  void keepScores();
  std::optional<data::ArchivedGame> archived_;  // the kept game on screen, if it is one
  std::string writeExport(const std::string& base, std::string* why);
  bool importText(const std::string& text, const std::string& name, std::string why);

  ReviewRunner runner_;
  std::vector<std::array<uint8_t, 256>> boards_;  // the board of each position
  std::vector<std::string> names_;                // the Chinese name of each move
  std::vector<plat::Ref<plat::Image>> segments_, dots_;
  // The rows of one page of the list; `total` rows in all (none: the list's empty text).
  void fillRows(const std::vector<std::string>& texts, int total, std::function<void(size_t)> open);
  static int clampPage(int page, int total);
  void showFilesPage(int page);
  enum class ShownList { Games, Files };
  ShownList shownList_ = ShownList::Games;
  std::vector<data::ArchivedGame> games_;  // the page of games shown
  std::vector<std::string> files_;         // every file of the exports folder, as last read
  ReviewFacts facts_;
  std::array<int, kListRows> rowMoves_{};  // the move each pooled row shows, -1 none
  float boundTop_ = -1;                    // the list's scroll offset the rows are bound at
  int ply_ = 0;
  int page_ = 0;
  int shownBetter_ = 0, shownReply_ = 0;
  bool hasGame_ = false;
  bool flipped_ = false;
};

}  // namespace review
