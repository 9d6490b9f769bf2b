#include "modes/review_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "engine/notation.h"
#include "platform/base/log.h"
#include "platform/scene/event_system.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "platform/services/system.h"
#include "platform/time/time_system.h"
#include "table/sound_manager.h"
#include "ui/review_hook.h"
#include "ui/scene_makers.h"
#include "ui/small_components.h"

namespace review {
namespace {

using namespace scene_makers;
using plat::Vec2;

// The board on the canvas: the art's own pixels (520 x 576 on the 540 scale, carried by kArt)
// drawn at three quarters, so one step between two points is 56 canvas units.
constexpr float kBoardScale = 0.75f;
constexpr float kCell = 56 * kArt * kBoardScale;
constexpr Vec2 kBoardPos{0, 290};
constexpr Vec2 kCurvePos{0, -90};
constexpr Vec2 kCurveSize{640, 150};
constexpr float kRowHeight = 40;

constexpr Color kBetter{0.16f, 0.7f, 0.3f, 0.85f};
constexpr Color kReply{0.85f, 0.15f, 0.12f, 0.85f};
constexpr Color kLine{1.0f, 0.84f, 0.47f, 1};
constexpr Color kMarkColors[4] = {
    {0, 0, 0, 0}, {0.95f, 0.85f, 0.2f, 1}, {0.95f, 0.5f, 0.1f, 1}, {0.9f, 0.12f, 0.1f, 1}};

const char* const kPieceNames[7] = {"Shuai", "Shi", "Xiang", "Ma", "Ju", "Pao", "Bin"};
const char* const kModeNames[7] = {"对局",     "人机对战", "双人对战", "残局闯关",
                                   "棋谱欣赏", "排位赛",   "匹配对局"};

std::string PieceSprite(int pc) {
  return std::string("Chess/") + (pc < 16 ? "RedItem_" : "BlackItem_") + kPieceNames[pc & 7];
}

// Where engine square sq stands on the board, Red at the foot.
Vec2 RedAtFoot(int sq) {
  const float x = static_cast<float>(xq::FILE_X(sq) - 7);
  const float y = 7.5f - static_cast<float>(xq::RANK_Y(sq));
  return {kCell * x, kCell * y};
}

std::string ResultText(int result) {
  switch (result) {
    case 1:
      return "红胜";
    case 2:
      return "和棋";
    case 3:
      return "黑胜";
    default:
      return "未完";
  }
}

// Red's advantage in words: "红优 35", "黑优 120", "均势", "红方杀棋".
std::string AdvantageText(const PositionScore& score, int side) {
  const int red = side == 0 ? score.value : -score.value;
  if (IsMateValue(red)) return red > 0 ? "红方杀棋" : "黑方杀棋";
  if (std::abs(red) < 10) return "均势";
  return (red > 0 ? "红优 " : "黑优 ") + std::to_string(std::abs(red));
}

void OnClick(GameObject* go, std::function<void()> fn) {
  plat::EventTriggerListener::Get(go)->onClick = [fn = std::move(fn)](GameObject*) {
    if (auto* sound = SoundManager::Ins()) sound->PlayBtnSound();
    fn();
  };
}

// A rectangle from a to b, `thick` wide (a plain image turned about its centre).
void Span(plat::Image* image, Vec2 a, Vec2 b, float thick) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  plat::Transform* t = image->transform();
  t->SetAnchoredPosition({(a.x + b.x) / 2, (a.y + b.y) / 2});
  t->SetSizeDelta({len, thick});
  t->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / 3.14159265f});
}

// ---- The scene's objects ----

GameObject* Button(const std::string& name, GameObject* parent, Vec2 pos, const std::string& label,
                   const std::string& sprite = "UI/btn_wood") {
  return AddTextButton(name, parent, pos, {120, 50}, sprite, label, 26);
}

ReviewScreen::Arrow BuildArrow(const std::string& name, GameObject* board, Color color) {
  ReviewScreen::Arrow arrow;
  GameObject* root = Node(name, board);
  arrow.root = root;
  arrow.shaft = AddImage("Shaft", root, {}, {1, 1}, "", color);
  arrow.head = AddImage("Head", root, {}, {30, 30}, "UI/review/arrow_head", color);
  arrow.shaft->raycastTarget = false;
  arrow.head->raycastTarget = false;
  root->SetActive(false);
  return arrow;
}

