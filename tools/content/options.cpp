#include "tools/content/options.h"

#include <charconv>

namespace content {

const char* const kUsage =
    "usage: xq-content <source folder> <datajson folder> <certificate file> [options]\n"
    "  --threads N     provers run side by side (default 4)\n"
    "  --budget NODES  proof-number tree nodes for a puzzle no outside engine solved\n"
    "                  (default 4000000)\n"
    "  --short-budget NODES  nodes of the full-width search that shows how short each mate\n"
    "                  can be (default 120000000)\n"
    "  --cache FILE    keep every proof and failure between runs, so a larger budget only\n"
    "                  searches what is still unproven\n"
    "  --records-only  write the record table alone, proving nothing\n"
    "  --stars-only    rate the shipped puzzles again from their certificates and write the\n"
    "                  stars (and the mate lengths) into the puzzle table and its notes,\n"
    "                  proving nothing\n"
    "  --star-budget NODES  nodes of each only-move test of the rating (default 200000)\n";

namespace {

template <typename T>
bool ReadNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<std::string> places;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      places.push_back(a);
      continue;
    }
    if (a == "--records-only" || a == "--stars-only") {
      (a == "--records-only" ? o.recordsOnly : o.starsOnly) = true;
      continue;
    }
    if (a != "--threads" && a != "--budget" && a != "--short-budget" && a != "--cache" &&
        a != "--star-budget") {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    if (a == "--cache") {
      o.cachePath = v;
    } else if (a == "--threads") {
      if (!ReadNumber(v, o.threads) || o.threads == 0) {
        error = "--threads needs a count of at least 1, not " + v;
        return std::nullopt;
      }
    } else if (uint64_t& nodes = a == "--budget"        ? o.budget
                                 : a == "--star-budget" ? o.starBudget
                                                        : o.shortBudget;
               !ReadNumber(v, nodes) || nodes == 0) {
      error = a + " needs a node count, not " + v;
      return std::nullopt;
    }
  }
  if (places.size() != 3) {
    error = "three folders and files are needed, " + std::to_string(places.size()) + " given";
    return std::nullopt;
  }
  o.sourceDir = places[0];
  o.outDir = places[1];
  o.certPath = places[2];
  return o;
}

}  // namespace content
