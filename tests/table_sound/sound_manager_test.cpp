// The sound manager on the silent audio backend: which source each request plays, the two
// stored switches read at every request, and the music following the scene's controller.
#include "table/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/media/audio.h"
#include "platform/media/resources.h"
#include "platform/scene/application.h"
#include "platform/scene/world.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "profile/define_data.h"
#include "table/pool_manager.h"
#include "tests/table_common/table_fixture.h"

namespace {

using plat::GameObject;

// Stands in for the board controller (only its presence matters here).
class TestBoard : public plat::Component, public ChessBoardView {
 public:
  const ChessItemMap& PieceTypeMap() const override { return map; }
  GameObject* PieceParent() const override { return nullptr; }
  void Awake() override { ChessBoardView::SetCurrent(this, this); }
  ChessItemMap map;
};

// Stands in for the main menu controller.
class TestMenu : public plat::Component {
 public:
  void Awake() override { SoundManager::SetMenuController(this); }
};

// Each test gets a preferences database of its own and a sound manager that has already run one
// frame. Audio time comes from the application's virtual clock, so RunFor moves playback forward
// without real waiting.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    table_test::ResetTableProcessState();  // nothing an earlier case left behind
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep parallel runs apart, and removing leftovers first means
    // that no stored switch exists when a test begins.
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("table_sound_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plat::PlayerPrefs::Open((folder_ / "prefs.db").string());
    plat::SetAssetFolder(XQ_ASSET_DIR);
    // The sources run on the test's virtual clock.
    plat::Audio::SetClock([this] { return app.time().clock().realtimeSinceStartup(); });
    sounds = SoundManager::CreateInScene();
    app.Frame();  // Start fills the music list
  }
  void TearDown() override {
    // The clock callback captures this fixture, so it has to be dropped before the fixture is
    // destroyed.
    plat::Audio::SetClock({});
    // The database is closed before its folder is deleted.
    plat::PlayerPrefs::Close();
    std::filesystem::remove_all(folder_);
  }

  GameObject* addBoard() {
    GameObject* g = GameObject::Create("GamePad");
    g->AddComponent<TestBoard>();
    return g;
  }
  GameObject* addMenu() {
    GameObject* g = GameObject::Create("GameMenuManager");
    g->AddComponent<TestMenu>();
    return g;
  }
  static bool playing(const plat::AudioSource& s) { return s.isPlaying(); }

  std::filesystem::path folder_;
  plat::Application app;
  SoundManager* sounds = nullptr;
};

// Ties a request to the one source it should start and the clip that source should carry. The
// source is a pointer to member, so the table can be built before any manager exists and is
// applied later with sounds->*c.source.
struct EffectCase {
  void (*play)(SoundManager&);
  SoundManager::Source SoundManager::*source;
  const char* clip;
};
const EffectCase kEffects[] = {
    {[](SoundManager& s) { s.PlayBtnSound(); }, &SoundManager::btnSource, "Sounds/btn"},
    {[](SoundManager& s) { s.PlayBtnBuySound(); }, &SoundManager::BuybtnSource, "Sounds/Buybtn"},
    {[](SoundManager& s) { s.PlayWinSound(); }, &SoundManager::winSource, "Sounds/win"},
    {[](SoundManager& s) { s.PlayLoseSound(); }, &SoundManager::loseSource, "Sounds/lose"},
    {[](SoundManager& s) { s.PlayHuiqiSound(); }, &SoundManager::HuiqiSource, "Sounds/Huiqi"},
    {[](SoundManager& s) { s.PlayKillSound(); }, &SoundManager::KillSource, "Sounds/Kill"},
    {[](SoundManager& s) { s.PlayKillPaoSound(); }, &SoundManager::KillPaoSource, "Sounds/KillPao"},
    {[](SoundManager& s) { s.PlayKillXiangSound(); }, &SoundManager::KillXiangSource,
     "Sounds/KillXiang"},
    {[](SoundManager& s) { s.PlayKillBossSound(); }, &SoundManager::KillBossSource,
     "Sounds/KillBoss"},
    {[](SoundManager& s) { s.PlayerKillDieSound(); }, &SoundManager::KillDieBossSource,
     "Sounds/KillDieBoss"},
    {[](SoundManager& s) { s.KillDieBossMorSound(); }, &SoundManager::KillDieBossMoreSource,
     "Sounds/KillDieBossMore"},
    {[](SoundManager& s) { s.TipsReadyKillBoss(); }, &SoundManager::TipsReadyKillBossSource,
     "Sounds/TipsReadyKillBoss"},
    {[](SoundManager& s) { s.PlayMoveEndSound(); }, &SoundManager::MoveEndSource, "Sounds/MoveEnd"},
};

