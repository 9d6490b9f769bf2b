// The clipboard with SDL's video subsystem up (its dummy driver): the text goes to SDL's
// clipboard, where other programs read and write it, and back to the process's own once the
// video subsystem is shut.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/services/system.h"

namespace {

std::string SdlText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

TEST(ClipboardOverSdl, TheDesktopsWhileVideoIsUpTheProcesssOwnAfter) {
  plat::SetClipboardText("在游戏里");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(plat::GetClipboardText(), SdlText()) << "read from SDL, not the process's copy";
  plat::SetClipboardText("h2e2 h9g7\n炮二平五");
  EXPECT_EQ(SdlText(), "h2e2 h9g7\n炮二平五");
  ASSERT_EQ(SDL_SetClipboardText("from another program"), 0);
  EXPECT_EQ(plat::GetClipboardText(), "from another program");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  EXPECT_EQ(plat::GetClipboardText(), "在游戏里");
}

}  // namespace