void BuildBoard(GameObject* canvas, ReviewScreen* s) {
  Image* pad = AddImage("Board", canvas, kBoardPos, Vec2{520, 576} * (kArt * kBoardScale), "pad1");
  pad->raycastTarget = false;
  GameObject* board = pad->gameObject();
  s->board = board;
  s->lastFrom =
      AddImage("LastFrom", board, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_from");
  s->lastTo = AddImage("LastTo", board, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_to");
  for (int i = 0; i < 32; ++i) {
    Image* piece = AddImage("Piece_" + std::to_string(i), board, {},
                            Vec2{56, 56} * (kArt * kBoardScale), "Chess/RedItem_Bin");
    piece->raycastTarget = false;
    piece->gameObject()->SetActive(false);
    s->pieces.emplace_back(piece);
  }
  s->better = BuildArrow("BetterArrow", board, kBetter);
  s->reply = BuildArrow("ReplyArrow", board, kReply);
}

void BuildCurve(GameObject* canvas, ReviewScreen* s) {
  Image* back =
      AddImage("Curve", canvas, kCurvePos, kCurveSize, "", Color{0.1f, 0.07f, 0.05f, 0.8f});
  GameObject* curve = back->gameObject();
  s->curve = curve;
  // Red's advantage is up; the middle line is the level game.
  AddImage("Level", curve, {}, {kCurveSize.x, 1}, "", Color{1, 1, 1, 0.3f})->raycastTarget = false;
  AddLabel("RedUp", curve, {-kCurveSize.x / 2 + 40, kCurveSize.y / 2 - 14}, {80, 24}, "红优", 18,
           kCream);
  AddLabel("BlackDown", curve, {-kCurveSize.x / 2 + 40, -kCurveSize.y / 2 + 14}, {80, 24}, "黑优",
           18, kCream);
  s->cursor = AddImage("Cursor", curve, {}, {2, kCurveSize.y}, "", Color{1, 1, 1, 0.7f});
  s->cursor->raycastTarget = false;
}

void BuildControls(GameObject* canvas, ReviewScreen* s) {
  s->verdict = AddLabel("Verdict", canvas, {0, -200}, {680, 60}, "", 24, kCream);
  GameObject* list = Node("MoveList", canvas, {0, -370}, {640, kRowHeight * 7});
  for (int i = 0; i < ReviewScreen::kListRows; ++i) {
    Text* row =
        AddText("Row_" + std::to_string(i), list, {0, kRowHeight * (3 - static_cast<float>(i))},
                {600, kRowHeight - 2}, "", 24, kCream, TextAnchor::MiddleLeft);
    row->raycastTarget = true;
    s->rows[static_cast<size_t>(i)] = row;
    // A row shows the move that leads to the position after it.
    OnClick(row->gameObject(), [s, i] { s->GoTo(s->FirstListRow() + i + 1); });
  }
  GameObject* bar = Node("Progress", canvas, {0, -530}, {600, 40});
  AddImage("Back", bar, {0, 8}, {600, 14}, "", Color{0, 0, 0, 0.5f})->raycastTarget = false;
  Image* fill = AddImage("Fill", bar, {0, 8}, {600, 14}, "", kLine);
  fill->type = Image::Type::Filled;
  fill->fillMethod = plat::FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  s->progressFill = fill;
  s->progressText = AddLabel("Text", bar, {0, -14}, {600, 28}, "", 20, kCream);

  GameObject* prev = Button("PrevBtn", canvas, {-255, -590}, "上一步");
  GameObject* next = Button("NextBtn", canvas, {255, -590}, "下一步");
  GameObject* analyse = Button("AnalyseBtn", canvas, {-85, -590}, "取消", "UI/btn_gray");
  GameObject* exportBtn = Button("ExportBtn", canvas, {85, -590}, "导出", "UI/btn_green");
  OnClick(exportBtn, [s] { s->ShowExportDialog(); });
  s->analyseBtn = analyse;
  s->analyseCaption = analyse->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  OnClick(prev, [s] { s->Step(-1); });
  OnClick(next, [s] { s->Step(1); });
  OnClick(analyse, [s] { s->ToggleAnalysis(); });
}

void BuildGameList(GameObject* canvas, ReviewScreen* s) {
  GameObject* panel = Node("GameList", canvas);
  Stretch(panel);
  AddShade(panel, 0.6f);
  AddImage("Frame", panel, {0, 0}, {680, 900}, "UI/dialog_bg");
  s->listCaption = AddLabel("Caption", panel, {0, 390}, {400, 60}, "对局记录", 36, kInk);
  GameObject* files =
      AddTextButton("FilesBtn", panel, {235, 390}, {80, 40}, "UI/btn_wood", "文件", 22);
  OnClick(files, [s] {
    if (s->listCaption && s->listCaption->text == "导入文件") {
      s->ShowList(0);
    } else {
      s->ShowFiles(0);
    }
  });
  for (int i = 0; i < ReviewScreen::kGameRows; ++i) {
    Text* row = AddText("Row_" + std::to_string(i), panel, {0, 310 - 64 * static_cast<float>(i)},
                        {600, 56}, "", 22, kInk, TextAnchor::MiddleLeft);
    row->raycastTarget = true;
    s->gameRows[static_cast<size_t>(i)] = row;
  }
  s->listEmpty = AddLabel("Empty", panel, {0, 100}, {600, 120}, "还没有下完的对局", 28, kInk);
  GameObject* up = Button("PageUp", panel, {-220, -380}, "上一页");
  GameObject* down = Button("PageDown", panel, {220, -380}, "下一页");
  GameObject* close = Button("CloseBtn", panel, {0, -380}, "关闭", "UI/btn_gray");
  auto turn = [s](int by) {
    if (s->listCaption && s->listCaption->text == "导入文件") {
      s->ShowFiles(s->ListPage() + by);
    } else {
      s->ShowList(s->ListPage() + by);
    }
  };
  GameObject* paste =
      AddTextButton("PasteBtn", panel, {-225, 390}, {100, 40}, "UI/btn_wood", "剪贴板", 22);
  OnClick(paste, [s] { s->ImportClipboard(); });
  OnClick(up, [turn] { turn(-1); });
  OnClick(down, [turn] { turn(1); });
  OnClick(close, [s] { s->HideList(); });
  s->listPanel = panel;
  panel->SetActive(false);
}

// The name asked before an export: a field over the review, its tip, 导出 and 取消.
void BuildExportDialog(GameObject* canvas, ReviewScreen* s) {
  GameObject* dialog = Node("ExportDialog", canvas);
  Stretch(dialog);
  AddShade(dialog, 0.6f);
  AddImage("Frame", dialog, {0, 0}, {600, 380}, "UI/dialog_bg");
  AddLabel("Caption", dialog, {0, 130}, {500, 56}, "导出棋谱", 34, kInk);
  Image* box =
      AddImage("NameInput", dialog, {0, 40}, {460, 64}, "UI/white", Color{1.0f, 0.98f, 0.92f, 1});
  Text* shown =
      AddLabel("Text", box->gameObject(), {0, 0}, {436, 64}, "", 28, kInk, TextAnchor::MiddleLeft);
  Text* placeholder = AddLabel("Placeholder", box->gameObject(), {0, 0}, {436, 64}, "输入文件名",
                               26, Color{0.55f, 0.5f, 0.45f, 1}, TextAnchor::MiddleLeft);
  auto* field = box->gameObject()->AddComponent<plat::InputField>();
  field->textComponent = shown;
  field->placeholder = placeholder;
  field->characterLimit = 32;
  s->nameField = field;
  s->exportTip = AddLabel("Tip", dialog, {0, -30}, {540, 56}, "", 22, kInk);
  GameObject* ok = Button("OkBtn", dialog, {-110, -120}, "导出", "UI/btn_green");
  GameObject* cancel = Button("CancelBtn", dialog, {110, -120}, "取消", "UI/btn_gray");
  OnClick(ok, [s] { s->ConfirmExport(); });
  OnClick(cancel, [s] { s->HideExportDialog(); });
  s->exportDialog = dialog;
  dialog->SetActive(false);
}

}  // namespace

// ---- The scene ----

void BuildReviewScene(plat::Scene&) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<plat::Camera>()->backgroundColor = Color{0.16f, 0.11f, 0.08f, 1};

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>()->renderMode = plat::Canvas::RenderMode::ScreenSpaceOverlay;
  plat::CanvasScaler* scaler = canvas->AddComponent<plat::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0;
  canvas->AddComponent<CanvasManage>();  // a four-by-three screen matches the height
  canvas->transform()->SetSizeDelta({720, 1280});
  Image* background = AddImage("Background", canvas, {}, {}, "UI/table_bg");
  Stretch(background->gameObject());
  background->raycastTarget = false;

  ReviewScreen* s = canvas->AddComponent<ReviewScreen>();
  s->title = AddLabel("Title", canvas, {0, 595}, {440, 60}, "复盘", 32, kCream);
  GameObject* back = Button("BackBtn", canvas, {-280, 595}, "返回", "UI/btn_gray");
  GameObject* list = Button("ListBtn", canvas, {280, 595}, "对局");
  OnClick(back, [s] { s->Leave(); });
  OnClick(list, [s] { s->ShowList(0); });
  BuildBoard(canvas, s);
  BuildCurve(canvas, s);
  BuildControls(canvas, s);
  BuildGameList(canvas, s);
  BuildExportDialog(canvas, s);
}

