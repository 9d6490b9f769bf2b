// Resources by path under the asset folder: sprites and textures, fonts, text assets, audio
// clips. Paths are written without extension, the way the game names them:
//
//   "Head/1"              → assets/Head/1.png           (sprites and textures: .png, then .jpg)
//   "datajson/languages"  → assets/datajson/languages.json  (text assets: .json, .txt, .csv,
//                                                             .bytes, then the path as given)
//   "Sounds/MoveEnd"      → assets/Sounds/MoveEnd.ogg or .wav  (audio clips: .ogg, then .wav)
//   "GameFont/Regular_0"  → the game's CJK font (see Fonts below)
//
//   Index
//     Picture          RGBA pixels in memory (captures, read-back textures)
//     Sprites          SpriteExists, SpriteSize, LoadPicture, RegisterSprite, UnregisterSprite
//     Textures         LoadTexture (a sprite seen as a texture); materials are textures here
//     Text assets      LoadTextAsset
//     Fonts            FontFile, SetFontFile
//     Audio clips      ClipLength (AudioClip itself lives in audio.h)
//     Housekeeping     InstallMediaHooks, UnloadUnusedAssets, ResetResources
//
// A missing resource gives an empty value (false, nothing, an invalid texture) and one log line
// per path, prefixed "RES: ", however often it is asked for; nothing here throws or crashes.
// Everything is loaded on first use and kept until UnloadUnusedAssets or ResetResources. Call
// from the main thread; the caches are locked all the same, so a worker reading a text asset
// does no harm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat {

// Straight RGBA, 8 bits a channel, rows top to bottom, no padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool valid() const { return width > 0 && height > 0; }
  Color PixelAt(int x, int y) const;  // Color::Clear() outside the picture
};

// A sprite seen as a texture: its path and pixel size. Invalid (size 0) when missing.
struct Texture {
  std::string path;
  int width = 0;
  int height = 0;
  bool valid() const { return width > 0 && height > 0; }
};
using Material = Texture;

// Sprites
bool SpriteExists(const std::string& sprite);
std::optional<Vec2> SpriteSize(const std::string& sprite);      // native pixel size
std::optional<Picture> LoadPicture(const std::string& sprite);  // a copy of its pixels
// Makes `picture` drawable as the sprite `name` (captured board pictures); replaces an earlier
// sprite of that name, in memory only. An invalid picture is refused with a log line.
bool RegisterSprite(const std::string& name, const Picture& picture);
void UnregisterSprite(const std::string& name);

// Textures and materials
Texture LoadTexture(const std::string& path);
inline Material LoadMaterial(const std::string& path) {
  return LoadTexture(path);
}

// Text assets: the file's bytes, or nothing when it is missing, is no regular file or is past
// 16 MiB (one log line).
std::optional<std::string> LoadTextAsset(const std::string& path);

// Fonts
// The file behind a font path, first match wins: a file given to SetFontFile for that path (or
// for "" = every font), the environment variable XIANGQI_FONT, a .ttf/.ttc/.otf under the asset
// folder, and for everything else fontconfig's answer for "WenQuanYi Micro Hei" (the game's
// Chinese face), then fontconfig's default sans face. Empty when there is no font at all.
std::string FontFile(const std::string& font);
void SetFontFile(const std::string& font, std::string file);  // empty file: forget the choice

// Audio clips: the length in seconds, read from the file without an audio device.
std::optional<double> ClipLength(const std::string& clip);
// The file behind a clip path, or empty when there is none (logged once).
std::string ClipFile(const std::string& clip);

// Housekeeping
// Puts the sprite-size and text-size providers of media_hooks.h in place (real PNG sizes and
// real font metrics). Idempotent.
void InstallMediaHooks();
// Frees decoded sprites, fonts and sounds nothing holds on to; they load again when asked for.
// Registered sprites stay.
void UnloadUnusedAssets();
// Forgets everything, registered sprites, font choices and the "already logged" marks
// included (tests).
void ResetResources();

}  // namespace plat
