#include "data/csv_manager.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "data/file_replace.h"
#include "data/settings.h"
#include "data/text_number.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/services/crypto.h"
#include "platform/services/files.h"
#include "platform/services/http.h"
#include "platform/services/system.h"

namespace {

// Aborts the web request when the step is stopped before it completes.
struct RequestGuard {
  plat::HttpRequest& request;
  ~RequestGuard() {
    if (!request.IsDone()) request.Abort();
  }
};

// Whether `text` reads as a table: UTF-8 with no control characters but tabs and line breaks.
// A wrong IV garbles the first block and a wrong key the whole text while the padding can
// still come out right; such bytes fail here.
bool IsPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    const size_t n = plat::Utf8CharLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string RowText(const CSVManager::Row& row) {
  std::string text;
  for (size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + row[i];
  return text;
}

}  // namespace

void CSVManager::Start() {
  encryptionKey = Settings::Instance().GetString(settings_key::kDataFileKey);
  initializationVector = Settings::Instance().GetString(settings_key::kDataFileIv);
  LoadCSVpirvate(csvname2);
}

std::string CSVManager::DecryptedPath(const std::string& name) const {
  return plat::DataFolder() + "/" + name + ".csv";
}

bool CSVManager::LoadCSVpirvate(const std::string& _csvname) {
  const std::string source = plat::AssetFolder() + "/" + _csvname + "_p.csv";
  const std::string destination = DecryptedPath(_csvname);
  // A decrypted table that cannot be one (a FIFO, a link, a file past the bound) goes aside and
  // the table is decrypted again.
  std::string what;
  plat::FileKind kind = plat::CheckRegularFile(destination, &what, kMaxTableBytes);
  if (kind == plat::FileKind::Other) {
    std::string error;
    const std::string aside = plat::KeepAside(destination, &error);
    if (aside.empty()) {
      plat::LogError("CSV: '" + destination + "' is " + what + " and " + error +
                     "; no table loaded");
      return false;
    }
    plat::LogWarning("CSV: '" + destination + "' was " + what + "; kept as '" + aside +
                     "', decrypting the shipped table again");
    kind = plat::FileKind::Missing;
  }
  if (kind == plat::FileKind::Regular) {
    plat::Log("文件已经存在");
  } else {
    if (encryptionKey.empty() && initializationVector.empty()) {
      encryptionKey = Settings::Instance().GetString(settings_key::kDataFileKey);
      initializationVector = Settings::Instance().GetString(settings_key::kDataFileIv);
    }
    std::string error, plain;
    const plat::FileRead cipher = plat::ReadFileBounded(source, kMaxTableBytes);
    if (!cipher.ok()) {
      plat::LogError("CSV: " + cipher.reason + "; no table loaded");
      return false;
    }
    if (!DecryptTable(cipher.bytes, encryptionKey, initializationVector, &plain, &error)) {
      plat::LogError("CSV: '" + source + "' does not decrypt to a table (" + error +
                     "); no table loaded");
      return false;
    }
    if (!data::ReplaceFile(destination, plain, &error)) {
      plat::LogError("CSV: " + error + "; no table loaded");
      return false;
    }
    plat::Log("CSV file decrypted successfully!");
  }
  plat::Log("数据库文件地址 =" + destination);
  csvFilePath = destination;
  LoadingCSV();
  return true;
}

void CSVManager::LoadingCSV() {
  csvData.clear();
  const plat::FileRead text = plat::ReadFileBounded(csvFilePath, kMaxTableBytes);
  if (!text.ok()) {
    plat::LogError("CSV: " + text.reason);
    return;
  }
  csvData = ParseRows(text.bytes);
  // Where and how much, never the rows themselves: the log is no place for a file's contents.
  plat::Log("csvData = " + std::to_string(csvData.size()) + " rows, " +
            std::to_string(text.bytes.size()) + " bytes from '" + csvFilePath + "'");
}

void CSVManager::OpenDataCsv(const std::string& _csvname) {
  if (_csvname != NowCsvname) {
    const std::string path = DecryptedPath(_csvname);
    if (plat::CheckRegularFile(path) == plat::FileKind::Missing) return;
    csvFilePath = path;
    LoadingCSV();
  }
  NowCsvname = _csvname;
  m_TagNewPlayerTen.clear();
  for (size_t i = 0; i < csvData.size(); ++i) {
    const Row& row = csvData[i];
    TagNewPlayerTen tag;
    if (row.size() >= 3 && ParseInt32(row[0], &tag.duijunum) && ParseInt32(row[1], &tag.AIIndex) &&
        ParseInt32(row[2], &tag.Ispass)) {
      m_TagNewPlayerTen.push_back(tag);
      continue;
    }
    plat::LogError("CSV: row " + std::to_string(i + 1) + " of '" + _csvname +
                   ".csv' does not start with three whole numbers (" +
                   std::to_string(RowText(row).size()) + " bytes); skipped");
  }
}

CSVManager::Row CSVManager::QueryData(int rowIndex) const {
  if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= csvData.size()) return {};
  return csvData[static_cast<size_t>(rowIndex)];
}

