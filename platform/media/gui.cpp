#include "platform/media/gui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/media/renderer.h"
#include "platform/media/resources.h"
#include "platform/media/window.h"

namespace plat {
namespace {
DebugGui* gCurrent = nullptr;

struct Drawer {
  int id;
  LifeRef owner;
  std::function<void()> draw;
};
std::vector<Drawer> gDrawers;
int gNextDrawer = 1;

void DropDeadDrawers() {
  std::erase_if(gDrawers, [](const Drawer& d) { return !d.owner.Alive(); });
}
}  // namespace

DebugGui::DebugGui(Renderer& renderer) : DebugGui(renderer, Options{}) {}

DebugGui::DebugGui(Renderer& renderer, Options options) : renderer_(renderer) {
  init(options);
}

DebugGui::DebugGui(WindowRenderer& window) : DebugGui(window, Options{}) {}

DebugGui::DebugGui(WindowRenderer& window, Options options) : renderer_(window), window_(&window) {
  init(options);
}

void DebugGui::init(Options options) {
  if (gCurrent) {
    LogError("GUI: a DebugGui exists already; destroy it before making another");
    return;
  }
  if (!renderer_.native()) {
    LogError("GUI: the renderer has no drawing surface; the debug GUI stays off");
    return;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // window placement is the console's business, not a file's
  io.LogFilename = nullptr;
  std::string font = FontFile("GameFont/Regular_0");
  if (!font.empty()) {
    // The common set lacks a few characters the console's buttons show (账 of 释放账号).
    static ImVector<ImWchar> chinese;
    if (chinese.empty()) {
      ImFontGlyphRangesBuilder builder;
      builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
      builder.AddText("释放账号清理钥匙串加速");
      builder.BuildRanges(&chinese);
    }
    const ImWchar* ranges =
        options.chineseGlyphs ? chinese.Data : io.Fonts->GetGlyphRangesDefault();
    if (!io.Fonts->AddFontFromFileTTF(font.c_str(), options.fontSize, nullptr, ranges))
      io.Fonts->AddFontDefault();
  }
  if (window_) {
    ImGui_ImplSDL2_InitForSDLRenderer(window_->window());
    window_->SetEventFilter([](const SDL_Event& e) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      const ImGuiIO& io = ImGui::GetIO();
      switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
          return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
          return io.WantCaptureKeyboard;
        default:
          return false;
      }
    });
  } else {
    // Headless keys are the layer's own Key values.
    io.BackendPlatformName = "xiangqi_headless";
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Return);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(Key::Up);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(Key::Down);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(Key::Left);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(Key::Right);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(Key::Backspace);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(Key::Delete);
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(Key::Tab);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(Key::Escape);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(Key::Home);
  }
  ImGui_ImplSDLRenderer_Init(renderer_.native());
  gCurrent = this;
  ok_ = true;
}

DebugGui::~DebugGui() {
  if (!ok_) return;
  ImGui_ImplSDLRenderer_Shutdown();
  if (window_) {
    window_->SetEventFilter(nullptr);
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
  gCurrent = nullptr;
}

DebugGui* DebugGui::Current() {
  return gCurrent;
}

void DebugGui::SetDrawCallback(std::function<void()> draw) {
  draw_ = std::move(draw);
}

void DebugGui::Frame(float dt) {
  if (!ok_) return;
  ImGuiIO& io = ImGui::GetIO();
  ImGui_ImplSDLRenderer_NewFrame();
  if (window_) {
    ImGui_ImplSDL2_NewFrame();
  } else {
    Vec2 size = renderer_.outputSize();
    io.DisplaySize = ImVec2(size.x, size.y);
  }
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
  ImGui::NewFrame();
  if (draw_) draw_();
  // A drawer may add or remove drawers: those of this frame are taken first, and each is asked
  // again whether it is still wanted just before it runs.
  DropDeadDrawers();
  std::vector<int> ids;
  for (const Drawer& d : gDrawers) ids.push_back(d.id);
  for (int id : ids) {
    auto it = std::find_if(gDrawers.begin(), gDrawers.end(),
                           [id](const Drawer& d) { return d.id == id; });
    if (it == gDrawers.end() || !it->owner.Alive()) continue;
    std::function<void()> draw = it->draw;  // the drawer may remove itself while it runs
    draw();
  }
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

int DebugGui::AddDrawer(LifeRef owner, std::function<void()> draw) {
  DropDeadDrawers();
  if (!draw || !owner.Alive()) return 0;
  gDrawers.push_back({gNextDrawer, std::move(owner), std::move(draw)});
  return gNextDrawer++;
}

void DebugGui::RemoveDrawer(int id) {
  std::erase_if(gDrawers, [id](const Drawer& d) { return d.id == id; });
}

int DebugGui::DrawerCount() {
  DropDeadDrawers();
  return static_cast<int>(gDrawers.size());
}

void DebugGui::SetPointer(Vec2 position, bool down) {
  if (!ok_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(position.x, position.y);
  io.MouseDown[0] = down;
}

void DebugGui::AddText(const std::string& utf8) {
  if (ok_) ImGui::GetIO().AddInputCharactersUTF8(utf8.c_str());
}

void DebugGui::SetKey(Key key, bool down) {
  if (ok_ && !window_ && key != Key::Unknown) ImGui::GetIO().KeysDown[static_cast<int>(key)] = down;
}

bool DebugGui::wantsPointer() const {
  return ok_ && ImGui::GetIO().WantCaptureMouse;
}

bool DebugGui::wantsKeyboard() const {
  return ok_ && ImGui::GetIO().WantCaptureKeyboard;
}

}  // namespace plat
