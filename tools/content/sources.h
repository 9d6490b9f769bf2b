// Readers for the collected source files: puzzle books (.eglib lines and the validated puzzle
// list) and game records (one JSON object a line). A line that cannot be read is reported with
// its file and line number and skipped.
#pragma once

#include <string>
#include <vector>

namespace content {

// One puzzle of a book: the position and the book's solution line.
struct PuzzleSource {
  std::string book;   // short book name, e.g. 适情雅趣
  int number = 0;     // place in the book (its 第N局, else the order of first appearance)
  std::string title;  // the classic title without the number, e.g. 渴骥饮泉
  std::string fen;    // board field and side field as the source gives them
  std::vector<std::string> solution;  // ICCS moves of the book's main line
  bool bookSaysWin = true;            // false when the book calls it a draw or a loss
};

// One game record of a manual or a master collection.
struct RecordSource {
  std::string kind;        // "record" or "puzzle"
  std::string collection;  // the manual or collection
  std::string file;        // its file inside the original collection, used to pick categories
  std::string title;
  std::string red, black;  // players, when the record names them
  std::string event;       // the event or the book's note on the game, often empty
  std::string fen;
  std::vector<std::string> moves;  // ICCS main line
  bool movesLegal = true;
};

// Problems met while reading, "file:line: reason", in order.
using Problems = std::vector<std::string>;

// `title|FEN side|m1,m2,...` lines; a title repeats once per variation, the first line of a
// title is its main line.
std::vector<PuzzleSource> ReadEglib(const std::string& path, const std::string& book,
                                    Problems& problems);
// The validated puzzle list (JSON lines with book, title, fen, solution_iccs, book_result).
std::vector<PuzzleSource> ReadPuzzleList(const std::string& path, Problems& problems);
// The converted records (JSON lines).
std::vector<RecordSource> ReadRecords(const std::string& path, Problems& problems);
// The suggested split of the records: category heading → list of record files.
std::vector<std::pair<std::string, std::vector<std::string>>> ReadCategories(
    const std::string& path, Problems& problems);

// "第315局 渴骥饮泉" → 315 and "渴骥饮泉"; titles without a number give 0 and stay whole.
int SplitNumberedTitle(const std::string& text, std::string& title);
// The board field of a FEN text (everything before the first blank).
std::string BoardField(const std::string& fen);

}  // namespace content
