// The board skins, one row each, in the data table "datajson/boards". Every loop over the boards
// reads it: the shop's board page and its buttons, the purchase and the "in use" marks, the
// table's board picture; the art generator (tools/art/gen_boards.py) draws the pictures it names.
// A new board is one row there, and its art.
//
//   const BoardSkin* board = BoardSkins::InUse();       // the one the table draws
//   for (const BoardSkin& b : BoardSkins::All()) ...    // in the shop's order
//
// The table (a UTF-8 JSON array, one object a board):
//   "sprite"     the board's picture, which is also its name: "UsedPad" holds it while it is
//                the board in use
//   "sprite_tw"  the same board with the river lettered in traditional characters
//   "owned"      the stored key that holds "1" once the player owns the board ("PadOne" ...,
//                the names of PlayerPad)
//   "caption"    its name in the shop
//   "price"      in gold; 0: every player's from the first start
//   "confirm"    true: a purchase asks first (the shop's dialog); false: bought at the press
// The sprites and stored keys of the shipped rows are in players' saved profiles: a row may be
// added, never renamed.
//
// The table is read on first use and kept for the process. A missing table gives no boards; a
// row with a member missing or of the wrong kind, or with the sprite or key of an earlier row,
// ends the table there with one error line (the rows before it stay), as the other data tables
// do. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct BoardSkin {
  std::string sprite;
  std::string spriteTw;
  std::string owned;
  std::string caption;
  int price = 0;
  bool confirm = true;
};

class BoardSkins {
 public:
  static constexpr std::string_view kTablePath = "datajson/boards";

  // The rows, in the shop's order (read from kTablePath the first time).
  static const std::vector<BoardSkin>& All();
  // The row whose sprite is `sprite`, or null.
  static const BoardSkin* Find(std::string_view sprite);
  // Its place in All(), or -1.
  static int IndexOf(std::string_view sprite);
  // The board the table draws: the stored choice when it is a row, else the first row (a new
  // player has chosen none); null without rows.
  static const BoardSkin* InUse();
  // A board that costs nothing is every player's; the others once their key holds "1".
  static bool Owns(const BoardSkin& board);
  // The pictures of every row, then every row's traditional-lettered one: the table's
  // GamePadUI::PadSprites.
  static std::vector<std::string> Pictures();

  // The rows of a table's text (`source` names it in the error lines).
  static std::vector<BoardSkin> Read(std::string_view text, std::string_view source);
  // Tests: the rows to use instead of the shipped table, until Reload.
  static void Replace(std::vector<BoardSkin> rows);
  // Forgets the rows read or replaced; the next use reads the table again.
  static void Reload();
};
