#include "tools/content/checks.h"

#include <algorithm>

#include "engine/encoding.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/position_check.h"

namespace content {
namespace {

xq::Chalgorithm& SetUp(const std::string& fen) {
  // The same steps as the game table before a puzzle or a record.
  xq::Chalgorithm& e = xq::Chalgorithm::Instance();
  e.InitShareArithmetic();
  e.Startup();
  e.FromFEN(fen);
  return e;
}

std::vector<int> LegalMoves(xq::Chalgorithm& e) {
  int mvs[xq::MAX_GEN_MOVES];
  int n = e.GenerateMoves(mvs);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) {
    if (e.MakeMove(mvs[i])) {
      e.UndoMakeMove();
      out.push_back(mvs[i]);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Write(const ProofNode& node, std::string& out) {
  out += xq::notation::MoveToIccs(node.move);
  for (const ProofNode& a : node.answers) Write(a, out);
}

class CertificateWalker {
 public:
  CertificateWalker(xq::Chalgorithm& e, std::string_view text) : e_(e), text_(text) {}

  // Red to move with `made` Red moves behind and the game's move count `count` (1 after the
  // set-up or a capture, one more for every move): the next Red move must win.
  bool Attack(int made, int count) {
    if (pos_ + 4 > text_.size()) return Fail("the certificate ends early");
    std::string iccs(text_.substr(pos_, 4));
    pos_ += 4;
    ++result_.attackerNodes;
    int mv = xq::notation::IccsToMove(iccs);
    if (mv == 0 || !e_.LegalMove(mv) || !e_.MakeMove(mv)) return Fail("illegal Red move " + iccs);
    ++made;
    // After Red's move the game calls it a draw once the count is above 40 and Black is not
    // mated, even when this move captures; only then does a capture restart the count.
    if (++count > kMaxPliesWithoutCapture && !e_.IsMate()) {
      e_.UndoMakeMove();
      return Fail("draw: too long without a capture after " + iccs);
    }
    if (e_.Captured()) count = 1;
    bool ok = AfterMove(iccs);
    if (ok) {
      ok = Defend(made, count, iccs);
      line_.pop_back();
    }
    e_.UndoMakeMove();
    return ok;
  }

  bool Defend(int made, int count, const std::string& redMove) {
    std::vector<int> replies = LegalMoves(e_);
    if (replies.empty()) {
      result_.mateMoves = std::max(result_.mateMoves, made);
      return true;
    }
    if (made >= kMaxMateMoves) return Fail("no mate within the move limit after " + redMove);
    for (int reply : replies) {
      e_.MakeMove(reply);
      std::string iccs = xq::notation::MoveToIccs(reply);
      bool ok = AfterMove(iccs);
      if (ok) {
        ok = Attack(made, e_.Captured() ? 1 : count + 1);
        line_.pop_back();
      }
      e_.UndoMakeMove();
      if (!ok) return false;
    }
    return true;
  }

  bool Run() {
    line_.push_back(e_.ToFEN());
    if (!Attack(0, 1)) return false;
    if (pos_ != text_.size()) return Fail("moves left over at the end of the certificate");
    return true;
  }
  CertificateCheck Result() const { return result_; }

 private:
  // The result check the game table runs after every move, apart from mate.
  bool AfterMove(const std::string& iccs) {
    std::string fen = e_.ToFEN();
    bool repeated = std::find(line_.begin(), line_.end(), fen) != line_.end();
    if (repeated) return Fail("position repeated after " + iccs);
    if (!e_.IsMate()) {
      if (e_.IsViolation()) return Fail("perpetual rule broken after " + iccs);
      if (e_.Captured() && !e_.ISHasProgChess()) return Fail("no attackers left after " + iccs);
    }
    line_.push_back(fen);
    return true;
  }
  bool Fail(const std::string& why) {
    if (result_.error.empty()) result_.error = why;
    return false;
  }

  xq::Chalgorithm& e_;
  std::string_view text_;
  size_t pos_ = 0;
  std::vector<std::string> line_;
  CertificateCheck result_;
};

}  // namespace

std::string WriteCertificate(const ProofNode& tree) {
  std::string out;
  Write(tree, out);
  return out;
}

CertificateCheck CheckCertificate(const std::string& fen, std::string_view certificate) {
  xq::Chalgorithm& e = SetUp(fen);
  CertificateWalker walker(e, certificate);
  walker.Run();
  return walker.Result();
}

std::string CheckPuzzleStart(const std::string& fen) {
  // The game's own answer to whether this is a position at all, then what a puzzle needs.
  if (const xq::PositionCheck check = xq::CheckPosition(fen); !check.ok()) return check.text;
  xq::Chalgorithm& e = SetUp(fen);
  std::string board = fen.substr(0, fen.find(' '));
  std::string loaded = e.ToFEN();
  if (loaded.substr(0, loaded.find(' ')) != board) return "the engine reads " + loaded;
  if (e.getsdPlayer() != 0) return "Black to move";
  if (e.IsMate()) return "Red has no move";
  return "";
}

std::string ReplayRecord(const std::string& fen, const std::vector<std::string>& iccs,
                         std::vector<std::string>& names) {
  names.clear();
  if (const xq::PositionCheck check = xq::CheckPosition(fen); !check.ok())
    return "start position: " + check.text;
  xq::Chalgorithm& e = SetUp(fen);
  uint8_t squares[256];
  for (size_t i = 0; i < iccs.size(); ++i) {
    int mv = xq::notation::IccsToMove(iccs[i]);
    for (int sq = 0; sq < 256; ++sq) squares[sq] = static_cast<uint8_t>(e.getucpcSquares(sq));
    std::string name = mv != 0 ? xq::notation::MoveToChinese(squares, mv) : "";
    std::string where = "move " + std::to_string(i + 1) + " " + iccs[i];
    if (mv == 0 || !e.LegalMove(mv) || !e.MakeMove(mv)) return where + " is illegal";
    if (name.empty()) return where + " has no name";
    names.push_back(name);
    // As the game table does after a capture; it also keeps the short history within bounds.
    if (e.Captured()) e.SetIrrev();
    if (e.Get_nMoveNum() >= xq::MAX_MOVES - 1) return where + ": too many moves without a capture";
    if (e.GET_m_nHistory() >= xq::MAX_HISTORY_NUM - xq::LIMIT_DEPTH - 1) return "too long";
  }
  return "";
}

}  // namespace content
