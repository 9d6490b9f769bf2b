#include "platform/media/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/media_hooks.h"
#include "platform/media/media_internal.h"
#include "platform/media/text_layout.h"
#include "platform/services/files.h"
#include "platform/services/system.h"

namespace plat {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct SpriteEntry {
  SurfacePtr surface;  // null: the sprite is missing (remembered so the disk is asked once)
  std::uint64_t generation = 0;
  bool registered = false;  // made by RegisterSprite, kept by UnloadUnusedAssets
};

struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct Cache {
  std::recursive_mutex mutex;
  std::map<std::string, SpriteEntry> sprites;
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> fonts;
  std::map<std::string, std::string> fontFiles;  // SetFontFile choices
  std::map<std::string, std::string> resolvedFonts;
  std::map<std::string, std::optional<double>> clipLengths;
  std::set<std::string> logged;
  std::uint64_t nextGeneration = 1;
};

Cache& cache() {
  static Cache* c = new Cache;  // outlives every static renderer that may still ask at exit
  return *c;
}

SurfacePtr toRgba(SDL_Surface* loaded) {
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return SurfacePtr(rgba);
}

SpriteEntry& spriteEntry(const std::string& sprite) {
  Cache& c = cache();
  auto it = c.sprites.find(sprite);
  if (it != c.sprites.end()) return it->second;
  SpriteEntry e;
  std::string file = media::FindAsset(sprite, {".png", ".jpg", ""});
  if (!file.empty()) {
    media::EnsureImage();
    e.surface = toRgba(IMG_Load(file.c_str()));
    if (!e.surface) LogWarning("RES: cannot decode '" + file + "': " + IMG_GetError());
  }
  if (!e.surface) media::LogMissingOnce("sprite", sprite);
  e.generation = c.nextGeneration++;
  return c.sprites.emplace(sprite, std::move(e)).first->second;
}

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// The largest text asset read (the record table is under a megabyte).
constexpr std::uintmax_t kMaxTextAssetBytes = 16u << 20;

std::optional<double> measureClip(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  if (ext == ".ogg") {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!v) return std::nullopt;
    double seconds = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_close(v);
    return seconds;
  }
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) return std::nullopt;
  SDL_FreeWAV(buffer);
  double frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) return std::nullopt;
  return bytes / frameBytes / spec.freq;
}

}  // namespace

// ---- internals ----

namespace media {

std::string FindAsset(const std::string& path, std::initializer_list<const char*> extensions) {
  if (path.empty()) return {};
  // Resource paths stay inside the asset folder.
  std::filesystem::path rel(path);
  if (rel.is_absolute()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  std::filesystem::path base = std::filesystem::path(AssetFolder()) / path;
  for (const char* ext : extensions) {
    std::filesystem::path p = base;
    p += ext;
    if (isFile(p)) return p.string();
  }
  return {};
}

void LogMissingOnce(const std::string& what, const std::string& path) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (c.logged.insert(what + '\n' + path).second)
    LogWarning("RES: " + what + " missing '" + path + "'");
}

bool EnsureTtf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    static bool told = false;
    if (!told) LogError(std::string("RES: cannot start SDL_ttf: ") + TTF_GetError());
    told = true;
    return false;
  }
  return true;
}

void EnsureImage() {
  static bool started = false;
  if (!started) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  started = true;
}

SpriteRef SpriteSurface(const std::string& sprite) {
  if (sprite.empty()) return {};
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  SpriteEntry& e = spriteEntry(sprite);
  return {e.surface.get(), e.generation};
}

TTF_Font* Font(const std::string& font, int size) {
  if (size <= 0 || !EnsureTtf()) return nullptr;
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  std::string file = FontFile(font);
  auto key = std::make_pair(file, size);
  auto it = c.fonts.find(key);
  if (it != c.fonts.end()) return it->second.get();
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
  if (!f) LogMissingOnce("font", font.empty() ? file : font);
  c.fonts.emplace(key, std::unique_ptr<TTF_Font, FontDeleter>(f));
  return f;
}

}  // namespace media

// ---- public ----

Color Picture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool SpriteExists(const std::string& sprite) {
  return media::SpriteSurface(sprite).surface != nullptr;
}

std::optional<Vec2> SpriteSize(const std::string& sprite) {
  SDL_Surface* s = media::SpriteSurface(sprite).surface;
  if (!s) return std::nullopt;
  return Vec2{static_cast<float>(s->w), static_cast<float>(s->h)};
}