bool OpenRecordReview(const TagQiPuInfo& record, std::string backScene) {
  std::string why;
  auto game = ReviewGame::FromIccs(record.m_strChessPoint, record.m_strChessStep, &why);
  if (!game) {
    plat::LogError("复盘: 棋谱 " + std::to_string(record.m_nStageIndex) + " 无法读出: " + why);
    return false;
  }
  ui::OpenReview({game->Fen(), game->MovesText(), record.m_strStageName, std::move(backScene)});
  return true;
}

void RegisterReviewScene() {
  if (!plat::SceneManager::IsRegistered(ui::kReviewSceneName))
    plat::SceneManager::Register(ui::kReviewSceneName, BuildReviewScene);
}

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
  runner_.onFinished = [this] { drawProgress(); };
  std::optional<ui::ReviewRequest> request = ui::TakeReviewRequest();
  if (request) backScene = request->backScene;
  if (request && !request->moves.empty()) {
    std::string why;
    auto game = ReviewGame::FromText(request->startFen, request->moves, &why);
    if (game) {
      game->title = request->title;
      LoadGame(*game, request->blackAtFoot);
      return;
    }
    plat::LogError("复盘: 对局无法读出: " + why);
  }
  redraw();
  ShowList(0);
}

void ReviewScreen::Update() {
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
}

