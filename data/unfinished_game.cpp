/*
 * Turns an unfinished game into a small text and back, and keeps one such text per mode in a
 * key-value store. Keep encodes and saves at once; Load decodes and treats a value that does not
 * pass as no game; Forget deletes it. Encode and Decode share the mark on the first line and the
 * closing "end=" line, so a change to one must be matched in the other.
 */
#include "data/unfinished_game.h"

#include <charconv>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/prefs.h"

namespace data {
namespace {

constexpr std::string_view kFormat = "unfinished-game 1";

// Without the cut, a line break in a value would start a line that Decode takes for another field
// or refuses.
std::string OneLine(std::string_view value) {
  const size_t cut = value.find_first_of("\r\n");
  return std::string(value.substr(0, cut));
}

bool ToInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  // from_chars takes no blanks or '+', and the ptr check refuses trailing text such as "12x"; out
  // may already be written then, so callers must discard it.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

int UnfinishedGame::MoveCount() const {
  if (moves.empty()) return 0;
  // Counts blanks, so it relies on exactly one between moves: "h2e2 h9g7" has one blank and gives
  // 2.
  int n = 1;
  for (char c : moves) n += c == ' ';
  return n;
}

std::string Encode(const UnfinishedGame& game) {
  std::string out(kFormat);
  auto line = [&out](std::string_view name, std::string_view value) {
    out += '\n';
    out += name;
    out += '=';
    out += OneLine(value);
  };
  line("mode", std::to_string(game.mode));
  line("start", game.startFen);
  line("moves", game.moves);
  line("colour", std::to_string(game.playerColor));
  line("depth", std::to_string(game.aiDepth));
  line("level", game.aiText);
  line("opponent", game.opponent);
  line("duration", std::to_string(game.duration));
  line("saved", game.savedAt);
  line("end", "");
  return out;
}

std::optional<UnfinishedGame> Decode(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
  // The mark first and the end line last: a value cut short is no game.
  if (lines.size() < 2 || lines.front() != kFormat || lines.back() != "end=") return std::nullopt;
  UnfinishedGame game;
  bool hasMode = false, hasStart = false;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string_view l = lines[i];
    // Split at the first '=', so a value may itself contain one.
    const size_t eq = l.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = l.substr(0, eq), value = l.substr(eq + 1);
    bool ok = true;
    if (name == "mode") {
      ok = hasMode = ToInt(value, game.mode);
    } else if (name == "start") {
      game.startFen = std::string(value);
      hasStart = !value.empty();
    } else if (name == "moves") {
      game.moves = std::string(value);
    } else if (name == "colour") {
      ok = ToInt(value, game.playerColor);
    } else if (name == "depth") {
      ok = ToInt(value, game.aiDepth);
    } else if (name == "level") {
      game.aiText = std::string(value);
    } else if (name == "opponent") {
      game.opponent = std::string(value);
    } else if (name == "duration") {
      ok = ToInt(value, game.duration);
    } else if (name == "saved") {
      game.savedAt = std::string(value);
    }  // a name of a later version is passed over
    if (!ok) return std::nullopt;
  }
  // Mode and a non-empty start position are required; other absent fields keep the struct's
  // defaults, such as duration -1.
  if (!hasMode || !hasStart) return std::nullopt;
  return game;
}

std::string UnfinishedStore::KeyOf(int mode) {
  return "UnfinishedGame_" + std::to_string(mode);
}

UnfinishedStore::UnfinishedStore(plat::PrefsStore* store) : store_(store) {}

plat::PrefsStore& UnfinishedStore::store() const {
  // A null store_ means the player's store, looked up on each use; a given store must outlive this
  // object.
  return store_ ? *store_ : plat::PlayerPrefs::Store();
}

std::optional<UnfinishedGame> UnfinishedStore::Load(int mode) const {
  const std::string key = KeyOf(mode);
  if (!store().HasKey(key)) return std::nullopt;
  std::optional<UnfinishedGame> game = Decode(store().GetString(key));
  // The mode inside the text must also match the key it was found under.
  if (!game || game->mode != mode) {
    plat::LogError("UnfinishedStore: the kept game under " + key + " is not whole; passed over");
    return std::nullopt;
  }
  return game;
}

bool UnfinishedStore::Keep(const UnfinishedGame& game) {
  store().SetString(KeyOf(game.mode), Encode(game));
  return store().Save();
}

bool UnfinishedStore::Forget(int mode) {
  const std::string key = KeyOf(mode);
  if (!store().HasKey(key)) return true;
  store().DeleteKey(key);
  return store().Save();
}

}  // namespace data
