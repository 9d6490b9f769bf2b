// The one way this folder replaces a file on disk. Files are read with the platform's bounded
// reader (plat::ReadFileBounded) and a damaged one is put aside with plat::KeepAside
// (platform/services/files.h).
//
//   std::string error;
//   if (!data::ReplaceFile(path, text, &error)) plat::LogError(...);
//
// ReplaceFile never leaves a half-written file under `path`: it writes path + ".tmp" in the same
// folder, syncs it, renames it over `path` and syncs the folder. A kill or a power cut at any
// point leaves either the old file or the new one (and at worst a stale ".tmp", which the next
// write replaces and no reader takes for the file). The file is the player's alone (0600,
// whatever the umask); whatever lay under the ".tmp" name (a link, a FIFO) is removed first,
// never written through.
#pragma once

#include <string>
#include <string_view>

namespace data {

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error);
std::string TemporaryPathFor(const std::string& path);  // path + ".tmp"

}  // namespace data