TEST_F(SoundTest, EveryEffectPlaysItsOwnSourceWhileTheKeyIsAbsent) {
  ASSERT_FALSE(plat::PlayerPrefs::HasKey("BGMEffSwitch"));
  for (const EffectCase& c : kEffects) {
    plat::AudioSource& mine = sounds->*c.source;
    EXPECT_EQ(mine.clip.path(), c.clip);
    EXPECT_TRUE(plat::ClipLength(c.clip).has_value()) << c.clip << " is shipped";
    c.play(*sounds);
    EXPECT_TRUE(playing(mine)) << c.clip;
    for (const EffectCase& other : kEffects)
      if (other.source != c.source) {
        EXPECT_FALSE(playing(sounds->*other.source)) << c.clip;
      }
    // Effects do not stop one another, so this one is silenced here. Otherwise the next round
    // would find it still playing and fail its check of the other sources.
    mine.Stop();
  }
}

TEST_F(SoundTest, TheEffectsSwitchIsReadAtEveryRequest) {
  // The stored switches are inverted: 0 means on and any other value means off, so an absent key
  // that reads as 0 leaves sound on.
  DefineData::SoundEffSwitch = 1;
  for (const EffectCase& c : kEffects) {
    c.play(*sounds);
    EXPECT_FALSE(playing(sounds->*c.source)) << c.clip;
  }
  // Any value but 0 is off.
  plat::PlayerPrefs::SetInt("BGMEffSwitch", -3);
  sounds->PlayKillSound();
  EXPECT_FALSE(playing(sounds->KillSource));
  // The manager is the same one as before and no frame has run, so a value cached at start-up
  // would keep the effect silent here.
  DefineData::SoundEffSwitch = 0;
  sounds->PlayKillSound();
  EXPECT_TRUE(playing(sounds->KillSource));
}

TEST_F(SoundTest, AnEffectPlaysFromTheStartAndEndsByItself) {
  sounds->PlayerKillDieSound();
  app.RunFor(1.0);
  EXPECT_GT(sounds->KillDieBossSource.time(), 0.9f);
  sounds->PlayerKillDieSound();
  EXPECT_LT(sounds->KillDieBossSource.time(), 0.05f) << "a second request starts it again";
  // Runs for the full clip length plus a small margin. The source does not loop, so it must have
  // stopped by itself.
  app.RunFor(*plat::ClipLength("Sounds/KillDieBoss") + 0.2);
  EXPECT_FALSE(playing(sounds->KillDieBossSource));
}

