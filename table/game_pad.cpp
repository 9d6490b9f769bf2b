// GamePad: set-up of a game, the point/square coordinates, the piece objects and their
// animations. The turns are in game_pad_turns.cpp, the end of the game in game_pad_rules.cpp.
#include "table/game_pad.h"

#include <algorithm>
#include <cctype>

#include "data/json_manager.h"
#include "engine/facade.h"
#include "platform/base/log.h"
#include "platform/scene/tween_shortcuts.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/time/clock.h"
#include "profile/define_data.h"
#include "table/game_end.h"
#include "table/game_pad_view.h"
#include "table/game_snapshot.h"
#include "table/sound_manager.h"
#include "table/tag.h"
#include "table/turn_marks.h"

using plat::GameObject;
using plat::Vec3;

namespace {

xq::DllInterfaceManager& Dll() {
  return xq::DllInterfaceManager::Instance();
}

Tag* TagOf(GameObject* obj) {
  return obj ? obj->GetComponent<Tag>() : nullptr;
}

// The kind of a piece object from its name: "Image_RedItem_Pao2" -> "Pao".
std::string KindOfPieceName(const std::string& name) {
  std::string part;
  int underscores = 0;
  for (char c : name) {
    if (c == '_') {
      if (++underscores == 3) break;
      continue;
    }
    if (underscores == 2 && !std::isdigit(static_cast<unsigned char>(c))) part += c;
  }
  return part;
}

constexpr FIGHT_SCENE_MODE Mode(int n) {
  return static_cast<FIGHT_SCENE_MODE>(n);
}

}  // namespace

GamePad::GamePad() {
  m_vecMoves.reserve(1024);  // a whole game's history: no allocation while it is played
}

GamePad::~GamePad() {
  stopWorker();
}

// ---- Lifecycle ----

void GamePad::Awake() {
  findSceneObjects();
  ChessBoardView::SetCurrent(this, this);
  BindMethod("OnAIMoveAck", [this] { OnAIMoveAck(); });
  BindMethod("UndoSecondMove", [this] { UndoSecondMove(); });
}

void GamePad::OnDestroy() {
  // Leaving the table while the computer thinks: the search is stopped and its result, should
  // it still be posted, is never applied.
  stopWorker();
}

void GamePad::findSceneObjects() {
  // The board cannot work without these: a missing one is logged with the scene it was
  // looked for in.
  auto find = [](plat::Ref<GameObject>& field, const char* name) {
    if (!field) field = GameObject::FindOrLog(name);
  };
  find(ChessObj, "Chess");
  find(MovePosItem, "MovePosItem");
  find(mMoveItemBeginPos_People, "mMoveItemBeginPos_People");
  find(mMoveItemEndPos_People, "mMoveItemEndPos_People");
}

std::string& GamePad::pointName(std::string& out, int x, int y) const {
  out.assign("ImagePos_");
  out += std::to_string(x);
  out += '_';
  out += std::to_string(y);
  return out;
}

void GamePad::cachePoints() {
  // A point missing here would be a square no tap can reach: logged once, at the set-up.
  for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x)
    for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y)
      if (!m_points[x][y]) m_points[x][y] = GameObject::FindOrLog(pointName(_imagestr2, x, y));
  listenToBoard();
}

void GamePad::listenToBoard() {
  // The board holding the pieces, the points and the markers hears every press that the event
  // system gives to something on it; without one the points listen themselves.
  plat::Ref<GamePad> self(this);
  auto listen = [self](GameObject* go) {
    if (!go) return;
    // The press, not the click: the board answers as the finger lands, as it always has.
    plat::EventTriggerListener::Get(go)->onPress = [self](GameObject*) {
      if (GamePad* pad = self.get()) pad->boardPressed();
    };
  };
  plat::Transform* board = ChessObj ? ChessObj->transform()->parent() : nullptr;
  if (board) {
    listen(board->gameObject());
    return;
  }
  for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x)
    for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y)
      listen(m_points[x][y].get());
}