void ReviewScreen::OnDestroy() {
  runner_.Cancel();
  plat::ClearQuitGuard(this);
}

void ReviewScreen::Leave() {
  runner_.Cancel();
  plat::SceneManager::LoadScene(backScene);
}

// ---- Games ----

void ReviewScreen::LoadGame(const ReviewGame& game, bool blackAtFoot) {
  runner_.SetGame(game);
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
  if (title) title->text = game.title.empty() ? "复盘" : "复盘 · " + game.title;
  ply_ = 0;
  HideList();
  startAnalysis();
  redraw();
}

void ReviewScreen::fillRows(const std::vector<std::string>& texts, std::function<void(size_t)> open,
                            int page) {
  const int pages = std::max(1, (static_cast<int>(texts.size()) + kGameRows - 1) / kGameRows);
  page_ = std::clamp(page, 0, pages - 1);
  for (int i = 0; i < kGameRows; ++i) {
    Text* row = gameRows[static_cast<size_t>(i)].get();
    if (!row) continue;
    const size_t at = static_cast<size_t>(page_ * kGameRows + i);
    row->gameObject()->SetActive(at < texts.size());
    if (at >= texts.size()) continue;
    row->text = texts[at];
    OnClick(row->gameObject(), [open, at] { open(at); });
  }
  if (listEmpty) listEmpty->gameObject()->SetActive(texts.empty());
  if (listPanel) listPanel->SetActive(true);
}

