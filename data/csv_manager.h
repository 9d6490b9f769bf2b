// The comma-separated data table "newPlayerTenAI", shipped encrypted and decrypted once into the
// data folder, with row editing that writes it back and a typed reading of its rows.
//
//   Index
//     TagNewPlayerTen   one typed row: game number, AI index, passed
//     CSVManager        LoadCSVpirvate / LoadingCSV (the text rows), OpenDataCsv (typed rows),
//                       QueryData, AddRow, DeleteRow, ModifyData, SaveCSV, DownloadFiles
//
//   CSVManager* csv = CSVManager::Ins();        // on the object of data::ProvisionDataFiles()
//   std::vector<std::string> row = csv->QueryData(0);
//   csv->OpenDataCsv("newPlayerTenAI");
//   for (const TagNewPlayerTen& t : csv->GetTagNewPlayerTenInfo()) ...
//
// Files:
//   shipped    asset folder + "/" + name + "_p.csv": the whole plain table under AES-128-CBC
//              with PKCS#7 padding, key and IV from the settings "data_file_key" and
//              "data_file_iv" (16 bytes each, Base64); no header, no length field.
//   decrypted  data folder + "/" + name + ".csv": one row a line, fields split at "," (no
//              quoting; empty fields count), lines ended by "\n" ("\r\n" and "\r" read too).
//
// Rules the game relies on:
// - The table is decrypted in memory and written (whole, through a temporary file and a rename)
//   only when the decryption, the padding and a look at the text all pass: a wrong key or a
//   damaged shipped file logs one error line, leaves no file and loads no table, so the next
//   start tries again instead of taking half a table for the real one.
// - Once decrypted, later starts log "文件已经存在" and read the file in the data folder; the
//   shipped file is not read again (a newer shipped table does not replace it).
// - SaveCSV replaces the file through a temporary file and a rename: a kill at any moment
//   leaves the old table or the new one, whole.
// - OpenDataCsv skips a row whose first three fields are not 32-bit decimal integers, with one
//   error line naming the row (counted from 1) and its length; the other rows are read.
// - Only a regular file of at most kMaxTableBytes is read, shipped or decrypted. A decrypted
//   table that fails that check at start (a FIFO, a link, a file past the bound) is put aside
//   as "<name>.csv.corrupt-<time>" and the table decrypted again. The log says how many rows
//   and bytes were read and from where, never what they hold. The decrypted file is the
//   player's alone (0600).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/singleton.h"
#include "platform/time/coroutine.h"

// One typed row of "newPlayerTenAI".
struct TagNewPlayerTen {
  int duijunum = 0;  // column 0: the game number
  int AIIndex = 0;   // column 1: the computer's level for that game
  int Ispass = 0;    // column 2: passed (1) or not (0)

  friend bool operator==(const TagNewPlayerTen&, const TagNewPlayerTen&) = default;
};

class CSVManager : public plat::Singleton_<CSVManager> {
 public:
  using Row = std::vector<std::string>;

  // Start-up: takes the key and IV from the settings, then LoadCSVpirvate(csvname2).
  void Start() override;

  // Providing and reading a table
  // Decrypts the shipped table into the data folder unless it is there already, then reads it.
  // False (after one error line) when no table could be provided.
  bool LoadCSVpirvate(const std::string& _csvname);
  bool loadNewPlayerTenAI() { return LoadCSVpirvate(csvname2); }
  // Reads csvFilePath into csvData (empty when the file cannot be read) and logs it.
  void LoadingCSV();
  // Reads the decrypted table of that name (unless it is the one last opened) and builds
  // m_TagNewPlayerTen from csvData. A name with no decrypted file changes nothing.
  void OpenDataCsv(const std::string& _csvname);
  const std::vector<TagNewPlayerTen>& GetTagNewPlayerTenInfo() const { return m_TagNewPlayerTen; }

  // Rows
  // A copy of the row's fields; an empty list when the index is out of range.
  Row QueryData(int rowIndex) const;
  // Each changes csvData when the indexes are in range and then saves (also when they are not).
  void AddRow(const Row& rowData);
  void DeleteRow(int rowIndex);
  void ModifyData(int rowIndex, int columnIndex, const std::string& newData);
  // Writes csvData to csvFilePath; false (after an error line) when it could not.
  bool SaveCSV();

  // A background step: GETs `url`, counts a success in completedCount and logs the outcome; the
  // body is not kept.  StartCoroutine(csv->DownloadFiles(url));
  plat::Coroutine DownloadFiles(std::string url);

  // The text format, for the tool that makes the shipped file and for tests
  static std::vector<Row> ParseRows(std::string_view text);
  static std::string RowsText(const std::vector<Row>& rows);  // every line ended by "\n"
  // Decrypts a shipped table with the Base64 key and IV; false and `why` when it does not come
  // out as a plain table.
  static bool DecryptTable(std::string_view cipher, const std::string& keyBase64,
                           const std::string& ivBase64, std::string* plain, std::string* why);
  // A 32-bit decimal integer, sign allowed, blanks around it allowed.
  static bool ParseInt32(std::string_view text, int* out);

  std::string csvname1 = "tablefen2";  // a second table name (never loaded)
  std::string csvname2 = "newPlayerTenAI";
  std::string csvFilePath;
  std::vector<Row> csvData;
  std::string NowCsvname;
  std::vector<TagNewPlayerTen> m_TagNewPlayerTen;
  int completedCount = 0;
  // Base64 of the 16-byte key and IV; filled from the settings at Start.
  static inline std::string encryptionKey;
  static inline std::string initializationVector;

  static constexpr double kDownloadTimeoutSeconds = 30;
  // The table is a few hundred bytes; nothing past this is read as one.
  static constexpr std::uintmax_t kMaxTableBytes = 1u << 20;

 private:
  std::string DecryptedPath(const std::string& name) const;
};