void GamePad::boardPressed() {
  // Taps count from the first set-up on.
  auto* events = plat::EventSystem::current();
  if (!m_Data || !events) return;
  const Vec3 p = plat::Input::mousePosition();
  m_Data->position = {p.x, p.y};
  m_Data->pressPosition = m_Data->position;
  results.clear();
  events->RaycastAll(*m_Data, results);
  // The first board point among the objects under the finger, found in the cached table.
  for (const auto& hit : results) {
    for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x) {
      for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y) {
        if (hit.gameObject && m_points[x][y].get() == hit.gameObject) {
          m_pressX = x;
          m_pressY = y;
          m_pressFrame = plat::Time::frameCount();
          return;
        }
      }
    }
  }
}

GameObject* GamePad::PointObject(int x, int y) {
  if (x < 0 || x > 15 || y < 0 || y > 15) return nullptr;
  if (!m_points[x][y]) m_points[x][y] = GameObject::Find(pointName(_imagestr2, x, y));
  return m_points[x][y].get();
}

// ---- Set-up ----

void GamePad::StartGame() {
  m_ptagChess.bGameOver = false;
  m_ptagChess.sqSelected = 0;
  DefineData::PlayerLastPieces = 0;
  DefineData::ComputerLastPices = 0;
  DefineData::BattleTimes = 0;
  DefineData::Battleround = 0;
  // Against the computer the board waits for the level menu, whose start button sets it up.
  if (Mode(DefineData::FIGHTINGSCENENUM) != FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiAI)
    InitChessPadByFEN(DefineData::FIGHTINGSCENENUM);
}

void GamePad::InitChessPadByFEN(int witchDuiju) {
  // A new game: the last one's result is forgotten, and this one is counted at its first move.
  game_end::Begin(witchDuiju);
  m_mateBound.clear();
  DefineData* dd = DefineData::Ins();
  auto setSides = [dd](bool redIsAI, bool blackIsAI) {
    if (!dd) return;
    dd->SetRedPlayer(redIsAI);
    dd->SetBlackPlayer(blackIsAI);
  };

  // Step 1. Preliminary sides; the modes below overwrite them.
  const bool computerFirst = plat::PlayerPrefs::GetInt("isAi_ComputerBeginFirst", 0) != 0;
  setSides(computerFirst, !computerFirst);

  // Step 2. The mode.
  bool playerRed = true;
  switch (Mode(witchDuiju)) {
    case FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiAI:
      ReastFun();
      playerRed = DefineData::mColor == 1;
      setSides(!playerRed, playerRed);
      initStartTitleText(1);
      break;
    case FIGHT_SCENE_MODE::FIGHT_MODE_DuiYiDouble:
      m_bIsTwoSide = true;
      setSides(false, false);
      break;
    case FIGHT_SCENE_MODE::FIGHT_MODE_CanJu: {
      InitBoard(true);
      ClearChess();
      initStartTitleText(3);
      setSides(false, true);
      auto* json = JsonManager::Ins();
      if (auto* list = json ? json->GetTagChangeView() : nullptr)
        for (const auto& puzzle : *list)
          if (puzzle.id == DefineData::LEVELNUM) {
            Dll().SetCanJuDataFen(puzzle.m_Fen);
            // The proven mate's length, from which each reply is checked for an escape.
            if (puzzle.mate > 0) m_mateBound[Dll().GET_m_nHistory()] = puzzle.mate;
          }
      GoToCDrawChess();
      return;
    }
    case FIGHT_SCENE_MODE::FIGHT_MODE_QiPu:
      InitBoard(true);
      ClearChess();
      setSides(false, false);
      m_bIsTwoSide = true;
      if (dd && dd->QiPuTemp)
        for (const auto& record : *dd->QiPuTemp)
          if (record.m_nStageIndex == DefineData::QIPUSTAGEINDEX)
            Dll().SetQipuDataFen(record.m_strChessPoint);
      GoToCDrawChess();
      return;
    case FIGHT_SCENE_MODE::FIGHT_MODE_MATCH:
      DefineData::SetMatchAILevel();
      // Every matched game set up on this table owes the computer with Red its opening move.
      firstMatchstep = true;
      [[fallthrough]];
    case FIGHT_SCENE_MODE::FIGHT_MODE_RANK: {
      const int draw = _random.Range(0, 2);
      plat::Log("随机先手 = " + std::to_string(draw));
      playerRed = draw == 1;
      setSides(!playerRed, playerRed);
      break;
    }
    default:
      break;
  }

  // Step 3. The board for the player's colour, the opening position drawn.
  InitBoard(playerRed);
  ClearChess();
  GoToCDrawChess();
  // A game left unfinished and taken up again: its moves are played back onto the board.
  const bool resumed = game_snapshot::TakeUpOnto(*this, witchDuiju);

  // Step 4. The computer with Red opens at once, except in a matched game, where it waits for
  // the matchmaking presentation (UpdateMatch); in a game taken up it answers when it is to move.
  if (m_bIsOffLine && Mode(witchDuiju) != FIGHT_SCENE_MODE::FIGHT_MODE_MATCH && dd &&
      dd->m_tagOfflineSetting.m_bIsAI[resumed ? Dll().getsdPlayer() : 0])
    AIResponseMove(GetAILevel());
}