void ReviewScreen::ShowList(int page) {
  games_ = data::GameArchive::OfDataFolder().Newest(10000);
  std::vector<std::string> texts;
  for (const data::ArchivedGame& g : games_) {
    const int plies = static_cast<int>(std::count(g.moves.begin(), g.moves.end(), ' ')) +
                      (g.moves.empty() ? 0 : 1);
    const std::string mode = g.mode >= 0 && g.mode < 7 ? kModeNames[g.mode] : kModeNames[0];
    texts.push_back(g.playedAt.substr(0, 16) + "  " + mode + "  " + g.red + " 对 " + g.black +
                    "  " + ResultText(g.result) + "  " + std::to_string(plies) + "步");
  }
  if (listCaption) listCaption->text = "对局记录";
  if (listEmpty) listEmpty->text = "还没有下完的对局";
  fillRows(
      texts, [this](size_t at) { OpenArchived(games_[at]); }, page);
}

std::string ReviewScreen::ExportFolder() {
  return (std::filesystem::path(plat::DataFolder()) / "exports").string();
}

void ReviewScreen::ShowFiles(int page) {
  files_.clear();
  std::error_code ec;
  // Newest first: by the time each was written, then by name (the files of one export).
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  for (const auto& entry : std::filesystem::directory_iterator(ExportFolder(), ec))
    if (entry.is_regular_file(ec))
      found.emplace_back(entry.last_write_time(ec), entry.path().filename().string());
  std::sort(found.rbegin(), found.rend());
  for (auto& [when, name] : found) files_.push_back(std::move(name));
  if (listCaption) listCaption->text = "导入文件";
  if (listEmpty) listEmpty->text = "exports 文件夹里还没有棋谱文件";
  fillRows(
      files_, [this](size_t at) { ImportFile(ExportFolder() + "/" + files_[at]); }, page);
}

bool ReviewScreen::ImportFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return importText(text, std::filesystem::path(path).filename().string(), in ? "" : "读不出文件");
}

bool ReviewScreen::ImportClipboard() {
  const std::string text = plat::GetClipboardText();
  return importText(text, "剪贴板", text.empty() ? "剪贴板里没有文字" : "");
}

bool ReviewScreen::importText(const std::string& text, const std::string& name, std::string why) {
  const bool wasRunning = runner_.Running();
  runner_.Cancel();  // no engine work beside the review's search (see OpenArchived)
  std::optional<ParsedGame> parsed;
  // A text larger than any game is refused unread.
  if (why.empty() && text.size() > 1 << 20) why = "内容太长";
  if (why.empty()) parsed = ParseGame(text, &why);
  if (!parsed) {
    if (why.empty()) why = "看不懂";
    plat::LogError("复盘: " + name + " 无法读出: " + why);
    if (wasRunning) startAnalysis();
    drawProgress();
    // The list says what is wrong, in place of its rows.
    for (auto& row : gameRows)
      if (row) row->gameObject()->SetActive(false);
    if (listEmpty) {
      listEmpty->text = name + "\n" + why;
      listEmpty->gameObject()->SetActive(true);
    }
    return false;
  }
  parsed->game.title = name;
  header_ = parsed->header;
  LoadGame(parsed->game);
  return true;
}

std::string ReviewScreen::Export() {
  if (!hasGame_) return "";
  std::error_code ec;
  std::string stamp = data::ArchiveTimeNow();
  for (char& c : stamp)
    if (c == ' ' || c == ':') c = c == ' ' ? '-' : '.';
  std::string base = ExportFolder() + "/" + stamp;
  for (int n = 2; std::filesystem::exists(base + ".pgn", ec); ++n)
    base = ExportFolder() + "/" + stamp + "-" + std::to_string(n);
  return writeExport(base, nullptr);
}

std::string ReviewScreen::NameProblem(const std::string& name) {
  if (name.find_first_not_of(' ') == std::string::npos) return "请输入文件名";
  if (name.size() > 96) return "文件名太长";
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  if (control || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos)
    return "文件名不能含有 / \\ .. 或控制字符";
  return "";
}

