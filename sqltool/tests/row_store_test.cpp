// The packed rows of a result: what each row costs, and that every text
// comes back exactly whatever width its row's cell ends take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqltool/core/rows/row_data_list.h"
#include "sqltool/core/rows/row_store.h"
#include "sqltool/tests/scripted_session.h"

namespace lunvar::testing {
namespace {

TEST(RowStoreTest, ARowCostsItsTextPlusOneTwoOrFourBytesPerCellAndItsPosition) {
  const struct {
    const char* what;
    std::vector<std::string> texts;
    std::size_t end_bytes;  // per cell
  } cases[] = {
      {"empty cells", {"", "", ""}, 1},
      {"short texts", {"1", "guest 1", "1.5"}, 1},
      {"255 bytes", {std::string(200, 'a'), std::string(50, 'b'), "cdefg"}, 1},
      {"256 bytes", {std::string(200, 'a'), std::string(50, 'b'), "cdefgh"}, 2},
      {"65535 bytes", {std::string(65000, 'a'), "", std::string(535, 'c')}, 2},
      {"65536 bytes", {std::string(65000, 'a'), "", std::string(536, 'c')}, 4},
      {"longer than a block", {"x", std::string(RowStore::kBlockBytes + 3, 'y'), "z"}, 4},
  };
  RowStore store;
  store.Reset(3);
  std::size_t expected = 0;
  for (const auto& c : cases) {
    store.Append(c.texts);
    for (const std::string& text : c.texts) expected += text.size();
    expected += 3 * c.end_bytes + sizeof(std::uint64_t);
    EXPECT_EQ(store.UsedBytes(), expected) << c.what;
  }
  ASSERT_EQ(store.size(), std::size(cases));
  for (std::size_t r = 0; r < std::size(cases); ++r) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(store.cell(r, c), cases[r].texts[c]) << cases[r].what << " " << c;
  }
  EXPECT_GE(store.AllocatedBytes(), store.UsedBytes());
  store.Clear();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.UsedBytes(), 0u);
}

// Rows shaped like the benchmark's (a number, a name, an amount, a time and a
// digest: 5 cells, about 74 bytes), read the way a run reads them: the store
// holds 13 bytes per row beside the text (1.18x the text), where a 32-bit end
// per cell and a position took 28 (1.38x).
TEST(RowStoreTest, AResultOfShortValuesIsKeptInLittleMoreThanItsText) {
  ScriptedResult result;
  for (const char* name : {"id", "name", "amount", "at", "code"}) result.columns.push_back(ResultColumn{.name = name});
  const std::size_t rows = 20000;
  std::size_t text = 0;
  for (std::size_t g = 1; g <= rows; ++g) {
    std::vector<Cell> row = {std::to_string(g), "guest " + std::to_string(g), std::to_string(g) + ".5",
                             "2026-01-14 11:" + std::to_string(10 + g % 50) + ":00",
                             std::string(32, static_cast<char>('a' + g % 26))};
    for (const Cell& cell : row) text += cell->size();
    result.rows.push_back(std::move(row));
  }
  ScriptedAnswer answer;
  answer.results = {result};
  ScriptedSession session;
  session.Answer("q", answer);
  auto command = session.NewCommand();
  command->Execute("q");
  RowDataList list;
  const std::atomic<bool> never{false};
  ASSERT_TRUE(list.Load(command->Rows(), never, FetchPath::kBound));
  ASSERT_EQ(list.row_count(), rows);
  EXPECT_EQ(list.cell(rows - 1, 1), "guest 20000");
  EXPECT_EQ(list.StoredBytes(), text + rows * (5 + 8));
  EXPECT_LT(static_cast<double>(list.StoredBytes()), 1.2 * static_cast<double>(text));
}

}  // namespace
}  // namespace lunvar::testing