void GamePad::InitBoard(bool bIsRed) {
  PlayBGSound();
  if (m_bIsTwoSide) bIsRed = true;
  mIsCurComputerFirst = !bIsRed;
  m_nMyColor = bIsRed ? 0 : 1;
  m_mChessItemMap.clear();
  InitAddChessTypeItem(bIsRed);
  m_Data.emplace();  // taps are taken from now on
  cachePoints();
  stopRefusalShake();
  // Whose turn it is, at the board's edges (made with the first board of the scene).
  if (ChessObj && ChessObj->transform()->parent())
    TurnMarks::EnsureUnder(ChessObj->transform()->parent()->gameObject());
  if (auto* pool = PoolManager::Ins()) {
    pool->clearChessItemTag();
    pool->clearChessItemHide(ChessObj.get());
  }
  StartUp();
}

void GamePad::StartUp() {
  Dll().InitShareArithmetic();
  Dll().SetPlayer(0);
  Dll().Startup();
}

void GamePad::ClearChess() {
  Dll().Startup();
  m_vecMoves.clear();
  // Moves still in flight from the last game would carry their pieces off again.
  for (auto& seq : m_moveSequences) seq.Kill();
  m_moveSequences.clear();
  // A piece still lifted from the last game goes down without handing any turn on (the end of
  // its move, which would have lowered it, was dropped with the sequences).
  lowerSelections();
  if (auto* pool = PoolManager::Ins()) {
    pool->clearChessItemTag();
    pool->clearChessItemHide(ChessObj.get());
    pool->clearChessPosHide();
  }
  Dll().SetPlayer(0);
  m_ptagChess.bFlipped = m_nMyColor != 0;
}

void GamePad::GoToCDrawChess() {
  DrawBoard();
  updateBeginSpriteVisible(mMoveItemBeginPos_People.get(), false, Vec3{});
  updateEndSpriteVisible(mMoveItemEndPos_People.get(), false, Vec3{});
}

void GamePad::DrawBoard() {
  for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x)
    for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y)
      if (Dll().ucpcSquares(SquareOfPoint(x, y)) != 0) onInitItemByPos(x, y);
}

void GamePad::onInitItemByPos(int _x, int _y) {
  auto* pool = PoolManager::Ins();
  if (!pool) return;
  const int pc = Dll().ucpcSquares(SquareOfPoint(_x, _y));
  GameObject* piece = pool->getInitSpriteByTypeId(DisplayCode(pc));
  onMoveItem(piece, nullptr, getPostionByInitXY(_x, _y), getTagByInitXY(_x, _y), 0, false, false);
}

void GamePad::PlayBGSound() {
  if (auto* sound = SoundManager::Ins()) sound->PlayPadBGsound();
}

void GamePad::initStartTitleText(int Scene) {
  if (Scene == 1 || Scene == 3) game_pad_view::SetTitleText(Scene);
}

void GamePad::addChessTypeItem(int _typeId, const std::string& _typeName, int _typeCount,
                               bool _isRed) {
  const int key = static_cast<int>(m_mChessItemMap.size()) + 1;
  m_mChessItemMap[key] = ChessTypeItem{_typeId, _typeName, _typeCount, _isRed, 0};
}

