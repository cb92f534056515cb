/*
 * Checks how the JSON tables become rows, by two routes. The fixture points the resource root at a
 * temporary folder and reads tables through their singletons, while the plain tests pass text
 * straight to FromText. The last test holds the shipped language table to its own rules.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/assets/Resources.h"
#include "game/services/InterpolateList.h"
#include "game/services/LanguageList.h"
#include "tests/support/EngineFixture.h"

namespace {

class TableTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = dataDir() / "res";
    // The folder must exist before WriteTable runs, since std::ofstream creates no directories and
    // would fail silently.
    std::filesystem::create_directories(root / "table");
    eng::Resources::SetRoot(root);
  }
  void TearDown() override {
    // Later tests read the shipped resources, so the root must not stay on the temporary folder.
    eng::Resources::SetRoot(test::SourceResources());
    EngineTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a table
  // is read.
  void WriteTable(const std::string& name, const std::string& text) { std::ofstream(root / "table" / (name + ".json")) << text; }
  std::filesystem::path root;
};

TEST_F(TableTest, MissingTableIsEmptyAndLoadsOnlyOnce) {
  LanguageList& first = LanguageList::inst();
  EXPECT_TRUE(first.list.empty());
  WriteTable("Language", R"({"list":[{"key":"是","en":"Yes","hant":"是"}]})");
  // With the resource cache emptied, a list that stays empty shows that the singleton itself does
  // not read again.
  eng::Resources::ClearCache();
  EXPECT_EQ(&LanguageList::inst(), &first);
  EXPECT_TRUE(LanguageList::inst().list.empty());  // never reloaded
  EXPECT_EQ(log_->Count(eng::LogType::Error), 0);
}

TEST_F(TableTest, RowsReadByFieldName) {
  WriteTable("Interpolate", R"({"list":[{"id":7,"cn":"甲","en":"A","hant":"甲","web_and":"u","extra":1},{"en":"B"}]})");
  const auto& rows = InterpolateList::inst().list;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 7);
  EXPECT_EQ(rows[0].web_and, "u");
  EXPECT_EQ(rows[0].web, "");
  // A field absent from a row takes its default, 0 or empty text; the unknown "extra" above is
  // ignored.
  EXPECT_EQ(rows[1].id, 0);
  EXPECT_EQ(rows[1].en, "B");
}

TEST(TableTextTest, BadTextGivesAnEmptyTableWithAnError) {
  test::LogCapture log;
  struct Case {
    const char* text;
    // Rows that remain. In the last case the numeric key leaves its row in place with an empty
    // key, while the bare 5 is dropped, giving 1.
    size_t rows;
    const char* error;  // null: no error expected
  };
  const Case cases[] = {
      {"", 0, nullptr},
      {"{}", 0, nullptr},
      {"{ nope", 0, "not valid JSON"},
      {"[]", 0, "not a JSON object"},
      {R"({"list": 3})", 0, "\"list\" is not an array"},
      {R"({"list":[{"key":1,"en":"x"}, 5]})", 1, "is not a string"},
  };
  for (const auto& c : cases) {
    log.Clear();
    LanguageList t = LanguageList::FromText(c.text, "table/Language");
    EXPECT_EQ(t.list.size(), c.rows) << c.text;
    if (c.error) {
      EXPECT_TRUE(log.HasError(c.error)) << c.text;
    } else {
      EXPECT_EQ(log.Count(eng::LogType::Error), 0) << c.text;
    }
  }
  LanguageList wrong = LanguageList::FromText(R"({"list":[{"key":1,"en":"x"}]})", "t");
  EXPECT_EQ(wrong.list[0].key, "");
  EXPECT_EQ(wrong.list[0].en, "x");
}

TEST(ShippedLanguageTableTest, EveryRowHasAllThreeLanguagesAndUniqueKeys) {
  std::string text;
  ASSERT_TRUE(eng::Resources::ReadFile(test::SourceResources() / "table" / "Language.json", text));
  test::LogCapture log;
  LanguageList t = LanguageList::FromText(text, "table/Language");
  EXPECT_EQ(log.Count(eng::LogType::Error), 0);
  std::set<std::string> keys;
  for (const auto& r : t.list) {
    EXPECT_FALSE(r.en.empty()) << r.key;
    EXPECT_FALSE(r.hant.empty()) << r.key;
    // insert reports false in second when the key is already in the set.
    EXPECT_TRUE(keys.insert(r.key).second) << "duplicate " << r.key;
  }
  for (const char* k : {"是", "否", "当前没有可用视频广告，请稍后再试！", "闯关成功，是否进入下一关卡?", "真棒!",
                        "恭喜,你已通关所有关卡!!", "复制成功", "金币不足"})
    EXPECT_TRUE(keys.count(k)) << k;
}

}  // namespace