void CSVManager::AddRow(const Row& rowData) {
  csvData.push_back(rowData);
  SaveCSV();
}

void CSVManager::DeleteRow(int rowIndex) {
  if (rowIndex >= 0 && static_cast<size_t>(rowIndex) < csvData.size())
    csvData.erase(csvData.begin() + rowIndex);
  SaveCSV();
}

void CSVManager::ModifyData(int rowIndex, int columnIndex, const std::string& newData) {
  if (rowIndex >= 0 && static_cast<size_t>(rowIndex) < csvData.size()) {
    Row& row = csvData[static_cast<size_t>(rowIndex)];
    if (columnIndex >= 0 && static_cast<size_t>(columnIndex) < row.size())
      row[static_cast<size_t>(columnIndex)] = newData;
  }
  SaveCSV();
}

bool CSVManager::SaveCSV() {
  if (csvFilePath.empty()) {
    plat::LogError("CSV: no table is loaded, nothing saved");
    return false;
  }
  std::string error;
  if (!data::ReplaceFile(csvFilePath, RowsText(csvData), &error)) {
    plat::LogError("CSV: " + error + "; the table on disk is unchanged");
    return false;
  }
  return true;
}

plat::Coroutine CSVManager::DownloadFiles(std::string url) {
  plat::HttpOptions options;
  options.timeoutSeconds = kDownloadTimeoutSeconds;
  plat::HttpRequest request = plat::HttpClient::Shared().Get(url, std::move(options));
  RequestGuard guard{request};
  co_await request;
  if (request.Response().ok()) {
    ++completedCount;
    plat::Log("下载成功：" + url);
  } else {
    plat::LogError("下载失败：" + url);
  }
  plat::Log("下载成功");
}

std::vector<CSVManager::Row> CSVManager::ParseRows(std::string_view text) {
  std::vector<Row> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    Row row;
    size_t from = 0;
    for (;;) {
      size_t comma = line.find(',', from);
      row.emplace_back(line.substr(from, comma == std::string_view::npos ? comma : comma - from));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    rows.push_back(std::move(row));
    if (end == std::string_view::npos) break;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return rows;
}

std::string CSVManager::RowsText(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) text += RowText(row) + "\n";
  return text;
}

bool CSVManager::DecryptTable(std::string_view cipher, const std::string& keyBase64,
                              const std::string& ivBase64, std::string* plain, std::string* why) {
  std::optional<plat::Bytes> key = plat::Base64Decode(keyBase64);
  std::optional<plat::Bytes> iv = plat::Base64Decode(ivBase64);
  if (!key || key->size() != 16 || !iv || iv->size() != 16) {
    *why = "the key or IV of the settings is not 16 bytes of Base64";
    return false;
  }
  std::optional<plat::Bytes> bytes = plat::AesCbcDecrypt(*key, *iv, plat::AsBytes(cipher));
  if (!bytes) {
    *why = "wrong key or damaged file: the blocks or the padding do not check";
    return false;
  }
  std::string text = plat::ToString(*bytes);
  if (!IsPlainText(text)) {
    *why = "wrong key or IV, or a damaged file: the result is not text";
    return false;
  }
  *plain = std::move(text);
  return true;
}

bool CSVManager::ParseInt32(std::string_view text, int* out) {
  return out && data::ParseInt32(text, *out);
}