void GamePad::InitAddChessTypeItem(bool _isNoFilp) {
  // On a turned board the two colours' codes are exchanged, so that the objects of the colour
  // at the bottom stand for the player's pieces.
  const int black = _isNoFilp ? 16 : 8;
  const int red = _isNoFilp ? 8 : 16;
  addChessTypeItem(black + 4, "Image_BlackItem_Ju", 2, false);
  addChessTypeItem(black + 3, "Image_BlackItem_Ma", 2, false);
  addChessTypeItem(black + 2, "Image_BlackItem_Xiang", 2, false);
  addChessTypeItem(black + 1, "Image_BlackItem_Shi", 2, false);
  addChessTypeItem(black + 0, "Image_BlackItem_Shuai", 1, false);
  addChessTypeItem(black + 5, "Image_BlackItem_Pao", 2, false);
  addChessTypeItem(black + 6, "Image_BlackItem_Bin", 5, false);
  addChessTypeItem(red + 4, "Image_RedItem_Ju", 2, true);
  addChessTypeItem(red + 3, "Image_RedItem_Ma", 2, true);
  addChessTypeItem(red + 2, "Image_RedItem_Xiang", 2, true);
  addChessTypeItem(red + 1, "Image_RedItem_Shi", 2, true);
  addChessTypeItem(red + 0, "Image_RedItem_Shuai", 1, true);
  addChessTypeItem(red + 5, "Image_RedItem_Pao", 2, true);
  addChessTypeItem(red + 6, "Image_RedItem_Bin", 5, true);
}

// ---- Queries ----

Vec3 GamePad::getPostionByInitXY(int _x, int _y) {
  GameObject* point = PointObject(_x, _y);
  return point ? point->transform()->localPosition() : Vec3{};
}

ChessTypeItem GamePad::getChessTypeItemByTypeId(int _typeId) const {
  for (const auto& [key, item] : m_mChessItemMap)
    if (item.typeId == _typeId) return item;
  return ChessTypeItem{};
}

bool GamePad::SetGameover(bool _IsGameover) {
  m_ptagChess.bGameOver = _IsGameover;
  // A game that ends while the computer thinks or holds its reply (the player resigned, a clock
  // ran out) owes it no move: the reply is dropped as if the table had been left.
  if (_IsGameover) dropReply();
  return _IsGameover;
}

int GamePad::SquareOfPoint(int x, int y) const {
  const int sq = Dll().m_COORD_XY(x, y);
  return m_ptagChess.bFlipped ? Dll().SQUARE_FLIP(sq) : sq;
}

void GamePad::PointOfSquare(int sq, int& x, int& y) const {
  x = Dll().FILE_X(sq);
  y = Dll().RANK_Y(sq);
  if (m_ptagChess.bFlipped) {
    x = Dll().FILE_FLIP(x);
    y = Dll().RANK_FLIP(y);
  }
}

int GamePad::DisplayCode(int pc) const {
  if (pc == 0 || !m_ptagChess.bFlipped) return pc;
  return pc >= 16 ? pc - 8 : pc + 8;
}

int GamePad::SideToMove() const {
  return IsSearching() ? m_nSideBeforeSearch : Dll().getsdPlayer();
}

int GamePad::HistoryCount() const {
  return IsSearching() ? m_nHistoryBeforeSearch : Dll().GET_m_nHistory();
}

// ---- Piece animation and selection ----

void GamePad::onMoveItem(GameObject* _moveItem, GameObject* _eatItem, Vec3 _movePos, int _newTag,
                         float _time, bool _isComputer, bool _MakeImageItem) {
  moveItem(_moveItem, _eatItem, _movePos, _newTag, _time, _isComputer, _MakeImageItem, true);
}