std::string ReviewScreen::Export(const std::string& name, std::string* why) {
  std::string problem = hasGame_ ? NameProblem(name) : "没有可导出的对局";
  const std::string base = ExportFolder() + "/" + name;
  std::error_code ec;
  if (problem.empty())
    for (const char* ext : {".pgn", ".wxf.txt", ".iccs.txt"})
      if (problem.empty() && std::filesystem::exists(base + ext, ec))
        problem = "exports 里已有 " + name + ext;
  if (!problem.empty()) {
    if (why) *why = problem;
    return "";
  }
  return writeExport(base, why);
}

std::string ReviewScreen::writeExport(const std::string& base, std::string* why) {
  const ReviewGame& game = runner_.Game();
  GameHeader header = header_;
  if (header.event.empty()) header.event = game.title;
  if (header.date.empty()) {
    header.date = data::ArchiveTimeNow().substr(0, 10);
    std::replace(header.date.begin(), header.date.end(), '-', '.');
  }
  std::vector<int> values;
  std::vector<std::string> marks;
  if (runner_.Finished()) {
    for (int i = 0; i < game.Plies(); ++i) {
      const int v = runner_.Score(i + 1).value;
      values.push_back(SideToMoveAt(game, i + 1) == 0 ? v : -v);
      marks.push_back(MarkName(runner_.Verdict(i)));
    }
  }
  // The WXF names are found by playing the moves on an engine object: the review's search stops
  // meanwhile and goes on after (see OpenArchived).
  const bool wasRunning = runner_.Running();
  runner_.Cancel();
  std::error_code ec;
  std::filesystem::create_directories(ExportFolder(), ec);
  const std::string pgn =
      ToPgn(game, header, values.empty() ? nullptr : &values, marks.empty() ? nullptr : &marks);
  const std::pair<std::string, std::string> files[3] = {{base + ".pgn", pgn},
                                                        {base + ".wxf.txt", ToWxfText(game)},
                                                        {base + ".iccs.txt", ToIccsText(game)}};
  bool ok = true;
  for (const auto& [path, text] : files) {
    // "x": a file that appeared meanwhile is left alone.
    std::FILE* out = ok ? std::fopen(path.c_str(), "wbx") : nullptr;
    ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out) ok = std::fclose(out) == 0 && ok;
  }
  if (wasRunning) startAnalysis();
  const std::string name = std::filesystem::path(base).filename().string();
  if (ok) plat::SetClipboardText(pgn);
  if (progressText)
    progressText->text = ok ? "已导出 exports/" + name + ".pgn，已复制到剪贴板" : "导出失败";
  if (!ok) {
    plat::LogError("复盘: 导出失败: " + base);
    if (why) *why = "导出失败";
  }
  return ok ? base + ".pgn" : "";
}

void ReviewScreen::ShowExportDialog() {
  if (!hasGame_ || !exportDialog) return;
  if (nameField) nameField->SetText("");
  if (exportTip) exportTip->text = "写入 exports 文件夹，并复制到剪贴板";
  exportDialog->SetActive(true);
  if (nameField) nameField->ActivateInputField();
}

void ReviewScreen::HideExportDialog() {
  if (exportDialog) exportDialog->SetActive(false);
}

bool ReviewScreen::ConfirmExport() {
  std::string why;
  const std::string path = Export(nameField ? nameField->text() : "", &why);
  if (path.empty()) {
    if (exportTip) exportTip->text = why;
    return false;
  }
  HideExportDialog();
  return true;
}

void ReviewScreen::HideList() {
  if (listPanel) listPanel->SetActive(false);
}

void ReviewScreen::OpenArchived(const data::ArchivedGame& g) {
  // Reading a game makes moves on an engine object of its own, but the search's distance is
  // class-wide: the review's search must not run meanwhile.
  const bool wasRunning = runner_.Running();
  runner_.Cancel();
  std::string why;
  auto game = ReviewGame::FromText(g.startFen, g.moves, &why);
  if (!game) {
    plat::LogError("复盘: 对局无法读出: " + why);
    if (wasRunning) startAnalysis();
    return;
  }
  const std::string mode = g.mode >= 0 && g.mode < 7 ? kModeNames[g.mode] : kModeNames[0];
  game->title = g.playedAt.substr(0, 16) + " " + mode;
  header_ = GameHeader{mode, g.playedAt.substr(0, 10), g.red, g.black, g.result};
  std::replace(header_.date.begin(), header_.date.end(), '-', '.');
  LoadGame(*game, g.playerSide == 1);  // the board turned for a player who had Black
}

