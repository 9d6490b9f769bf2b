// Whole-file reads and the one way this folder replaces a file on disk.
//
//   std::string error;
//   auto bytes = data::ReadWholeFile(path, &error);          // nullopt: error says why
//   if (!data::ReplaceFile(path, text, &error)) plat::LogError(...);
//
// ReplaceFile never leaves a half-written file under `path`: it writes path + ".tmp" in the same
// folder, syncs it, renames it over `path` and syncs the folder. A kill or a power cut at any
// point leaves either the old file or the new one (and at worst a stale ".tmp", which the next
// write overwrites and no reader takes for the file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace data {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error);
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error);
std::string TemporaryPathFor(const std::string& path);  // path + ".tmp"

// Moves a damaged file out of the way as "<path>.corrupt-<yyyyMMdd-HHmmss>" (with "-2", "-3"...
// when that name is taken). The new name, or "" (and `error` set) when it could not be moved.
std::string KeepAside(const std::string& path, std::string* error);

}  // namespace data
