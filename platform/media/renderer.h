// Drawing a frame's DrawList (platform/base/draw_list.h) into pixels. Two backends run the very
// same list: a window on the desktop and a headless surface for tests, tools and the scripted
// driver.
//
//   Index
//     Renderer           the common interface: Render, Capture, SaveScreenshot, Present
//     HeadlessRenderer   an off-screen RGBA surface, no window or video driver needed
//     WindowRenderer     a resizable 540x960 window with its event pump (window.h)
//
//   plat::HeadlessRenderer r({540, 960});
//   r.Render(app.drawList());
//   plat::Picture board = r.Capture({20, 200, 500, 560});
//   plat::RegisterSprite("PadImage", board);   // drawable from now on
//   r.SaveScreenshot("shot.png");
//
// How a list is drawn:
// - The list's screenSize is fitted into the output (the same size in the normal case; a
//   different output size scales it uniformly and centres it).
// - The whole output is cleared to black, the list's viewport (the camera letterbox) to the
//   list's clearColor, and every command is cut to the viewport: outside it stays black.
// - Images: the sprite stretched over dest, tinted by color (alpha included), rotated clockwise
//   about the centre, cut by the fill method (Horizontal, Vertical, Radial360 from the top,
//   clockwise). An empty sprite name draws a plain rectangle of color; so does a sprite that
//   is missing (logged once by the resource cache): an image without a sprite still shows.
// - Texts: runs laid out in the box, wrapped at its width unless wrap is off, placed by the
//   anchor, the group alpha on top of each run's colour. Text can overflow its box.
// - Clip commands nest; each cuts to the intersection with the clip around it.
// Making a renderer installs the media hooks (InstallMediaHooks), so the scene measures with
// the real sprites and fonts from then on.
// The renderer keeps a texture per sprite and per laid-out text; a text not drawn for a second
// of frames is dropped from the cache.
#pragma once

#include <memory>
#include <string>

#include "platform/base/draw_list.h"
#include "platform/base/types.h"
#include "platform/media/resources.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class Renderer {
 public:
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The newest renderer alive, or null (game code that captures the screen asks it).
  static Renderer* Current();

  // Drawing: Render replaces the whole picture; a GUI may draw on top (gui.h) before Present.
  void Render(const DrawList& list);
  virtual void Present() {}  // shows the picture (window); nothing headless

  // Output
  virtual Vec2 outputSize() const = 0;  // pixels of the window or surface
  // Where the last list's screen lies in the output, and the way back for pointer positions.
  Rect screenInOutput() const { return screenRect_; }
  Vec2 OutputToScreen(Vec2 output) const;

  // Reading the picture back (after Render, before Present). What is read is the last
  // Render's picture: to capture the list of the frame that is ending, Render it first.
  // The pixels of `screenRect` (screen pixels of the last list, top-left origin, rounded to
  // whole pixels); parts outside the output read as black. Empty when the rect is empty.
  Picture Capture(Rect screenRect);
  // The same with the origin at the lower-left corner of the screen, y upwards, as the game
  // engine counts screen pixels (the result panel's board picture is placed that way).
  Picture ReadScreenPixels(Rect bottomLeftRect);
  Picture CaptureOutput();                          // the whole output as it is
  bool SaveScreenshot(const std::string& pngPath);  // the whole output; false (logged) on failure

  // The SDL renderer behind this backend, for the GUI layer.
  SDL_Renderer* native() const { return renderer_; }

  // Figures of the last Render (benchmarks and tests).
  struct Stats {
    int images = 0;
    int texts = 0;
    int textCacheMisses = 0;
  };
  Stats lastStats() const { return stats_; }

 protected:
  Renderer();
  // Called by Render before drawing (the headless surface follows the list's size here).
  virtual void Prepare(const DrawList& list) { (void)list; }
  // Backends hand over their SDL renderer once it exists (and again after recreating it).
  void Attach(SDL_Renderer* renderer);
  void Detach();  // frees the textures that belong to the old renderer

 private:
  struct Caches;
  SDL_Texture* SpriteTexture(const std::string& sprite, int* w, int* h);
  void DrawImageCommand(const DrawImage& image, Rect outputDest);
  void DrawTextCommand(const DrawText& text);

  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Caches> caches_;
  Rect screenRect_;
  Vec2 screen_;  // the last list's screen size
  float scale_ = 1;
  Stats stats_;
};

// The pixels of a rectangle of the frame that `list` describes (bottom-left origin, y upwards, as
// the game code gives screen rectangles): the list is drawn by the newest renderer alive and read
// back, or, with none alive (tests without a window), by a headless renderer made for the call.
// Game code calls it after waiting for the end of the frame, with the frame's draw list:
//   plat::Picture board = plat::ReadFramePixels(app->drawList(), {x, y, w, h});
Picture ReadFramePixels(const DrawList& list, Rect bottomLeftRect);

// An off-screen RGBA surface drawn by SDL's software renderer. When `followListSize` is on, the
// surface takes the size of each list's screen (the scripted driver's shots then match what
// the game saw).
class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(Vec2 size = {540, 960}, bool followListSize = true);
  ~HeadlessRenderer() override;

  Vec2 outputSize() const override;
  void Resize(Vec2 size);

 protected:
  void Prepare(const DrawList& list) override;

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  bool follow_;
};

}  // namespace plat
