#include "modes/review_screen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "modes/review_screen_parts.h"
#include "platform/base/log.h"
#include "platform/services/system.h"

namespace review {

using namespace parts;

std::string ReviewScreen::ExportFolder() {
  return (std::filesystem::path(plat::DataFolder()) / "exports").string();
}

void ReviewScreen::ShowFiles(int page) {
  // The folder is read once each time the list is shown; its pages turn over that reading.
  files_.clear();
  std::error_code ec;
  // Newest first: by the time each was written, then by name (the files of one export).
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  for (const auto& entry : std::filesystem::directory_iterator(ExportFolder(), ec)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && !IsExportPart(name))
      found.emplace_back(entry.last_write_time(ec), std::move(name));
  }
  std::sort(found.rbegin(), found.rend());
  for (auto& [when, name] : found) files_.push_back(std::move(name));
  shownList_ = ShownList::Files;
  showFilesPage(page);
}

void ReviewScreen::showFilesPage(int page) {
  const int total = static_cast<int>(files_.size());
  page_ = clampPage(page, total);
  const auto from = static_cast<size_t>(page_ * kGameRows);
  const std::vector<std::string> texts(
      files_.begin() + static_cast<std::ptrdiff_t>(from),
      files_.begin() + static_cast<std::ptrdiff_t>(std::min(files_.size(), from + kGameRows)));
  if (listCaption) listCaption->text = "导入文件";
  if (listEmpty) listEmpty->text = "exports 文件夹里还没有棋谱文件";
  fillRows(texts, total,
           [this, from](size_t at) { ImportFile(ExportFolder() + "/" + files_[from + at]); });
}

bool ReviewScreen::ImportFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return importText(text, std::filesystem::path(path).filename().string(), in ? "" : "读不出文件");
}

bool ReviewScreen::ImportClipboard() {
  const std::string text = plat::GetClipboardText();
  return importText(text, "剪贴板", text.empty() ? "剪贴板里没有文字" : "");
}

bool ReviewScreen::importText(const std::string& text, const std::string& name, std::string why) {
  const bool wasRunning = runner_.Running();
  runner_.Cancel();  // no engine work beside the review's search (see OpenArchived)
  std::optional<ParsedGame> parsed;
  // A text larger than any game is refused unread.
  if (why.empty() && text.size() > 1 << 20) why = "内容太长";
  if (why.empty()) parsed = ParseGame(text, &why);
  if (!parsed) {
    if (why.empty()) why = "看不懂";
    plat::LogError("复盘: " + name + " 无法读出: " + why);
    if (wasRunning) startAnalysis();
    drawProgress();
    // The list says what is wrong, in place of its rows.
    for (auto& row : gameRows)
      if (row) row->gameObject()->SetActive(false);
    if (listEmpty) {
      listEmpty->text = name + "\n" + why;
      listEmpty->gameObject()->SetActive(true);
    }
    return false;
  }
  parsed->game.title = name;
  header_ = parsed->header;
  LoadGame(parsed->game);
  return true;
}

std::string ReviewScreen::Export() {
  if (!hasGame_) return "";
  std::error_code ec;
  std::string stamp = data::ArchiveTimeNow();
  for (char& c : stamp)
    if (c == ' ' || c == ':') c = c == ' ' ? '-' : '.';
  std::string base = ExportFolder() + "/" + stamp;
  for (int n = 2; std::filesystem::exists(base + ".pgn", ec); ++n)
    base = ExportFolder() + "/" + stamp + "-" + std::to_string(n);
  return writeExport(base, nullptr);
}

std::string ReviewScreen::NameProblem(const std::string& name) {
  if (name.find_first_not_of(' ') == std::string::npos) return "请输入文件名";
  if (name.size() > 96) return "文件名太长";
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  if (control || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos)
    return "文件名不能含有 / \\ .. 或控制字符";
  return "";
}

std::string ReviewScreen::Export(const std::string& name, std::string* why) {
  std::string problem = hasGame_ ? NameProblem(name) : "没有可导出的对局";
  const std::string base = ExportFolder() + "/" + name;
  std::error_code ec;
  if (problem.empty())
    for (const char* ext : {".pgn", ".wxf.txt", ".iccs.txt"})
      if (problem.empty() && std::filesystem::exists(base + ext, ec))
        problem = "exports 里已有 " + name + ext;
  if (!problem.empty()) {
    if (why) *why = problem;
    return "";
  }
  return writeExport(base, why);
}

std::string ReviewScreen::writeExport(const std::string& base, std::string* why) {
  const ReviewGame& game = runner_.Game();
  GameHeader header = header_;
  if (header.event.empty()) header.event = game.title;
  if (header.date.empty()) {
    header.date = data::ArchiveTimeNow().substr(0, 10);
    std::replace(header.date.begin(), header.date.end(), '-', '.');
  }
  std::vector<int> values;
  std::vector<std::string> marks;
  if (runner_.Finished()) {
    for (int i = 0; i < game.Plies(); ++i) {
      const int v = runner_.Score(i + 1).value;
      values.push_back(SideToMoveAt(game, i + 1) == 0 ? v : -v);
      marks.push_back(MarkName(runner_.Verdict(i)));
    }
  }
  // The WXF names are found by playing the moves on an engine object: the review's search stops
  // meanwhile and goes on after (see OpenArchived).
  const bool wasRunning = runner_.Running();
  runner_.Cancel();
  std::error_code ec;
  std::filesystem::create_directories(ExportFolder(), ec);
  const std::string pgn =
      ToPgn(game, header, values.empty() ? nullptr : &values, marks.empty() ? nullptr : &marks);
  const std::pair<std::string, std::string> files[3] = {{base + ".pgn", pgn},
                                                        {base + ".wxf.txt", ToWxfText(game)},
                                                        {base + ".iccs.txt", ToIccsText(game)}};
  bool ok = true;
  for (const auto& [path, text] : files) {
    // "x": a file that appeared meanwhile is left alone.
    std::FILE* out = ok ? std::fopen(path.c_str(), "wbx") : nullptr;
    ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out) ok = std::fclose(out) == 0 && ok;
  }
  if (wasRunning) startAnalysis();
  const std::string name = std::filesystem::path(base).filename().string();
  if (ok) plat::SetClipboardText(pgn);
  if (progressText)
    progressText->text = ok ? "已导出 exports/" + name + ".pgn，已复制到剪贴板" : "导出失败";
  if (!ok) {
    plat::LogError("复盘: 导出失败: " + base);
    if (why) *why = "导出失败";
  }
  return ok ? base + ".pgn" : "";
}

void ReviewScreen::ShowExportDialog() {
  if (!hasGame_ || !exportDialog) return;
  if (nameField) nameField->SetText("");
  if (exportTip) exportTip->text = "写入 exports 文件夹，并复制到剪贴板";
  exportDialog->SetActive(true);
  if (nameField) nameField->ActivateInputField();
}

void ReviewScreen::HideExportDialog() {
  if (exportDialog) exportDialog->SetActive(false);
}

bool ReviewScreen::ConfirmExport() {
  std::string why;
  const std::string path = Export(nameField ? nameField->text() : "", &why);
  if (path.empty()) {
    if (exportTip) exportTip->text = why;
    return false;
  }
  HideExportDialog();
  return true;
}

}  // namespace review
