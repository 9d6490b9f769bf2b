// The scenes the game registers with the scene manager, and the one it opens first.
#pragma once

#include <string>

#include "platform/services/prefs.h"

namespace app {

// Registers every scene builder and template of the game (idempotent).
void RegisterGameScenes();

// What lives across every scene, made once at start as the login scene will: the channel
// manager (initialised, so the channel's name is known) and the screen-size watch.
void StartKeptServices();

// The scene a plain start opens.
std::string FirstSceneName();

// Tells the player once, as a tip toast when the next scene starts, what the stored
// preferences have to say: the profile was damaged and started afresh, or progress cannot be
// saved now (a full disk, a folder that cannot be written). Once per application;
// StartKeptServices calls it.
void WatchStoreNotices();
// The localised text of a notice ("" for none).
std::string StoreNoticeText(plat::PrefsNotice notice);

}  // namespace app
