// xq-datafiles: makes the two data files the game ships beside its JSON tables.
//
//   xq-datafiles chess-db <datajson folder> <chess.db>
//       the records database from chess_score.json and tablefen2.json
//   xq-datafiles encrypt <plain table> <settings.json> <encrypted table>
//       the plain table (rows of three whole numbers) under AES-128-CBC with the settings'
//       "data_file_key" and "data_file_iv"
//   xq-datafiles all <repository root>
//       both: assets/chess.db from assets/datajson, and assets/newPlayerTenAI_p.csv from
//       tools/datafiles/newPlayerTenAI.csv under assets/settings.json
//
// Both outputs are byte-for-byte the same for the same inputs (a fixed IV, no timestamps), so an
// unchanged table leaves git with nothing to commit.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/csv_manager.h"
#include "data/file_replace.h"
#include "data/settings.h"
#include "platform/services/crypto.h"
#include "platform/services/files.h"
#include "tools/datafiles/chess_db.h"

namespace {

int Usage() {
  std::fputs(
      "usage:\n"
      "  xq-datafiles chess-db <datajson folder> <chess.db>\n"
      "  xq-datafiles encrypt <plain table> <settings.json> <encrypted table>\n"
      "  xq-datafiles all <repository root>\n",
      stderr);
  return 2;
}

int Fail(const std::string& error) {
  std::fprintf(stderr, "xq-datafiles: %s\n", error.c_str());
  return 1;
}

int ChessDb(const std::string& datajson, const std::string& output) {
  std::string error;
  int records = 0, puzzles = 0;
  if (!datafiles::MakeChessDb(datajson, output, &error, &records, &puzzles)) return Fail(error);
  std::printf("%s: %d game records, %d puzzles\n", output.c_str(), records, puzzles);
  return 0;
}

// A string setting straight from the file (the environment's overrides are for the game, not
// for what it ships).
std::optional<std::string> SettingOf(const nlohmann::json& settings, std::string_view name) {
  auto it = settings.find(std::string(name));
  if (it == settings.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

int Encrypt(const std::string& plainPath, const std::string& settingsPath,
            const std::string& output) {
  std::string error;
  const plat::FileRead plainFile = plat::ReadFileBounded(plainPath, 1 << 20);
  if (!plainFile.ok()) return Fail(plainFile.reason);
  const std::string& plain = plainFile.bytes;
  // The game reads the table back as rows of three whole numbers and writes it back in one
  // form; the shipped table is in that form, so the first save changes nothing.
  const auto rows = CSVManager::ParseRows(plain);
  for (size_t i = 0; i < rows.size(); ++i) {
    int ignored = 0;
    if (rows[i].size() != 3 || !CSVManager::ParseInt32(rows[i][0], &ignored) ||
        !CSVManager::ParseInt32(rows[i][1], &ignored) ||
        !CSVManager::ParseInt32(rows[i][2], &ignored))
      return Fail(plainPath + " row " + std::to_string(i + 1) + " is not three whole numbers");
  }
  if (CSVManager::RowsText(rows) != plain)
    return Fail(plainPath + " is not one row a line, each ended by a line break");

  const plat::FileRead settingsFile = plat::ReadFileBounded(settingsPath, 1 << 20);
  if (!settingsFile.ok()) return Fail(settingsFile.reason);
  nlohmann::json settings = nlohmann::json::parse(settingsFile.bytes, nullptr, false);
  if (settings.is_discarded() || !settings.is_object())
    return Fail(settingsPath + " is not a JSON object");
  std::optional<std::string> key = SettingOf(settings, settings_key::kDataFileKey);
  std::optional<std::string> iv = SettingOf(settings, settings_key::kDataFileIv);
  if (!key || !iv) return Fail(settingsPath + " lacks data_file_key or data_file_iv");
  std::optional<plat::Bytes> keyBytes = plat::Base64Decode(*key);
  std::optional<plat::Bytes> ivBytes = plat::Base64Decode(*iv);
  if (!keyBytes || keyBytes->size() != 16 || !ivBytes || ivBytes->size() != 16)
    return Fail("data_file_key and data_file_iv must be 16 bytes each, in Base64");

  std::optional<plat::Bytes> cipher =
      plat::AesCbcEncrypt(*keyBytes, *ivBytes, plat::AsBytes(plain));
  if (!cipher) return Fail("encryption failed");
  // What the game will make of it.
  std::string back;
  if (!CSVManager::DecryptTable(plat::ToString(*cipher), *key, *iv, &back, &error) || back != plain)
    return Fail("the encrypted table does not decrypt back to the plain one: " + error);
  if (!data::ReplaceFile(output, plat::ToString(*cipher), &error)) return Fail(error);
  std::printf("%s: %zu rows, %zu bytes\n", output.c_str(), rows.size(), cipher->size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "chess-db" && argc == 4) return ChessDb(argv[2], argv[3]);
  if (command == "encrypt" && argc == 5) return Encrypt(argv[2], argv[3], argv[4]);
  if (command == "all" && argc == 3) {
    const std::string root = argv[2];
    int rc = ChessDb(root + "/assets/datajson", root + "/assets/chess.db");
    if (rc != 0) return rc;
    return Encrypt(root + "/tools/datafiles/newPlayerTenAI.csv", root + "/assets/settings.json",
                   root + "/assets/newPlayerTenAI_p.csv");
  }
  return Usage();
}
