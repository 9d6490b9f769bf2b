/*
 * Builds the object tree of the review scene and ties its controls to ReviewScreen.
 * BuildReviewScene makes the canvas, puts the ReviewScreen component on it, then lets one function
 * per region add its objects and store references to them in the screen's public fields. Nothing
 * is drawn from a game here: objects start empty or hidden, and the screen fills them through
 * those references. Click handlers hold the plain screen pointer, so the screen must exist before
 * any region is built. OpenRecordReview is a way in from a game record: it checks the moves and
 * leaves a request for the screen's Start.
 */
#include "modes/review_screen.h"

#include <string>
#include <utility>

#include "modes/background_review.h"
#include "modes/mistake_deck_screen.h"
#include "modes/review_screen_parts.h"
#include "platform/base/log.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/world.h"
#include "ui/review_hook.h"
#include "ui/small_components.h"

namespace review {
namespace {

using namespace parts;

// ---- The scene's objects ----

GameObject* Button(const std::string& name, GameObject* parent, Vec2 pos, const std::string& label,
                   const std::string& sprite = "UI/btn_wood") {
  // The size and font are fixed here; buttons of another size call AddTextButton directly.
  return AddTextButton(name, parent, pos, {120, 50}, sprite, label, 26);
}

// A press on the curve goes to the position under it, and a drag along it follows the pointer.
class CurvePointer : public plat::Component,
                     public plat::IPointerDownHandler,
                     public plat::IBeginDragHandler,
                     public plat::IDragHandler {
 public:
  // Set by BuildCurve; while it is null, presses are ignored.
  ReviewScreen* screen = nullptr;
  void OnPointerDown(plat::PointerEventData& e) override { follow(e); }
  void OnBeginDrag(plat::PointerEventData& e) override { follow(e); }
  void OnDrag(plat::PointerEventData& e) override { follow(e); }

 private:
  // Turns the pointer's place into a fraction of the curve's width: with the strip at x 100 and
  // 400 wide, a pointer at 300 gives 0.5, which is position 30 of a game of 60 plies. A drag may
  // leave the strip and give a fraction below 0 or above 1; PlyAtCurve clamps the result to the
  // first or last position. The width test keeps a strip without width from dividing by zero.
  void follow(const plat::PointerEventData& e) {
    const plat::Rect r = transform()->ScreenRect();
    if (screen && r.w > 0) screen->GoTo(screen->PlyAtCurve((e.position.x - r.x) / r.w));
  }
};

// The shaft's unit size and both parts' zero positions are only starting values, so the root stays
// hidden until an arrow is to be shown. Neither part takes raycasts, so an arrow never catches a
// press.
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
  // The pad, the markers and the pieces share the factor kArt * kBoardScale; changing it for one
  // alone would put the pieces out of proportion to the board.
  Image* pad = AddImage("Board", canvas, kBoardPos, Vec2{520, 576} * (kArt * kBoardScale), "pad1");
  pad->raycastTarget = false;
  GameObject* board = pad->gameObject();
  s->board = board;
  // Creation order is drawing order among siblings: the markers come first to lie under the
  // pieces, and the arrows last to lie over them.
  s->lastFrom =
      AddImage("LastFrom", board, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_from");
  s->lastTo = AddImage("LastTo", board, {}, Vec2{64, 64} * (kArt * kBoardScale), "Chess/last_to");
  // Both sides have 16 pieces at most, so 32 images cover any position. The sprite given is only a
  // starting one.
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
  // LoadGame also hangs each game's segments and mark dots below this object, so their positions
  // are relative to the curve's.
  s->curve = curve;
  // Red's advantage is up; the middle line is the level game.
  AddImage("Level", curve, {}, {kCurveSize.x, 1}, "", Color{1, 1, 1, 0.3f})->raycastTarget = false;
  AddLabel("RedUp", curve, {-kCurveSize.x / 2 + 40, kCurveSize.y / 2 - 14}, {80, 24}, "红优", 18,
           kCream);
  AddLabel("BlackDown", curve, {-kCurveSize.x / 2 + 40, -kCurveSize.y / 2 + 14}, {80, 24}, "黑优",
           18, kCream);
  // LoadGame moves the cursor behind the last sibling again after adding a game's segments and
  // dots, which would otherwise cover it.
  s->cursor = AddImage("Cursor", curve, {}, {2, kCurveSize.y}, "", Color{1, 1, 1, 0.7f});
  s->cursor->raycastTarget = false;
  // The backing image is left as a raycast target, unlike the level line and the cursor, so
  // presses on the strip reach this handler.
  curve->AddComponent<CurvePointer>()->screen = s;
}

void BuildControls(GameObject* canvas, ReviewScreen* s) {
  s->verdict = AddLabel("Verdict", canvas, {0, -200}, {680, 60}, "", 24, kCream);
  // A notice over the foot of the board, on a dark band so it reads over the pieces.
  Image* band =
      AddImage("Notice", canvas, {0, 40}, {680, 56}, "", Color{0.1f, 0.07f, 0.05f, 0.85f});
  band->raycastTarget = false;
  s->notice = AddLabel("Text", band->gameObject(), {}, {660, 56}, "", 24, kGoldText);
  s->noticeBand = band->gameObject();
  band->gameObject()->SetActive(false);
  // The move list scrolls (drag, wheel, inertia) over a pool of rows bound to the moves under
  // the view as it moves, so a game of a thousand moves costs eight rows.
  GameObject* list = Node("MoveList", canvas, kListPos, {640, kRowHeight * kListView});
  list->AddComponent<plat::RectMask2D>();
  list->AddComponent<Image>()->color = Color{1, 1, 1, 0};  // clear, but a drag starts on it
  GameObject* content = Node("Content", list);
  // Anchored to the view's top edge and stretched across it, so a size delta of 0 in x means the
  // full width, and the y position tells how far the list has scrolled. Update compares that y
  // with the offset the rows were last bound at. The height stays 0 until LoadGame sets it to
  // kRowHeight times the number of moves.
  content->transform()->SetAnchors({0, 1}, {1, 1});
  content->transform()->SetPivot({0.5f, 1});
  content->transform()->SetSizeDelta({0, 0});
  auto* scroll = list->AddComponent<plat::ScrollRect>();
  scroll->content = content->transform();
  scroll->horizontal = false;
  scroll->movementType = plat::ScrollRect::MovementType::Elastic;
  scroll->scrollSensitivity = kRowHeight / plat::ScrollRect::kWheelStep;  // a row a wheel step
  s->listScroll = scroll;
  s->listContent = content->transform();
  for (int i = 0; i < ReviewScreen::kListRows; ++i) {
    Text* row = AddText("Row_" + std::to_string(i), content, {}, {600, kRowHeight - 2}, "", 24,
                        kCream, TextAnchor::MiddleLeft);
    // Anchor and pivot both sit at the top, so a row's y is its distance from the start of the
    // list, whatever the content's height.
    row->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->transform()->SetPivot({0.5f, 1});
    row->raycastTarget = true;
    row->gameObject()->SetActive(false);
    s->rows[static_cast<size_t>(i)] = row;
    // The handler holds the pool index, not a move: OpenListRow looks up the move bound to the row
    // at the time of the tap, so scrolling needs no new handlers.
    OnClick(row->gameObject(), [s, i] { s->OpenListRow(i); });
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

  // The four buttons stand 170 apart (-255, -85, 85, 255); at 120 wide that leaves gaps of 50.
  GameObject* prev = Button("PrevBtn", canvas, {-255, -590}, "上一步");
  GameObject* next = Button("NextBtn", canvas, {255, -590}, "下一步");
  GameObject* analyse = Button("AnalyseBtn", canvas, {-85, -590}, "取消", "UI/btn_gray");
  GameObject* exportBtn = Button("ExportBtn", canvas, {85, -590}, "导出", "UI/btn_green");
  OnClick(exportBtn, [s] { s->ShowExportDialog(); });
  s->analyseBtn = analyse;
  // The lookup goes by the child's name, so the button's label must go on being called "Text".
  s->analyseCaption = analyse->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  OnClick(prev, [s] { s->Step(-1); });
  OnClick(next, [s] { s->Step(1); });
  OnClick(analyse, [s] { s->ToggleAnalysis(); });
}

// One panel serves both the kept games and the export files. Its rows get their text and click
// handlers from fillRows each time a page is shown, so none are attached here.
void BuildGameList(GameObject* canvas, ReviewScreen* s) {
  GameObject* panel = Node("GameList", canvas);
  Stretch(panel);
  AddShade(panel, 0.6f);
  AddImage("Frame", panel, {0, 0}, {680, 900}, "UI/dialog_bg");
  s->listCaption = AddLabel("Caption", panel, {0, 390}, {400, 60}, "对局记录", 36, kInk);
  GameObject* files =
      AddTextButton("FilesBtn", panel, {235, 390}, {80, 40}, "UI/btn_wood", "文件", 22);
  // Both lists share one page number, so switching starts the other at page 0.
  OnClick(files, [s] {
    if (s->ShowingFiles()) {
      s->ShowList(0);
    } else {
      s->ShowFiles(0);
    }
  });
  for (int i = 0; i < ReviewScreen::kGameRows; ++i) {
    // Rows are 64 apart and 56 high: row 0 is centred at 310 and row 9 at 310 - 576 = -266, which
    // ends above the page buttons at -380.
    Text* row = AddText("Row_" + std::to_string(i), panel, {0, 310 - 64 * static_cast<float>(i)},
                        {600, 56}, "", 22, kInk, TextAnchor::UpperLeft);
    row->raycastTarget = true;
    s->gameRows[static_cast<size_t>(i)] = row;
    // The second line of a kept game's row: its counts of 失误 and 败着 once reviewed.
    Text* marks = AddText("Marks", row->gameObject(), {0, -16}, {600, 24}, "", 18,
                          Color{0.6f, 0.2f, 0.1f, 1}, TextAnchor::MiddleLeft);
    marks->raycastTarget = false;
    s->gameMarks[static_cast<size_t>(i)] = marks;
  }
  s->listEmpty = AddLabel("Empty", panel, {0, 100}, {600, 120}, "还没有下完的对局", 28, kInk);
  GameObject* up = Button("PageUp", panel, {-220, -380}, "上一页");
  GameObject* down = Button("PageDown", panel, {220, -380}, "下一页");
  GameObject* close = Button("CloseBtn", panel, {0, -380}, "关闭", "UI/btn_gray");
  GameObject* paste =
      AddTextButton("PasteBtn", panel, {-225, 390}, {100, 40}, "UI/btn_wood", "剪贴板", 22);
  OnClick(paste, [s] { s->ImportClipboard(); });
  // The mistake deck of the games in this list, just below the frame.
  GameObject* deck =
      AddTextButton("DeckBtn", panel, {0, -488}, {160, 50}, "UI/btn_green", "错题本", 24);
  OnClick(deck, [] { OpenDeck(ui::kReviewSceneName); });
  OnClick(up, [s] { s->TurnListPage(-1); });
  OnClick(down, [s] { s->TurnListPage(1); });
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
  // The dialog's active state is also what Update and the quit guard test to tell that a name is
  // being asked, so it must start inactive or the arrow keys would not step.
  dialog->SetActive(false);
}

}  // namespace

GameObject* parts::SceneCanvas() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<plat::Camera>()->backgroundColor = Color{0.16f, 0.11f, 0.08f, 1};
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<plat::Canvas>()->renderMode = plat::Canvas::RenderMode::ScreenSpaceOverlay;
  plat::CanvasScaler* scaler = canvas->AddComponent<plat::CanvasScaler>();
  // Positions in the scene are in these units, measured from the canvas centre: the title at y 595
  // with height 60 reaches 625, just inside the top edge at 640.
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0;
  canvas->AddComponent<CanvasManage>();
  canvas->transform()->SetSizeDelta({720, 1280});
  Image* background = AddImage("Background", canvas, {}, {}, "UI/table_bg");
  Stretch(background->gameObject());
  background->raycastTarget = false;
  return canvas;
}

// ---- The scene ----

void BuildReviewScene(plat::Scene&) {
  GameObject* canvas = SceneCanvas();

  // Added before the regions, since they write into its fields. Those must be filled before Start
  // runs, which may show the game list at once.
  ReviewScreen* s = canvas->AddComponent<ReviewScreen>();
  s->title = AddLabel("Title", canvas, {0, 595}, {kTitleWidth, 60}, "复盘", kTitleFont, kCream);
  s->title->horizontalOverflow = Text::Wrap::Overflow;  // one line, fitted (FitTitle)
  GameObject* back = Button("BackBtn", canvas, {-280, 595}, "返回", "UI/btn_gray");
  GameObject* list = Button("ListBtn", canvas, {280, 595}, "对局");
  OnClick(back, [s] { s->Leave(); });
  OnClick(list, [s] { s->ShowList(0); });
  // The list panel and the dialog are built after the board, curve and controls, so that they
  // cover them when shown.
  BuildBoard(canvas, s);
  BuildCurve(canvas, s);
  BuildControls(canvas, s);
  BuildGameList(canvas, s);
  BuildExportDialog(canvas, s);
}

// The record is parsed here and passed on as position and move text, which Start parses again. A
// record that cannot be read thus fails before any request is made, and the caller's scene stays.
bool OpenRecordReview(const TagQiPuInfo& record, std::string backScene) {
  // Reading the record makes moves on an engine object: no background search meanwhile.
  if (BackgroundReview* bg = BackgroundReview::Ins()) bg->StopForEngineWork();
  std::string why;
  auto game = ReviewGame::FromIccs(record.m_strChessPoint, record.m_strChessStep, &why);
  if (!game) {
    plat::LogError("复盘: 棋谱 " + std::to_string(record.m_nStageIndex) + " 无法读出: " + why);
    return false;
  }
  // The values are matched by position, so their order must follow ReviewRequest's fields. No kept
  // game is set, so Start uses the record's name as the title and the scores are not stored. If
  // the move text is empty, Start shows the game list instead.
  ui::OpenReview({game->Fen(), game->MovesText(), record.m_strStageName, std::move(backScene)});
  return true;
}

// Registering only hands over the builder; no object is made until the scene is built.
void RegisterReviewScene() {
  if (!plat::SceneManager::IsRegistered(ui::kReviewSceneName))
    plat::SceneManager::Register(ui::kReviewSceneName, BuildReviewScene);
}

}  // namespace review