void GamePad::moveItem(GameObject* _moveItem, GameObject* _eatItem, Vec3 _movePos, int _newTag,
                       float _time, bool _isComputer, bool _MakeImageItem, bool markMove) {
  // Step 1. No piece, nothing to move.
  if (!_moveItem) return;
  stopRefusalShake();
  // Step 2. Set-up placements (time 0) make no sound and count no move.
  const bool isEffect = _time > 0.00001f;
  // Step 3. The piece takes the tag of its new point and shows.
  if (Tag* tag = TagOf(_moveItem)) tag->Mytag = _newTag;
  _moveItem->SetActive(true);
  // Step 4. The player's moves are counted for the result panel.
  if (isEffect && !_isComputer) ++DefineData::Battleround;
  // Step 5. A capture that gives check or mate is announced by the check or mate instead.
  if (_eatItem) {
    if (!Dll().InCheck() && !Dll().IsMate()) {
      auto* sound = SoundManager::Ins();
      if (sound) sound->PlayKillSound();
      const std::string kind = KindOfPieceName(_eatItem->name);
      if (sound && kind == "Pao") sound->PlayKillPaoSound();
      if (sound && kind == "Xiang") sound->PlayKillXiangSound();
      game_pad_view::RunAnimation(static_cast<int>(enumAniIndex::Eat));
    }
    if (Tag* eaten = TagOf(_eatItem))
      if (auto* pool = PoolManager::Ins()) eaten->Mytag = pool->getRandTag();
    _eatItem->SetActive(false);
  }
  // Step 6. The end marker hides while the piece travels.
  if (markMove) updateEndSpriteVisible(mMoveItemEndPos_People.get(), false, _movePos);
  // Step 7. The slide (and the landing bounce), then the landing in finishMove.
  plat::Transform* t = _moveItem->transform();
  const Vec3 from = t->localPosition();
  // A placement stands on its point at once (a piece restored by an undo reappears at once).
  if (!isEffect) t->SetLocalPosition(_movePos);
  plat::Sequence seq = plat::CreateSequence(static_cast<plat::Component*>(this));
  seq.Append(plat::DOLocalMove(t, _movePos, _time).SetEase(plat::Ease::Linear));
  if (_MakeImageItem) {
    seq.Append(plat::DOScale(t, 1.1f, 0.1f));
    seq.Append(plat::DOScale(t, 1.0f, 0.1f));
  }
  plat::Ref<GameObject> eaten = _eatItem;
  plat::Ref<GameObject> moved = _moveItem;
  // The end of a move lowers the piece that made it, and only that one: a piece the player
  // picks up while a set-up placement or an undo is still landing stays in his hand (lowering
  // it would lose the selection, or hand the turn on as if he had moved).
  plat::Ref<GameObject> carriedSelection;
  plat::Ref<GameObject> carriedHighlight;
  if (_moveItem == mSelectItem.get()) carriedSelection = _moveItem;
  if (_moveItem == mComputerSelectItem.get()) carriedHighlight = _moveItem;
  // A move that is not marked (a piece going back on an undo) leaves the end marker alone.
  const float markTime = markMove ? _time : 0;
  // The computer's move (the one with the landing bounce) ends its thinking when it lands.
  const bool computerLands = _MakeImageItem;
  seq.InsertCallback(0.4f, [this, eaten, moved, isEffect, markTime, carriedSelection,
                            carriedHighlight, computerLands] {
    if (computerLands) m_turn.computerThinking = false;
    const Vec3 endPos = moved ? moved->transform()->localPosition() : Vec3{};
    finishMove(eaten.get(), isEffect, markTime, endPos, carriedSelection.get(),
               carriedHighlight.get());
  });
  for (size_t i = 0; i < m_moveSequences.size();)
    if (!m_moveSequences[i].IsActive())
      m_moveSequences.erase(m_moveSequences.begin() + static_cast<long>(i));
    else
      ++i;
  m_moveSequences.push_back(seq);
  // Step 8. The begin marker shows where the piece came from.
  if (markMove) updateBeginSpriteVisible(mMoveItemBeginPos_People.get(), true, from);
}

void GamePad::onMoveItemEnd(GameObject* _item, bool _isShowEndPos, float _time, Vec3 _EndPos) {
  finishMove(_item, _isShowEndPos, _time, _EndPos, mSelectItem.get(), mComputerSelectItem.get());
}

