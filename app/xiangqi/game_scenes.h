// The scenes the game registers with the scene manager, and the one it opens first.
#pragma once

#include <string>

#include "platform/services/prefs.h"

namespace app {

// Registers the scene builders and templates of the menu, the table and the widget gallery
// (idempotent). The login scene registers itself (account::RegisterLoginScene, which main
// calls), so that programs without the account layer can still use this file.
void RegisterGameScenes();

// What lives across every scene, made once at start: the screen-size watch and the store's
// notices; with `startChannel`, also the channel manager, initialised at once so the channel's
// name is known. The login scene makes and starts the channel itself, only once the player has
// let it (a first start waits for the account button), so a start in the login scene passes
// false; a start in any other scene (tests, --scene) passes true.
void StartKeptServices(bool startChannel);

// The scene a plain start opens: the login scene.
std::string FirstSceneName();

// Tells the player once, as a tip toast when the next scene starts, what the stored
// preferences have to say: the profile was damaged and started afresh, or progress cannot be
// saved now (a full disk, a folder that cannot be written). Once per application;
// StartKeptServices calls it.
void WatchStoreNotices();
// The localised text of a notice ("" for none).
std::string StoreNoticeText(plat::PrefsNotice notice);

}  // namespace app