TEST_F(SoundTest, MusicFollowsTheControllerOfTheScene) {
  ASSERT_EQ(sounds->BGMlist.size(), 2u);
  EXPECT_EQ(sounds->BGMlist[0], &sounds->BGsound);
  EXPECT_EQ(sounds->BGMlist[1], &sounds->PadBGsound);
  EXPECT_TRUE(sounds->BGsound.loop);
  EXPECT_TRUE(sounds->PadBGsound.loop);
  // A clip that cannot be found counts as length 0 and so fails this check as well.
  EXPECT_GT(plat::ClipLength(sounds->BGsound.clip.path()).value_or(0), 20.0);
  EXPECT_GT(plat::ClipLength(sounds->PadBGsound.clip.path()).value_or(0), 20.0);

  // Neither controller: no request starts anything.
  sounds->PlayBGSound();
  sounds->PlayPadBGsound();
  EXPECT_FALSE(playing(sounds->BGsound));
  EXPECT_FALSE(playing(sounds->PadBGsound));

  GameObject* menu = addMenu();
  // No frame runs between adding the menu and this request, so the controller has to be registered
  // as soon as its component is added.
  sounds->PlayBGSound();
  EXPECT_TRUE(playing(sounds->BGsound));
  sounds->PlayPadBGsound();
  EXPECT_TRUE(playing(sounds->BGsound)) << "no board controller: the table music stays off";

  plat::Destroy(menu);
  addBoard();
  // Destroy only takes effect at the end of a frame. Without this one the menu would still count
  // as present and PlayBGSound below would switch the music back.
  app.Frame();
  sounds->PlayPadBGsound();
  EXPECT_FALSE(playing(sounds->BGsound)) << "the table music replaces the menu music";
  EXPECT_TRUE(playing(sounds->PadBGsound));
  sounds->PlayBGSound();
  EXPECT_TRUE(playing(sounds->PadBGsound)) << "the menu is gone: the request does nothing";
}

// A menu that starts before the sound manager in the same frame (made first in the scene)
// still gets its music: the music list is there as soon as the manager is awake.
class StartingMenu : public TestMenu {
 public:
  void Start() override {
    // There may be no manager in the scene, so Ins is checked before use.
    if (SoundManager* s = SoundManager::Ins()) s->PlayBGSound();
  }
};

TEST_F(SoundTest, MenuStartingFirstInItsSceneHearsItsMusic) {
  // The manager from SetUp has to be gone before a new one is made, and the menu is created ahead
  // of the new one so that its Start comes first.
  plat::Destroy(sounds->gameObject());
  app.Frame();
  GameObject::Create("Menu")->AddComponent<StartingMenu>();
  SoundManager* fresh = SoundManager::CreateInScene();
  app.Frame();
  EXPECT_TRUE(playing(fresh->BGsound));
}

TEST_F(SoundTest, TurningTheMusicOffAndOnInTheGameTable) {
  addBoard();
  sounds->PlayPadBGsound();
  app.RunFor(3.0);
  ASSERT_TRUE(playing(sounds->PadBGsound));

  DefineData::SoundBGMSwitch = 1;
  // With the switch off, a request does more than refuse to start: it also stops the music that is
  // already playing.
  sounds->PlayPadBGsound();
  EXPECT_FALSE(playing(sounds->PadBGsound));
  EXPECT_FALSE(playing(sounds->BGsound));

  // The settings panel flips the switch back and asks both pieces of music in turn.
  DefineData::SoundBGMSwitch = 0;
  // Only the board controller is present, so this request changes nothing and the next one starts
  // the table music. Asking for both lets the caller ignore which scene it is in.
  sounds->PlayBGSound();
  sounds->PlayPadBGsound();
  EXPECT_TRUE(playing(sounds->PadBGsound));
  EXPECT_LT(sounds->PadBGsound.time(), 0.05f) << "from the beginning";
  EXPECT_FALSE(playing(sounds->BGsound));
}

TEST_F(SoundTest, StopAndResumeContinueWhereTheMusicWasPaused) {
  addMenu();
  sounds->PlayBGSound();
  app.RunFor(2.0);
  sounds->StopBGM();
  EXPECT_FALSE(playing(sounds->BGsound));
  // The position is kept while paused: it reads about 2 seconds now and must read the same after 5
  // more seconds of clock time.
  float pausedAt = sounds->BGsound.time();
  EXPECT_NEAR(pausedAt, 2.0f, 0.1f);
  app.RunFor(5.0);
  EXPECT_FLOAT_EQ(sounds->BGsound.time(), pausedAt);

  sounds->ResmBGM();
  EXPECT_TRUE(playing(sounds->BGsound));
  EXPECT_FALSE(playing(sounds->PadBGsound)) << "a music never started is not started by resume";
  app.RunFor(1.0);
  // About 3 seconds in: the 2 before the pause plus the 1 since resuming. The 5 seconds spent
  // paused must not be counted.
  EXPECT_NEAR(sounds->BGsound.time(), pausedAt + 1.0f, 0.1f);
}

}  // namespace