std::optional<Picture> LoadPicture(const std::string& sprite) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  SDL_Surface* s = media::SpriteSurface(sprite).surface;
  if (!s) return std::nullopt;
  Picture p;
  p.width = s->w;
  p.height = s->h;
  p.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * s->w * 4],
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  return p;
}

bool RegisterSprite(const std::string& name, const Picture& picture) {
  if (name.empty() || !picture.valid() ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    LogWarning("RES: cannot register sprite '" + name + "': the picture is empty or malformed");
    return false;
  }
  SurfacePtr s(
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) {
    LogWarning("RES: cannot register sprite '" + name + "': " + SDL_GetError());
    return false;
  }
  SDL_LockSurface(s.get());
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                &picture.rgba[static_cast<size_t>(y) * picture.width * 4],
                static_cast<size_t>(picture.width) * 4);
  SDL_UnlockSurface(s.get());
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  SpriteEntry& e = c.sprites[name];
  e.surface = std::move(s);
  e.generation = c.nextGeneration++;
  e.registered = true;
  return true;
}

void UnregisterSprite(const std::string& name) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  auto it = c.sprites.find(name);
  if (it != c.sprites.end() && it->second.registered) c.sprites.erase(it);
}

Texture LoadTexture(const std::string& path) {
  Texture t;
  t.path = path;
  if (auto size = SpriteSize(path)) {
    t.width = static_cast<int>(size->x);
    t.height = static_cast<int>(size->y);
  }
  return t;
}

std::optional<std::string> LoadTextAsset(const std::string& path) {
  std::string file = media::FindAsset(path, {".json", ".txt", ".csv", ".bytes", ""});
  if (file.empty()) {
    media::LogMissingOnce("text asset", path);
    return std::nullopt;
  }
  // Only a regular file of a bounded size: a FIFO would hang the start, a device swell it.
  FileRead read = ReadFileBounded(file, kMaxTextAssetBytes);
  if (!read.ok()) {
    LogError("RES: text asset " + read.reason);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

std::string FontFile(const std::string& font) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.fontFiles.find(font); it != c.fontFiles.end()) return it->second;
  if (auto it = c.fontFiles.find(""); it != c.fontFiles.end()) return it->second;
  if (auto it = c.resolvedFonts.find(font); it != c.resolvedFonts.end()) return it->second;
  std::string file;
  if (const char* env = std::getenv("XIANGQI_FONT"); env && *env && isFile(env)) file = env;
  if (file.empty()) file = media::FindAsset(font, {".ttf", ".ttc", ".otf"});
  // Every font the game names is the one Chinese face; fontconfig knows where Debian put it.
  if (file.empty()) file = media::FontconfigMatch("WenQuanYi Micro Hei");
  if (file.empty()) file = media::FontconfigMatch("sans-serif");
  c.resolvedFonts[font] = file;
  return file;
}

void SetFontFile(const std::string& font, std::string file) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (file.empty())
    c.fontFiles.erase(font);
  else
    c.fontFiles[font] = std::move(file);
}

std::string ClipFile(const std::string& clip) {
  std::string file = media::FindAsset(clip, {".ogg", ".wav", ""});
  if (file.empty()) media::LogMissingOnce("audio clip", clip);
  return file;
}

std::optional<double> ClipLength(const std::string& clip) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.clipLengths.find(clip); it != c.clipLengths.end()) return it->second;
  std::optional<double> length;
  if (std::string file = ClipFile(clip); !file.empty()) {
    length = measureClip(file);
    if (!length) LogWarning("RES: cannot read audio clip '" + file + "'");
  }
  c.clipLengths[clip] = length;
  return length;
}

void InstallMediaHooks() {
  SetSpriteSizeProvider([](const std::string& sprite) { return SpriteSize(sprite); });
  SetTextSizeProvider([](const std::string& utf8, const std::string& font, int size) {
    return media::MeasureLine(utf8, font, size);
  });
}

void UnloadUnusedAssets() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  std::erase_if(c.sprites, [](const auto& kv) { return !kv.second.registered; });
  c.fonts.clear();
}

void ResetResources() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.sprites.clear();
  c.fonts.clear();
  c.fontFiles.clear();
  c.resolvedFonts.clear();
  c.clipLengths.clear();
  c.logged.clear();
}

}  // namespace plat
