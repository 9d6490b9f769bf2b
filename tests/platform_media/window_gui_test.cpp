// The window backend under SDL's dummy video driver (the tests' environment sets it), and the
// debug GUI drawn over the scene headless.
#include <SDL.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media_fixture.h"
#include "platform/base/log.h"
#include "platform/media/gui.h"
#include "platform/media/window.h"

namespace plat::test {
namespace {

using Window = MediaTest;
const Rgb kRed{255, 0, 0};
using Gui = MediaTest;

TEST_F(Window, RendersTheSameListAsHeadless) {
  WindowRenderer w({"test", {540, 960}, false});
  if (!w.ok()) GTEST_SKIP() << "no video driver";
  HeadlessRenderer h;
  DrawList l = ScreenList({540, 960}, Color::Hex(0x202020));
  l.viewport = {0, 100, 540, 760};
  l.commands.push_back(ImageCmd({10, 200, 100, 100}, Color::Hex(0xff0000)));
  l.commands.push_back(TextCmd({{"象棋", Color::White()}}, {0, 400, 540, 100}, 48));
  w.Render(l);
  h.Render(l);
  ASSERT_EQ(w.outputSize(), (Vec2{540, 960}));
  for (auto [x, y] : {std::pair{50, 250}, {5, 50}, {300, 600}})
    EXPECT_TRUE(Near(PixelOf(w, x, y), PixelOf(h, x, y), 2)) << x << "," << y;
  EXPECT_NEAR(CountLit(w.Capture({0, 400, 540, 100})), CountLit(h.Capture({0, 400, 540, 100})), 50);
  w.Present();
}

TEST_F(Window, EventsBecomeInputEventsInScreenPixels) {
  WindowRenderer w({"test", {540, 960}, false});
  if (!w.ok()) GTEST_SKIP() << "no video driver";
  w.Render(ScreenList());
  w.PollEvents();  // whatever the window sent when it opened

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 120;
  e.button.y = 340;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  e.button.button = SDL_BUTTON_RIGHT;  // only the main button is a pointer
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&k);
  k.key.keysym.sym = SDLK_F7;  // keys the game has no name for are dropped
  SDL_PushEvent(&k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "帅");
  SDL_PushEvent(&t);
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);

  std::vector<InputEvent> got = w.PollEvents();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(got[0].position, (Vec2{120, 340}));
  EXPECT_EQ(got[1].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(got[2].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(got[2].key, Key::Escape);
  EXPECT_EQ(got[3].type, InputEvent::Type::TextInput);
  EXPECT_EQ(got[3].text, "帅");
  EXPECT_EQ(got[4].type, InputEvent::Type::Quit);

  // Going to the background and coming back reach the game as pause and resume.
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                     SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event wev{};
    wev.type = SDL_WINDOWEVENT;
    wev.window.windowID = SDL_GetWindowID(w.window());
    wev.window.event = what;
    SDL_PushEvent(&wev);
  }
  got = w.PollEvents();
  std::vector<InputEvent::Type> kinds;
  for (const InputEvent& ev : got) kinds.push_back(ev.type);
  using T = InputEvent::Type;
  EXPECT_EQ(kinds, (std::vector<T>{T::Pause, T::Resume, T::Pause, T::Resume}));

  // A resized window tells the game its new screen; the next frame fills it.
  SDL_SetWindowSize(w.window(), 960, 540);
  got = w.PollEvents();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().type, InputEvent::Type::Resize);
  EXPECT_EQ(got.back().size, (Vec2{960, 540}));
  DrawList wide = ScreenList({960, 540});
  wide.viewport = {328, 0, 304, 540};  // 9:16 pillar box
  wide.commands.push_back(ImageCmd({0, 0, 960, 540}, Color::Hex(0xff0000)));
  w.Render(wide);
  EXPECT_EQ(w.outputSize(), (Vec2{960, 540}));
  EXPECT_TRUE(Near(PixelOf(w, 480, 270), kRed));
  EXPECT_TRUE(Near(PixelOf(w, 100, 270), {0, 0, 0}));
}

