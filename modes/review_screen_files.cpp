#include "modes/review_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include "modes/review_screen_parts.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/services/files.h"
#include "platform/services/system.h"

namespace review {
namespace {

using namespace parts;

// Writes a file whole under `temporary` (made anew, never through a link) and syncs it.
bool WriteWhole(const std::string& temporary, const std::string& text, std::string* why) {
  ::unlink(temporary.c_str());  // left by a run that was killed while it wrote
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) {
    *why = temporary + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
  }
  return ok;
}

// Gives `temporary` the name `path`, failing rather than replacing a file that appeared there.
bool PutInPlace(const std::string& temporary, const std::string& path) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a second link, made only where none is.
  if (::link(temporary.c_str(), path.c_str()) != 0) return false;
  ::unlink(temporary.c_str());
  return true;
}

// One export's files, each (path, text), put in the folder together or not at all: each is
// written whole and synced under a name the list never offers (".<name>.part" beside it), and
// only then are they given their names, none replacing a file. A failure at any step takes back
// what was done, so a full disk leaves no short or empty file behind. `why` says what failed.
bool PlaceFiles(std::span<const std::pair<std::string, std::string>> files, std::string* why) {
  std::vector<std::string> temporaries;
  for (const auto& [path, text] : files) {
    const std::filesystem::path p(path);
    std::string hidden = ".";
    hidden += p.filename().string();
    hidden += ".part";
    temporaries.push_back((p.parent_path() / hidden).string());
  }
  bool ok = true;
  for (size_t i = 0; ok && i < files.size(); ++i)
    ok = WriteWhole(temporaries[i], files[i].second, why);
  size_t placed = 0;
  for (; ok && placed < files.size(); ++placed) {
    ok = PutInPlace(temporaries[placed], files[placed].first);
    if (!ok) *why = files[placed].first + ": " + std::strerror(errno);
  }
  if (!ok) {
    for (size_t i = 0; i < placed; ++i) ::unlink(files[i].first.c_str());
    for (const std::string& t : temporaries) ::unlink(t.c_str());
    return false;
  }
  // The new names are durable once the folder's entries are on disk too.
  const std::string folder = std::filesystem::path(files[0].first).parent_path().string();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

}  // namespace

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
  // Only a plain file of a game's size is read, and never past that size: a device, a pipe or
  // a huge file is refused without reading it.
  plat::FileRead read = plat::ReadFileBounded(path, kImportLimit);
  std::string why;
  if (read.status == plat::FileReadStatus::TooLarge) {
    why = "内容太长";
  } else if (!read.ok()) {
    why = "读不出文件";
  }
  if (!read.ok()) plat::LogWarning("复盘: " + read.reason);  // names the file and what it is
  return importText(read.bytes, std::filesystem::path(path).filename().string(), why);
}

bool ReviewScreen::ImportClipboard() {
  const plat::ClipboardText clip = plat::ReadClipboardText(kImportLimit);
  switch (clip.status) {
    case plat::ClipboardStatus::Empty:
      return importText("", "剪贴板", "剪贴板里没有文字");
    case plat::ClipboardStatus::TooLong:
      return importText("", "剪贴板", kClipboardTooLong);
    case plat::ClipboardStatus::Text:
      break;
  }
  return importText(clip.text, "剪贴板", "");
}

void ReviewScreen::ShowNotice(const std::string& text) {
  CancelInvoke("HideNotice");
  if (!notice || !noticeBand) return;
  notice->text = text;
  noticeBand->SetActive(!text.empty());
  if (!text.empty())
    Invoke("HideNotice", kNoticeSeconds, [this] {
      if (noticeBand) noticeBand->SetActive(false);
    });
}

bool ReviewScreen::ShowImportProblem(const std::string& name, const std::string& why) {
  // The list says what is wrong, in place of its rows.
  for (auto& row : gameRows)
    if (row) row->gameObject()->SetActive(false);
  if (listEmpty) {
    listEmpty->text = name + "\n" + why;
    listEmpty->gameObject()->SetActive(true);
  }
  return false;
}

bool ReviewScreen::importText(const std::string& text, const std::string& name, std::string why) {
  const bool wasRunning = runner_.Running();
  runner_.Cancel();  // no engine work beside the review's search (see OpenArchived)
  QuietEngine();
  std::optional<ParsedGame> parsed;
  // A text larger than any game is refused unread.
  if (why.empty() && text.size() > kImportLimit) why = "内容太长";
  if (why.empty()) parsed = ParseGame(text, &why);
  if (!parsed) {
    if (why.empty()) why = "看不懂";
    // Where and how long, never what: a pasted text may be anything (a copied password).
    plat::LogWarning("复盘: " + name + " 无法读出（" + std::to_string(text.size()) + " 字节）");
    if (wasRunning) startAnalysis();
    drawProgress();
    return ShowImportProblem(name, why);
  }
  parsed->game.title = name;
  LoadGame(parsed->game, false, FactsOfHeader(parsed->header));
  // The rest of a file of several games is left unread, never merged into this one.
  if (parsed->moreGames > 0) ShowNotice(kMoreGamesNotice);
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
  if (!plat::IsUtf8(name)) return "文件名含有无法识别的字符";
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  if (control || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos)
    return "文件名不能含有 / \\ .. 或控制字符";
  // Names other systems refuse or change, so a copy of the folder keeps every file.
  if (name.back() == '.' || name.back() == ' ') return "文件名不能以点或空格结尾";
  if (IsDeviceName(name)) return "文件名不能是 CON、NUL 等设备名";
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
  // The one place the exported file's tags are made, from the facts gathered when the game was
  // opened (result, players, event, date); a game that names no date is dated today.
  GameTags header = TagsOf(facts_, game.title);
  if (header.date.empty()) header.date = PgnDate(data::ArchiveTimeNow());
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
  QuietEngine();
  std::error_code ec;
  std::filesystem::create_directories(ExportFolder(), ec);
  const std::string pgn =
      ToPgn(game, header, values.empty() ? nullptr : &values, marks.empty() ? nullptr : &marks);
  const std::pair<std::string, std::string> files[3] = {{base + ".pgn", pgn},
                                                        {base + ".wxf.txt", ToWxfText(game)},
                                                        {base + ".iccs.txt", ToIccsText(game)}};
  std::string failure;
  const bool ok = PlaceFiles(files, &failure);
  if (wasRunning) startAnalysis();
  const std::string name = std::filesystem::path(base).filename().string();
  if (ok) plat::SetClipboardText(pgn);
  if (progressText)
    progressText->text = ok ? "已导出 exports/" + name + ".pgn，已复制到剪贴板" : "导出失败";
  if (!ok) {
    plat::LogError("复盘: 导出失败: " + failure);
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
