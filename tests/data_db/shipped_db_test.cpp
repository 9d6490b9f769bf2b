// The shipped records database holds the shipped JSON tables row for row: the same rows in the
// same order, every member as the text the game reads from the JSON, and no puzzle solved.
// A table regenerated without rebuilding chess.db fails here (xq-datafiles all <repo>).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

const std::string kAssets = XQ_ASSET_DIR;

// A string gives its bare characters, where dump() would add quotes and escapes. Other values give
// their JSON text, so 1547 and "1547" both become 1547.
std::string TextOf(const json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Rows keep the file's order and cells the order of `members`, so the result can be compared with
// a query by index. A missing table, "RECORDS" or member throws and so fails the test.
Rows JsonRows(const std::string& table, const std::vector<std::string>& members) {
  std::ifstream in(kAssets + "/datajson/" + table + ".json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const json parsed = json::parse(text.str());
  Rows rows;
  for (const json& record : parsed.at("RECORDS")) {
    std::vector<std::string> row;
    for (const std::string& member : members) row.push_back(TextOf(record.at(member)));
    rows.push_back(row);
  }
  return rows;
}

class ShippedDatabase : public testing::Test {
 protected:
  void SetUp() override {
    // Opened read-only, so a missing file is an error instead of a new empty database. A failed
    // ASSERT here also keeps the test body from running.
    ASSERT_EQ(sqlite3_open_v2((kAssets + "/chess.db").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
  }
  void TearDown() override { sqlite3_close(db_); }

  // Every row of `sql` as texts, with each value's storage class before it ("text:1547").
  Rows Query(const std::string& sql) const {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    Rows rows;
    // A statement that failed to prepare stays null: the loop is skipped, the result is empty, and
    // finalizing null does nothing.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        // An SQL NULL comes back as a null pointer, from which a std::string must not be built, so
        // it is turned into empty text below.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        const int type = sqlite3_column_type(statement, c);
        row.push_back(std::string(type == SQLITE_INTEGER ? "integer:" : "text:") +
                      (text ? text : ""));
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  sqlite3* db_ = nullptr;
};

TEST_F(ShippedDatabase, HasExactlyTheTwoTablesAndTheirColumns) {
  // sqlite_master also lists indexes, views and triggers, so these two rows mean that there are
  // none of those either.
  EXPECT_EQ(Query("SELECT name FROM sqlite_master ORDER BY name"),
            (Rows{{"text:chess_score"}, {"text:tablefen2"}}));
  // The names and declared types are themselves text values, which is why even an INTEGER column
  // shows as "text:INTEGER" in these results.
  EXPECT_EQ(Query("SELECT name, type FROM pragma_table_info('chess_score')"),
            (Rows{{"text:id", "text:TEXT"},
                  {"text:c_id", "text:TEXT"},
                  {"text:name", "text:TEXT"},
                  {"text:qiju", "text:TEXT"},
                  {"text:step", "text:TEXT"},
                  {"text:notes", "text:TEXT"}}));
  EXPECT_EQ(Query("SELECT name, type FROM pragma_table_info('tablefen2')"),
            (Rows{{"text:_id", "text:INTEGER"},
                  {"text:title", "text:TEXT"},
                  {"text:fen", "text:TEXT"},
                  {"text:flag", "text:TEXT"}}));
}

TEST_F(ShippedDatabase, RowsMirrorTheJsonTablesInOrder) {
  struct Case {
    std::string table;
    std::vector<std::string> members;
    std::string sql;
    std::vector<std::string> classes;  // storage class of each member's column
  };
  // The members, the selected columns and the classes must stand in the same order, as they are
  // matched by position. The flag column is not compared with the JSON but checked on its own at
  // the end.
  const Case cases[] = {
      {"chess_score",
       {"id", "c_id", "name", "qiju", "step", "notes"},
       "SELECT id, c_id, name, qiju, step, notes FROM chess_score ORDER BY rowid",
       {"text:", "text:", "text:", "text:", "text:", "text:"}},
      {"tablefen2",
       {"_id", "title", "fen"},
       "SELECT _id, title, fen FROM tablefen2 ORDER BY rowid",
       {"integer:", "text:", "text:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Rows expected = JsonRows(c.table, c.members);
    // Puts the expected storage class before each JSON text: "c_id" 1547 becomes "text:1547",
    // while "_id" 1 becomes "integer:1". A value stored under the other class then differs even if
    // its digits agree.
    for (auto& row : expected)
      for (size_t i = 0; i < row.size(); ++i) row[i] = c.classes[i] + row[i];
    const Rows actual = Query(c.sql);
    // Must stop the test on a mismatch, since the loop below indexes both lists with one counter.
    // The next check keeps two empty tables from passing as equal.
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_FALSE(actual.empty());
    for (size_t r = 0; r < actual.size(); ++r) ASSERT_EQ(actual[r], expected[r]) << "row " << r + 1;
  }
  // DISTINCT folds equal values together, so a single result row of "0" covers the whole table.
  EXPECT_EQ(Query("SELECT DISTINCT flag FROM tablefen2"), (Rows{{"text:0"}}));
}

}  // namespace