// The idle loop sleeps in WaitForEvent: an event or a wake from another thread ends it, the
// wake itself reaches no one, and a window that lost its picture asks to be drawn again.
TEST_F(Window, WaitForEventEndsOnEventsAndOnWakesFromOtherThreads) {
  WindowRenderer w({"test", {540, 960}, false});
  if (!w.ok()) GTEST_SKIP() << "no video driver";
  EXPECT_TRUE(w.redrawNeeded()) << "a new window has nothing on it yet";
  w.PollEvents();  // whatever the window sent when it opened
  w.Render(ScreenList());
  w.Present();
  EXPECT_FALSE(w.redrawNeeded());

  EXPECT_FALSE(w.WaitForEvent(0.01)) << "nothing waiting: the time runs out";
  std::thread worker([] { WindowRenderer::Wake(); });
  // A wake lost on the way would hold this for the whole minute.
  EXPECT_TRUE(w.WaitForEvent(60));
  worker.join();
  EXPECT_TRUE(w.PollEvents().empty()) << "the wake is no input";

  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&k);
  EXPECT_TRUE(w.WaitForEvent(60));
  EXPECT_EQ(w.PollEvents().size(), 1u) << "the event stays queued for PollEvents";

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.windowID = SDL_GetWindowID(w.window());
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  EXPECT_TRUE(w.PollEvents().empty());
  EXPECT_TRUE(w.redrawNeeded()) << "uncovered: the picture must be drawn again";
  w.Render(ScreenList());
  w.Present();
  EXPECT_FALSE(w.redrawNeeded());
}

TEST_F(Gui, DrawsOverTheSceneAndTakesClicks) {
  HeadlessRenderer r;
  DebugGui gui(r, {16, false});
  ASSERT_TRUE(gui.ok());
  EXPECT_EQ(DebugGui::Current(), &gui);
  int clicks = 0;
  gui.SetDrawCallback([&] {
    ImGui::SetNextWindowPos({50, 50});
    ImGui::SetNextWindowSize({300, 200});
    ImGui::Begin("Don't want to have a bug");
    if (ImGui::Button("Close", {200, 100})) ++clicks;
    ImGui::End();
  });
  DrawList l = ScreenList({540, 960}, Color::Hex(0xff0000));
  auto frame = [&](Vec2 pointer, bool down) {
    gui.SetPointer(pointer, down);
    r.Render(l);
    gui.Frame(1.0f / 60);
  };
  frame({0, 0}, false);
  frame({0, 0}, false);  // the first frame only measures the window
  Picture shot = r.CaptureOutput();
  auto isSceneRed = [](int R, int G, int B) { return R > 240 && G < 20 && B < 20; };
  Picture inside = r.Capture({60, 60, 280, 180});
  EXPECT_LT(CountPixels(inside, isSceneRed), inside.width * inside.height / 10)
      << "the GUI window covers the scene";
  EXPECT_TRUE(Near(PixelOf(r, 450, 800), {255, 0, 0})) << "the scene shows around it";

  // Press and release over the button: one click.
  Vec2 button{60 + 100, 50 + 30 + 50};
  frame(button, false);
  EXPECT_TRUE(gui.wantsPointer());
  frame(button, true);
  frame(button, false);
  EXPECT_EQ(clicks, 1);
  frame({500, 900}, false);
  EXPECT_FALSE(gui.wantsPointer());

  ScopedLogCapture log;
  DebugGui second(r);
  EXPECT_FALSE(second.ok());
  EXPECT_TRUE(log.Contains("exists already"));
}

