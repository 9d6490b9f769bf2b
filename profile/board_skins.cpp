/*
 * Reads the board table into rows, keeps them for the process and answers lookups on them. The
 * lookups go through All(), which fills the shared store behind Rows() on first use by way of
 * Read. Read checks row by row and stops at the first bad one, so what it returns is a sound
 * beginning of the table. Replace and Reload change that store, so references and pointers handed
 * out earlier must not be used after them.
 */
#include "profile/board_skins.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/base/log.h"
#include "platform/media/resources.h"
#include "platform/services/json_read.h"
#include "platform/services/prefs.h"
#include "profile/define_data.h"

namespace {

using json = nlohmann::json;

// No value means not read yet; an empty vector means read, with no boards. The difference keeps a
// failed read from being repeated.
std::optional<std::vector<BoardSkin>>& Rows() {
  static std::optional<std::vector<BoardSkin>> rows;
  return rows;
}

// Rows count from 1, so a fault in row 2 reports 1 board kept and one in row 1 reports 0.
void ReportBadRow(std::string_view source, size_t row, const std::string& problem) {
  plat::LogError("BoardSkins: " + std::string(source) + " row " + std::to_string(row) + " " +
                 problem + "; reading stopped there, " + std::to_string(row - 1) +
                 (row == 2 ? " board kept" : " boards kept"));
}

// A text member that is there and not empty.
bool ReadText(const json& row, const char* member, std::string& out) {
  auto it = row.find(member);
  if (it == row.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return !out.empty();
}

}  // namespace

std::vector<BoardSkin> BoardSkins::Read(std::string_view text, std::string_view source) {
  std::vector<BoardSkin> rows;
  plat::JsonReadError error;
  std::optional<json> parsed = plat::ReadJson(text, &error);
  if (!parsed || !parsed->is_array()) {
    plat::LogError("BoardSkins: " + std::string(source) + " " +
                   (parsed ? std::string("is no array of boards") : error.message) + "; no boards");
    return rows;
  }
  for (const json& row : *parsed) {
    // Matches the row's place in the table, because each earlier row was either kept or ended the
    // loop.
    const size_t number = rows.size() + 1;
    if (!row.is_object()) {
      ReportBadRow(source, number, "is no object");
      break;
    }
    BoardSkin board;
    if (!ReadText(row, "sprite", board.sprite) || !ReadText(row, "owned", board.owned) ||
        !ReadText(row, "caption", board.caption)) {
      ReportBadRow(source, number, "lacks \"sprite\", \"owned\" or \"caption\"");
      break;
    }
    if (row.contains("sprite_tw") && !ReadText(row, "sprite_tw", board.spriteTw)) {
      ReportBadRow(source, number, "has a \"sprite_tw\" that is no name");
      break;
    }
    // Without its own picture the board reuses the plain one, so spriteTw is not empty in a row
    // read here.
    if (board.spriteTw.empty()) board.spriteTw = board.sprite;
    auto price = row.find("price");
    // The type is tested before the number is fetched, so 100.0 or "100" is refused. The upper
    // limit keeps the cast to int below from overflowing.
    if (price == row.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > 1000000000) {
      ReportBadRow(source, number, "has no \"price\" in whole gold");
      break;
    }
    board.price = static_cast<int>(price->get<long long>());
    // Left out, it keeps the default of BoardSkin, which is true.
    if (auto confirm = row.find("confirm"); confirm != row.end()) {
      if (!confirm->is_boolean()) {
        ReportBadRow(source, number, "has a \"confirm\" that is not true or false");
        break;
      }
      board.confirm = confirm->get<bool>();
    }
    bool taken = false;
    // Lookups go by sprite and ownership by key: a shared sprite would hide the later board, and a
    // shared key would make one purchase count for both.
    for (const BoardSkin& earlier : rows)
      taken = taken || earlier.sprite == board.sprite || earlier.owned == board.owned;
    if (taken) {
      ReportBadRow(source, number, "repeats the sprite or the key of an earlier board");
      break;
    }
    rows.push_back(std::move(board));
  }
  return rows;
}

const std::vector<BoardSkin>& BoardSkins::All() {
  std::optional<std::vector<BoardSkin>>& rows = Rows();
  if (!rows) {
    const std::string path(kTablePath);
    if (std::optional<std::string> text = plat::LoadTextAsset(path)) {
      rows = Read(*text, path);
    } else {
      plat::LogError("BoardSkins: " + path + " is missing; no boards");
      // Stores an empty table, so the error is logged once and not at each call.
      rows.emplace();
    }
  }
  return *rows;
}

const BoardSkin* BoardSkins::Find(std::string_view sprite) {
  const int i = IndexOf(sprite);
  return i < 0 ? nullptr : &All()[static_cast<size_t>(i)];
}

int BoardSkins::IndexOf(std::string_view sprite) {
  const std::vector<BoardSkin>& rows = All();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].sprite == sprite) return static_cast<int>(i);
  return -1;
}

const BoardSkin* BoardSkins::InUse() {
  // A stored choice that matches no row falls through to the first board.
  if (const BoardSkin* chosen = Find(DefineData::GetPlayerUserPadID.Get())) return chosen;
  return All().empty() ? nullptr : &All().front();
}

bool BoardSkins::Owns(const BoardSkin& board) {
  return board.price == 0 || plat::PlayerPrefs::HasKey(board.owned);
}

std::vector<std::string> BoardSkins::Pictures() {
  // Two passes keep the halves aligned: with 3 boards, picture 1 and picture 4 belong to the same
  // board.
  std::vector<std::string> pictures;
  for (const BoardSkin& board : All()) pictures.push_back(board.sprite);
  for (const BoardSkin& board : All()) pictures.push_back(board.spriteTw);
  return pictures;
}

void BoardSkins::Replace(std::vector<BoardSkin> rows) {
  // The rows skip Read's checks. An empty vector also counts as read, so the table is not loaded.
  Rows() = std::move(rows);
}

void BoardSkins::Reload() {
  Rows().reset();
}
