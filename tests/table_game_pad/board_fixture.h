// A small game table for the board controller's tests: the 32 named pieces with their two
// images, the 90 board points laid out with Red at the bottom, the two last-move markers and
// MovePosItem, plus the profile, pool and sound managers, on a virtual clock with the real engine
// and stored preferences in a temporary folder (the table's shared fixture,
// tests/table_common/table_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "data/json_manager.h"
#include "platform/scene/ui_graphics.h"
#include "table/pool_manager.h"
#include "table/sound_manager.h"
#include "table/tag.h"
#include "tests/table_common/table_fixture.h"

namespace gp_test {

using plat::GameObject;
using plat::Vec3;

constexpr float kCell = 56;  // distance between two board points

using table_test::Dll;
using table_test::Mv;
using table_test::Sq;

class BoardTest : public table_test::TableTest {
 public:
  void SetUp() override {
    TableTest::SetUp();
    plat::PlayerPrefs::SetInt("AILevel", 2);
  }

  // Builds the table and wakes it; the game itself starts with StartGame (as the interface
  // does when the scene starts).
  void BuildTable(int mode) {
    DefineData::FIGHTINGSCENENUM = mode;
    GameObject* managers = GameObject::Create("Managers");
    defineData = managers->AddComponent<DefineData>();
    managers->AddComponent<PoolManager>();
    json = managers->AddComponent<JsonManager>();
    json->SetEnabled(false);  // its tables are not needed: the tests fill the puzzle list
    sounds = SoundManager::CreateInScene(managers->transform());

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    canvas->AddComponent<plat::CanvasScaler>();
    GameObject* board = GameObject::Create("Pad", canvas);
    board->transform()->SetSizeDelta({540, 600});
    GameObject* pos = GameObject::Create("Pos", board);
    for (int x = 3; x <= 11; ++x) {
      for (int y = 3; y <= 12; ++y) {
        GameObject* point =
            GameObject::Create("ImagePos_" + std::to_string(x) + "_" + std::to_string(y), pos);
        point->transform()->SetSizeDelta({kCell, kCell});
        point->transform()->SetLocalPosition({(x - 7) * kCell, (7.5f - y) * kCell, 0});
        point->AddComponent<plat::Image>()->color = plat::Color{1, 1, 1, 0};
      }
    }
    GameObject* chess = GameObject::Create("Chess", board);
    const struct {
      const char* name;
      int count;
    } kinds[] = {{"Ju", 2},    {"Ma", 2},  {"Xiang", 2}, {"Shi", 2},
                 {"Shuai", 1}, {"Pao", 2}, {"Bin", 5}};
    for (const char* colour : {"Image_BlackItem_", "Image_RedItem_"}) {
      for (const auto& kind : kinds) {
        for (int i = 1; i <= kind.count; ++i) {
          GameObject* piece =
              GameObject::Create(std::string(colour) + kind.name + std::to_string(i), chess);
          piece->transform()->SetSizeDelta({52, 52});
          piece->AddComponent<Tag>();
          GameObject* shadow = GameObject::Create("shadow", piece);
          shadow->transform()->SetLocalPosition({0, -4, 0});
          shadow->AddComponent<plat::Image>()->raycastTarget = false;
          GameObject* face = GameObject::Create("face", piece);
          face->AddComponent<plat::Image>()->raycastTarget = false;
        }
      }
    }
    GameObject* rest = GameObject::Create("MovePosItem", board);
    GameObject::Create("shadow", rest)->transform()->SetLocalPosition({0, -4, 0});
    GameObject::Create("face", rest);
    GameObject::Create("mMoveItemBeginPos_People", board)->AddComponent<plat::Image>();
    GameObject::Create("mMoveItemEndPos_People", board)->AddComponent<plat::Image>();
    pad = board->AddComponent<GamePad>();
    app.Frame();
  }

  void StartTable(int mode) {
    BuildTable(mode);
    pad->StartGame();
    app.Frame();
  }

  // The level menu's start button, then the half second in which the pieces settle.
  void StartAIGame() {
    pad->InitChessPadByFEN(1);
    app.RunFor(0.5);
  }

  // ---- Looking at the board ----

  // The piece object standing on the point of an engine square, or null.
  GameObject* PieceOn(const std::string& square) {
    auto [x, y] = PointOf(Sq(square));
    return PoolManager::Ins()->getSpriteByTag(pad->ChessObj.get(), pad->getTagByInitXY(x, y)).first;
  }
  bool MarkerShown(int x, int y) {
    return PointObject(x, y)->GetComponent<plat::Image>()->color.a > 0.5f;
  }
  int ShownMarkers() {
    int n = 0;
    for (int x = 3; x <= 11; ++x)
      for (int y = 3; y <= 12; ++y) n += MarkerShown(x, y);
    return n;
  }

  // ---- Playing ----

  void TapPoint(int x, int y) {
    plat::InputEvent e;
    e.position = PointObject(x, y)->transform()->ScreenRect().Center();
    e.type = plat::InputEvent::Type::PointerDown;
    app.PushEvent(e);
    app.Frame();
    e.type = plat::InputEvent::Type::PointerUp;
    app.PushEvent(e);
    app.Frame();
  }
  void TapSquare(const std::string& square) {
    auto [x, y] = PointOf(Sq(square));
    TapPoint(x, y);
  }
  // Two taps: the piece, then its destination ("h3e3").
  void TapMove(const std::string& move) {
    const int mv = Mv(move);
    auto [sx, sy] = PointOf(mv & 255);
    auto [dx, dy] = PointOf(mv >> 8);
    TapPoint(sx, sy);
    TapPoint(dx, dy);
  }
  void TapMove(int mv) {
    auto [sx, sy] = PointOf(mv & 255);
    auto [dx, dy] = PointOf(mv >> 8);
    TapPoint(sx, sy);
    TapPoint(dx, dy);
  }

  // Runs frames (1/60 s of the virtual clock each) until `done`, or false after a generous
  // real-time limit (the search runs on a real thread).
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 60) {
    return WaitUntil(done, realSeconds);
  }

  // Loads a position into the engine in place of the one set up, and draws it.
  void LoadPosition(const std::string& fen) {
    auto* pool = PoolManager::Ins();
    pool->clearChessItemTag();
    pool->clearChessItemHide(pad->ChessObj.get());
    Dll().SetQipuDataFen(fen);
    pad->GoToCDrawChess();
    app.Frame();
  }

  // A good move for the side to move, searched on the main thread while the table is idle.
  int EngineMove(int depth) {
    Dll().SetPositionStruct(depth);
    Dll().SearchMain();
    return Dll().GetResult();
  }

  DefineData* defineData = nullptr;
  JsonManager* json = nullptr;
  SoundManager* sounds = nullptr;
};

}  // namespace gp_test