void GamePad::finishMove(GameObject* _item, bool _isShowEndPos, float _time, Vec3 _EndPos,
                         GameObject* selection, GameObject* highlight) {
  // Step 1. The landing sound of a move that took nothing.
  if (!_item && _isShowEndPos)
    if (auto* sound = SoundManager::Ins()) sound->PlayMoveEndSound();
  // Step 2. Lowering the player's piece hands the turn on 0.2 s later, except in a replay (the
  // computer's-move-done callback does it there) and right after a restart (nothing to hand on).
  if (GameObject* piece = mSelectItem.get(); piece && piece == selection) {
    mSelectItem = nullptr;
    if (Mode(DefineData::FIGHTINGSCENENUM) == FIGHT_SCENE_MODE::FIGHT_MODE_QiPu) {
      onUnSeleteItem(piece, true, false);
    } else if (m_turn.restarting) {
      onUnSeleteItem(piece, false, false);
      m_turn.restarting = false;
    } else {
      onUnSeleteItem(piece, false, true);
    }
  }
  // Step 3. A restart's first landing has passed.
  m_turn.restarting = false;
  // Step 4. The computer's piece goes down and its move is done.
  if (GameObject* piece = mComputerSelectItem.get(); piece && piece == highlight) {
    mComputerSelectItem = nullptr;
    onUnSeleteItem(piece, true, false);
  }
  // Step 5. The end marker shows where a marked move landed.
  if (_time != 0) updateEndSpriteVisible(mMoveItemEndPos_People.get(), true, _EndPos);
}

void GamePad::onSeleteItem(GameObject* _item, bool _isSave, float _time, bool _isComputer,
                           int beginnumber) {
  // Step 1. Nothing to lift, or the piece is already held.
  if (!_item) return;
  if (_isSave && _item == (_isComputer ? mComputerSelectItem.get() : mSelectItem.get())) return;
  // Step 2. The lift: the two images move off their resting places.
  if (_item->childCount() >= 2) {
    plat::Transform* image0 = _item->child(0)->transform();
    plat::Transform* image1 = _item->child(1)->transform();
    Vec3 rest0 = image0->localPosition(), rest1 = image1->localPosition();
    if (MovePosItem && MovePosItem->childCount() >= 2) {
      rest0 = MovePosItem->child(0)->transform()->localPosition();
      rest1 = MovePosItem->child(1)->transform()->localPosition();
    }
    plat::DOKill(image0);
    plat::DOKill(image1);
    plat::DOLocalMove(image1, rest1 + Vec3{0, 20, 0}, _time);
    plat::DOLocalMove(image0, rest0 + Vec3{10, -10, 0}, _time);
  }
  // Step 3. The legal targets of the selected square.
  auto& dll = Dll();
  for (int x = DefineData::FILE_LEFT; x <= DefineData::FILE_RIGHT; ++x) {
    for (int y = DefineData::RANK_TOP; y <= DefineData::RANK_BOTTOM; ++y) {
      if (!dll.LegalMove(dll.MOVE(m_ptagChess.sqSelected, SquareOfPoint(x, y)))) continue;
      if (GameObject* point = PointObject(x, y))
        if (auto* image = point->GetComponent<plat::Image>()) image->color = plat::Color::White();
    }
  }
  // Step 4. The piece is held (the player's with its number in the pieces' list).
  if (_isSave) {
    if (_isComputer) {
      mComputerSelectItem = _item;
    } else {
      mSelectItem = _item;
      nNmbermSelectItem = beginnumber;
    }
  }
}