// The console adds its drawing whether or not the GUI exists yet; a drawer whose owner died,
// or that was removed, no longer draws, and drawers may come and go while drawing.
TEST_F(Gui, DrawersOfGameCodeRunUntilRemovedOrTheirOwnerDies) {
  std::vector<std::string> ran;
  auto console = std::make_unique<Lifetime>();
  Lifetime panel;
  int consoleId = DebugGui::AddDrawer(console->Ref(), [&] {
    ImGui::Begin("Console");
    ImGui::TextUnformatted("AI depth 5");
    ImGui::End();
    ran.push_back("console");
  });
  int late = 0;
  int panelId = DebugGui::AddDrawer(panel.Ref(), [&] {
    ran.push_back("panel");
    if (!late) late = DebugGui::AddDrawer(panel.Ref(), [&] { ran.push_back("late"); });
  });
  EXPECT_EQ(DebugGui::AddDrawer(LifeRef{}, [] {}), 0) << "no owner, no drawer";
  EXPECT_EQ(DebugGui::DrawerCount(), 2);

  HeadlessRenderer r({540, 400});
  DebugGui gui(r, {16, false});
  ASSERT_TRUE(gui.ok());
  auto frame = [&] {
    ran.clear();
    r.Render(ScreenList({540, 400}));
    gui.Frame(1.0f / 60);
  };
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"console", "panel"})) << "added during the frame: next";
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"console", "panel", "late"}));
  console.reset();
  DebugGui::RemoveDrawer(late);
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"panel"}));
  EXPECT_EQ(DebugGui::DrawerCount(), 1);
  DebugGui::RemoveDrawer(panelId);
  DebugGui::RemoveDrawer(consoleId);  // gone already: harmless
  frame();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(DebugGui::DrawerCount(), 0);
}

TEST_F(Gui, TextFieldTakesTypingAndReturnHeadless) {
  HeadlessRenderer r({540, 400});
  DebugGui gui(r, {16, false});
  ASSERT_TRUE(gui.ok());
  char input[64] = "";
  std::vector<std::string> entered;
  bool up = false;
  gui.SetDrawCallback([&] {
    ImGui::Begin("console");
    if (ImGui::GetFrameCount() == 1) ImGui::SetKeyboardFocusHere();
    if (ImGui::InputText("CmdInput", input, sizeof input, ImGuiInputTextFlags_EnterReturnsTrue)) {
      entered.push_back(input);
      input[0] = 0;
    }
    up = up || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow));
    ImGui::End();
  });
  auto frame = [&] {
    r.Render(ScreenList({540, 400}));
    gui.Frame(1.0f / 60);
  };
  frame();
  frame();  // the focus request lands a frame later
  gui.AddText("HELP");
  frame();
  EXPECT_TRUE(gui.wantsKeyboard());
  gui.SetKey(Key::Return, true);
  frame();
  gui.SetKey(Key::Return, false);
  gui.SetKey(Key::Up, true);
  frame();
  gui.SetKey(Key::Up, false);
  frame();
  EXPECT_EQ(entered, std::vector<std::string>{"HELP"});
  EXPECT_TRUE(up);
}

TEST_F(Gui, ChineseGlyphsAreInTheFont) {
  HeadlessRenderer r({400, 200});
  DebugGui gui(r, {24, true});
  ASSERT_TRUE(gui.ok());
  gui.SetDrawCallback([] {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({400, 200});
    ImGui::Begin("console", nullptr, ImGuiWindowFlags_NoTitleBar);
    ImGui::TextUnformatted("清理钥匙串");
    ImGui::End();
  });
  DrawList l = ScreenList({400, 200});
  for (int i = 0; i < 2; ++i) {
    r.Render(l);
    gui.Frame(1.0f / 60);
  }
  // The text draws in ImGui's light text colour; a missing glyph would be a '?' box or nothing.
  const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  EXPECT_NE(font->FindGlyphNoFallback(U'钥'), nullptr);
  Picture text = r.Capture({0, 0, 200, 50});
  EXPECT_GT(CountPixels(text, [](int R, int G, int B) { return R > 180 && G > 180 && B > 180; }),
            100);
}

}  // namespace
}  // namespace plat::test