// ---- Stepping and analysis ----

void ReviewScreen::GoTo(int ply) {
  if (!hasGame_) return;
  ply_ = std::clamp(ply, 0, runner_.Game().Plies());
  redraw();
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
  runner_.Start(time->dispatch());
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

// ---- Drawing ----

Vec2 ReviewScreen::pointOf(int sq) const {
  return RedAtFoot(flipped_ ? xq::SQUARE_FLIP(sq) : sq);
}

void ReviewScreen::redraw() {
  drawBoard();
  drawArrows();
  drawCurve();
  drawList();
  drawProgress();
}

void ReviewScreen::drawBoard() {
  size_t used = 0;
  if (hasGame_) {
    const auto& squares = boards_[static_cast<size_t>(ply_)];
    for (int sq = 0; sq < 256 && used < pieces.size(); ++sq) {
      const int pc = squares[static_cast<size_t>(sq)];
      if (pc == 0) continue;
      Image* piece = pieces[used++].get();
      if (!piece) continue;
      piece->sprite = PieceSprite(pc);
      piece->transform()->SetAnchoredPosition(pointOf(sq));
      piece->gameObject()->SetActive(true);
    }
  }
  for (size_t i = used; i < pieces.size(); ++i)
    if (pieces[i]) pieces[i]->gameObject()->SetActive(false);
  const int last = hasGame_ && ply_ > 0 ? runner_.Game().moves[static_cast<size_t>(ply_ - 1)] : 0;
  const std::pair<Image*, int> markers[2] = {{lastFrom.get(), xq::SRC(last)},
                                             {lastTo.get(), xq::DST(last)}};
  for (const auto& [marker, sq] : markers) {
    if (!marker) continue;
    marker->gameObject()->SetActive(last != 0);
    if (last != 0) marker->transform()->SetAnchoredPosition(pointOf(sq));
  }
}

void ReviewScreen::placeArrow(Arrow& arrow, int mv) {
  GameObject* root = arrow.root.get();
  if (!root) return;
  root->SetActive(mv != 0);
  if (mv == 0 || !arrow.shaft || !arrow.head) return;
  const Vec2 a = pointOf(xq::SRC(mv)), b = pointOf(xq::DST(mv));
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const Vec2 u{d.x / len, d.y / len};
  // The shaft stops where the head begins; the head's tip stops short of the point's centre,
  // so a piece standing there stays readable.
  const Vec2 tip{b.x - u.x * 8, b.y - u.y * 8};
  const Vec2 base{tip.x - u.x * 30, tip.y - u.y * 30};
  Span(arrow.shaft.get(), a, {base.x + u.x * 2, base.y + u.y * 2}, 10);
  Span(arrow.head.get(), base, tip, 30);
}

void ReviewScreen::drawArrows() {
  shownBetter_ = shownReply_ = 0;
  std::string line;
  if (hasGame_ && ply_ > 0) {
    const int index = ply_ - 1;
    const ReviewGame& game = runner_.Game();
    const int side = SideToMoveAt(game, index);
    const std::string who = side == 0 ? "红" : "黑";
    line =
        "第" + std::to_string(index + 1) + "步 " + who + " " + names_[static_cast<size_t>(index)];
    const PositionScore& before = runner_.Score(index);
    const PositionScore& after = runner_.Score(ply_);
    if (!before.scored || !after.scored) {
      line += "  分析中…";
    } else {
      const MoveVerdict v = runner_.Verdict(index);
      if (v.mark != MoveMark::None) {
        shownBetter_ = v.betterMove;
        shownReply_ = v.punishingReply;
        // The better move is named on the board before the move, the reply on the board after.
        std::string better =
            xq::notation::MoveToChinese(boards_[static_cast<size_t>(index)].data(), v.betterMove);
        line += "  " + MarkName(v) + "，应走 " + better;
        if (v.punishingReply != 0) {
          line += "，对方 " + xq::notation::MoveToChinese(boards_[static_cast<size_t>(ply_)].data(),
                                                          v.punishingReply);
        }
      } else {
        line += "  " + AdvantageText(after, SideToMoveAt(game, ply_));
      }
    }
  } else if (hasGame_) {
    line = "开局  " + (runner_.Score(0).scored
                           ? AdvantageText(runner_.Score(0), SideToMoveAt(runner_.Game(), 0))
                           : std::string("分析中…"));
  }
  if (verdict) verdict->text = line;
  placeArrow(better, shownBetter_);
  placeArrow(reply, shownReply_);
}

void ReviewScreen::drawCurve() {
  if (!hasGame_) return;
  const ReviewGame& game = runner_.Game();
  const int n = std::max(1, game.Plies());
  auto at = [&](int ply) {
    const float x =
        -kCurveSize.x / 2 + kCurveSize.x * static_cast<float>(ply) / static_cast<float>(n);
    const float adv = static_cast<float>(RedAdvantage(runner_.Score(ply), SideToMoveAt(game, ply)));
    return Vec2{x, (kCurveSize.y / 2 - 4) * adv / static_cast<float>(kCurveCap)};
  };
  for (int i = 0; i < game.Plies(); ++i) {
    Image* seg = segments_[static_cast<size_t>(i)].get();
    Image* dot = dots_[static_cast<size_t>(i)].get();
    const bool both = runner_.Score(i).scored && runner_.Score(i + 1).scored;
    if (seg) {
      seg->gameObject()->SetActive(both);
      if (both) Span(seg, at(i), at(i + 1), 3);
    }
    if (dot) {
      const MoveMark mark = both ? runner_.Verdict(i).mark : MoveMark::None;
      dot->gameObject()->SetActive(mark != MoveMark::None);
      if (mark != MoveMark::None) {
        dot->color = kMarkColors[static_cast<int>(mark)];
        dot->transform()->SetAnchoredPosition(at(i + 1));
      }
    }
  }
  if (cursor) cursor->transform()->SetAnchoredPosition({at(ply_).x, 0});
}

int ReviewScreen::FirstListRow() const {
  // The move that led to the position shown sits in the fourth row when it can.
  const int plies = hasGame_ ? runner_.Game().Plies() : 0;
  return std::max(0, std::min(ply_ - 1 - 3, plies - kListRows));
}

void ReviewScreen::drawList() {
  const int plies = hasGame_ ? runner_.Game().Plies() : 0;
  const int first = FirstListRow();
  for (int i = 0; i < kListRows; ++i) {
    Text* row = rows[static_cast<size_t>(i)].get();
    if (!row) continue;
    const int index = first + i;
    row->gameObject()->SetActive(index < plies);
    if (index >= plies) continue;
    const int side = SideToMoveAt(runner_.Game(), index);
    std::string text = std::to_string(index + 1) + ". " + (side == 0 ? "红 " : "黑 ") +
                       names_[static_cast<size_t>(index)];
    const MoveVerdict v = runner_.Verdict(index);
    if (v.mark != MoveMark::None) text += "  " + MarkName(v);
    row->text = text;
    row->color = index == ply_ - 1 ? kGoldText : kCream;
  }
}

void ReviewScreen::drawProgress() {
  const int total = hasGame_ ? runner_.Positions() : 0;
  const int done = hasGame_ ? runner_.ScoredCount() : 0;
  if (progressFill) progressFill->fillAmount = total > 0 ? static_cast<float>(done) / total : 0;
  std::string text;
  if (!hasGame_) {
    text = "";
  } else if (runner_.Finished()) {
    text = "分析完成";
  } else {
    text = (runner_.Running() ? "分析中 " : "已暂停 ") + std::to_string(done) + "/" +
           std::to_string(total);
  }
  if (progressText) progressText->text = text;
  if (analyseBtn) analyseBtn->SetActive(hasGame_ && !runner_.Finished());
  if (analyseCaption) analyseCaption->text = runner_.Running() ? "取消" : "继续";
}

}  // namespace review