void GamePad::onUnSeleteItem(GameObject* image, bool isComputer, bool isMove) {
  // Step 1. Nothing to lower.
  if (!image) return;
  // Step 2. The images go back to rest, then the computer's or the player's move is done.
  if (image->childCount() >= 2 && image->child(0)->GetComponent<plat::Image>() &&
      image->child(1)->GetComponent<plat::Image>()) {
    plat::Transform* image0 = image->child(0)->transform();
    plat::Transform* image1 = image->child(1)->transform();
    Vec3 rest0{}, rest1{};
    if (MovePosItem && MovePosItem->childCount() >= 2) {
      rest0 = MovePosItem->child(0)->transform()->localPosition();
      rest1 = MovePosItem->child(1)->transform()->localPosition();
    }
    plat::DOKill(image0);
    plat::DOKill(image1);
    plat::Sequence seq = plat::CreateSequence(static_cast<plat::Component*>(this));
    seq.Append(plat::DOLocalMove(image1, rest1, 0.1f));
    seq.Append(plat::DOLocalMove(image0, rest0, 0.1f));
    if (isComputer) seq.InsertCallback(0.2f, [this] { AIonMoveItemEnd(); });
    if (isMove) seq.InsertCallback(0.2f, [this] { PlayerMoveDone(); });
    m_moveSequences.push_back(seq);
  }
  // Step 3. The target markers hide.
  if (auto* pool = PoolManager::Ins()) pool->clearChessPosHide();
}

void GamePad::updateBeginSpriteVisible(GameObject* tagObj, bool isVisible, Vec3 pos) {
  if (!tagObj) return;
  tagObj->SetActive(isVisible);
  tagObj->transform()->SetLocalPosition(pos);
}

void GamePad::updateEndSpriteVisible(GameObject* tagObj, bool isVisible, Vec3 pos) {
  if (!tagObj) return;
  tagObj->SetActive(isVisible);
  tagObj->transform()->SetLocalPosition(pos);
}

void GamePad::SetIndexImage(int number) {
  if (!ChessObj || number < 0 || number >= ChessObj->childCount()) return;
  ChessObj->child(number)->transform()->SetAsLastSibling();
}

// ---- A tap that cannot be played ----

void GamePad::refuseTap() {
  GameObject* piece = mSelectItem.get();
  if (!piece) return;
  stopRefusalShake();
  // A short shake on the spot, so the player sees the tap was taken and refused; the piece
  // stays lifted and selected.
  plat::Transform* t = piece->transform();
  const float x = t->localPosition().x;
  m_refusalShake = plat::CreateSequence(static_cast<plat::Component*>(this));
  m_refusalShake.Append(plat::DOLocalMoveX(t, x + 7, 0.04f).SetEase(plat::Ease::OutSine));
  m_refusalShake.Append(plat::DOLocalMoveX(t, x - 7, 0.07f).SetEase(plat::Ease::InOutSine));
  m_refusalShake.Append(plat::DOLocalMoveX(t, x + 5, 0.06f).SetEase(plat::Ease::InOutSine));
  m_refusalShake.Append(plat::DOLocalMoveX(t, x - 3, 0.05f).SetEase(plat::Ease::InOutSine));
  m_refusalShake.Append(plat::DOLocalMoveX(t, x, 0.04f).SetEase(plat::Ease::InSine));
}

void GamePad::stopRefusalShake() {
  if (m_refusalShake.IsActive()) m_refusalShake.Kill(true);
  m_refusalShake = plat::Sequence();
}

// ---- The moves on the board ----

void GamePad::recordMove(int mv) {
  // One entry per move of the engine's history; moves made behind the table's back (a position
  // loaded with its moves) are kept as unknown (0).
  const size_t before = static_cast<size_t>(std::max(Dll().GET_m_nHistory() - 2, 0));
  m_vecMoves.resize(before, 0);
  m_vecMoves.push_back(mv);
}

void GamePad::markLastMove() {
  m_vecMoves.resize(static_cast<size_t>(std::max(Dll().GET_m_nHistory() - 1, 0)), 0);
  const int mv = m_vecMoves.empty() ? 0 : m_vecMoves.back();
  m_ptagChess.mvLast = mv;
  GameObject* begin = mMoveItemBeginPos_People.get();
  GameObject* end = mMoveItemEndPos_People.get();
  if (mv == 0) {
    updateBeginSpriteVisible(begin, false, Vec3{});
    updateEndSpriteVisible(end, false, Vec3{});
    return;
  }
  int sx, sy, dx, dy;
  PointOfSquare(Dll().SRC(mv), sx, sy);
  PointOfSquare(Dll().DST(mv), dx, dy);
  updateBeginSpriteVisible(begin, true, getPostionByInitXY(sx, sy));
  updateEndSpriteVisible(end, true, getPostionByInitXY(dx, dy));
}
