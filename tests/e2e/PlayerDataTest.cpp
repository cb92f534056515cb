// The player's data folder through the real game binary: a folder another copy of the game holds,
// several copies writing at once, damaged store files and a store that cannot be written. The game
// always starts and plays; what it has not stored it never reports as saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"
#include "tests/support/SqlFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBinary = test::GameBinary();

using test::Quote;

using test::ReadText;

using test::RunResult;

using test::RunGame;

// The toast over the menu when the store was set aside (in English, as Launch runs).
const char* const kSetAside = "Saved progress couldn't be read and was kept aside";

// The game's command line with its arguments, for copies started side by side.
std::string Command(std::vector<std::string> args) {
  args.insert(args.begin(), kBinary.string());
  return test::CommandLine(args) + " 2>&1";
}

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kBinary)) << "the game binary " << kBinary << " is missing: build every target";
    dir_ = test::MakeTempDir("player-data");
    data_ = dir_ / "data";
    eng::Log::SetDefaultSinkEnabled(false);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(data_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
    eng::Log::SetDefaultSinkEnabled(true);
  }

  // A headless launch of 60 frames; the dump's "game", and the run's output in `output`.
  nlohmann::json Launch(const std::string& tag, std::string* output = nullptr) {
    const fs::path dump = dir_ / ("state-" + tag + ".json");
    const RunResult r = RunGame(
        {"--headless", "--lang", "en", "--frames", "60", "--dump-state", dump.string(), "--data-dir", data_.string()});
    EXPECT_EQ(r.exitCode, 0) << tag << ": " << r.output;
    if (output) *output = r.output;
    const nlohmann::json j = test::ReadDump(dump);
    if (j.is_discarded() || !j.contains("game")) {
      ADD_FAILURE() << tag << ": no state dump; " << r.output;
      return nlohmann::json::object();
    }
    ui_ = j.value("ui", nlohmann::json::array());
    return j["game"];
  }
  RunResult AddMoney() { return RunGame({"--dev", "add-100-money", "--data-dir", data_.string()}); }
  static bool Saved(const RunResult& r) {
    return r.exitCode == 0 && r.output.find("(saved under") != std::string::npos;
  }

  // True when the last launch's screen showed a text containing `part`.
  bool Shows(const std::string& part) const {
    for (const auto& e : ui_)
      if (e.value("kind", "") == "text" && e.value("text", "").find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir_, data_;
  nlohmann::json ui_;
};

TEST_F(PlayerDataTest, FolderInUseShowsTheProgressAndSavesNothing) {
  EXPECT_EQ(Launch("first").value("coins", -1), 1);
  ASSERT_TRUE(Saved(AddMoney()));
  {
    // Another copy of the game holds the folder while this one runs.
    eng::KeyValueStore holder(data_ / "store.db");
    ASSERT_TRUE(holder.IsPersistent());
    std::string output;
    const nlohmann::json game = Launch("busy", &output);
    EXPECT_EQ(game.value("coins", -1), 101) << "what is stored is shown";
    EXPECT_FALSE(game.value("saving", true));
    EXPECT_NE(game.value("storeProblem", "").find("in use"), std::string::npos) << game.dump();
    EXPECT_NE(output.find("nothing will be saved"), std::string::npos) << output;

    const RunResult dev = AddMoney();
    EXPECT_NE(dev.exitCode, 0) << dev.output;
    EXPECT_FALSE(Saved(dev)) << dev.output;
    EXPECT_NE(dev.output.find("NOT saved"), std::string::npos) << dev.output;
  }
  const nlohmann::json after = Launch("after");
  EXPECT_EQ(after.value("coins", -1), 101);
  EXPECT_TRUE(after.value("saving", false));
}

// Copies started together: each says it saved or that it did not, and the coins are exactly the
// sum of the ones that said they saved.
TEST_F(PlayerDataTest, CopiesAtOnceLoseNoAcknowledgedCoins) {
  EXPECT_EQ(Launch("first").value("coins", -1), 1);
  constexpr int kCopies = 8;
  std::vector<std::FILE*> running;
  for (int i = 0; i < kCopies; ++i)
    running.push_back(test::StartShell(Command({"--dev", "add-100-money", "--data-dir", data_.string()})));
  int saved = 0;
  for (std::FILE* p : running) {
    const RunResult r = test::FinishShell(p);
    if (Saved(r)) {
      ++saved;
    } else {
      EXPECT_NE(r.output.find("NOT saved"), std::string::npos) << r.output;
    }
  }
  EXPECT_GE(saved, 1);
  EXPECT_EQ(Launch("after").value("coins", -1), 1 + 100 * saved) << saved << " copies said they saved";
}

TEST_F(PlayerDataTest, DamagedStoreIsSetAsideAndTheGameStartsFresh) {
  const struct {
    const char* label;
    std::string (*damage)(const std::string& bytes);
  } cases[] = {
      {"truncated", [](const std::string& b) { return b.substr(0, b.size() / 3); }},
      {"zeroed", [](const std::string& b) { return std::string(b.size(), '\0'); }},
      {"garbage",
       [](const std::string& b) {
         std::string g = b;
         for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<char>((i * 131 + 7) & 0xff);
         return g;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    fs::remove_all(data_, ec);
    Launch("make");
    ASSERT_TRUE(Saved(AddMoney()));
    const fs::path store = data_ / "store.db";
    const std::string bytes = ReadText(store);
    ASSERT_GT(bytes.size(), 1000u);
    std::ofstream(store, std::ios::binary | std::ios::trunc) << c.damage(bytes);

    std::string output;
    const nlohmann::json game = Launch(std::string("damaged-") + c.label, &output);
    EXPECT_TRUE(game.value("saving", false)) << output;
    EXPECT_FALSE(Shows("Progress can't be saved")) << ui_.dump();
    EXPECT_TRUE(Shows(kSetAside)) << "the player is told, on screen: " << ui_.dump();
    EXPECT_EQ(game.value("coins", -1), 1) << "a fresh store: the first launch again";
    int aside = 0;
    for (const auto& e : fs::directory_iterator(data_))
      aside += e.path().filename().string().starts_with("store.db.corrupt-");
    EXPECT_EQ(aside, 1) << "the damaged file is kept";
    EXPECT_TRUE(Saved(AddMoney()));
    EXPECT_EQ(Launch("again").value("coins", -1), 101);
    EXPECT_FALSE(Shows(kSetAside)) << "told once: " << ui_.dump();
  }
}

// A healthy database that is not this game's store: its rows are never taken for the player's.
TEST_F(PlayerDataTest, DatabaseThatIsNotOurStoreIsSetAsideAndCoinsAddUp) {
  const struct {
    const char* label;
    std::string sql;
  } cases[] = {
      {"entries without a key",
       "CREATE TABLE entries(key BLOB, type INTEGER, value);"
       "INSERT INTO entries VALUES(CAST('Zemlo_Moneys' AS BLOB), 3, CAST('0,777|' AS BLOB));"
       "INSERT INTO entries VALUES(CAST('Zemlo_Moneys' AS BLOB), 3, CAST('0,777|' AS BLOB));"
       "INSERT INTO entries VALUES(CAST('Zemlo_Moneys' AS BLOB), 3, CAST('0,777|' AS BLOB));"},
      {"another program's", "CREATE TABLE people(name TEXT, age INTEGER); INSERT INTO people VALUES('Ada', 36);"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    fs::remove_all(data_, ec);
    fs::create_directories(data_);
    const fs::path store = data_ / "store.db";
    ASSERT_EQ(test::ExecSql(store, c.sql), "");
    const std::string bytes = ReadText(store);

    std::string output;
    const nlohmann::json game = Launch(std::string("foreign-") + c.label, &output);
    EXPECT_TRUE(game.value("saving", false)) << output;
    EXPECT_EQ(game.value("coins", -1), 1) << "a fresh store: the first launch";
    EXPECT_NE(output.find("not a store of this game"), std::string::npos) << output;
    EXPECT_TRUE(Shows(kSetAside)) << ui_.dump();
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(data_))
      if (e.path().filename().string().starts_with("store.db.corrupt-")) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u) << "the other database is kept";
    EXPECT_EQ(ReadText(aside.front()), bytes) << "and kept as it was";

    const RunResult first = AddMoney();
    EXPECT_TRUE(Saved(first)) << first.output;
    EXPECT_NE(first.output.find("Money1 1 -> 101"), std::string::npos) << first.output;
    const RunResult second = AddMoney();
    EXPECT_NE(second.output.find("Money1 101 -> 201"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("not a store of this game"), std::string::npos) << second.output;
    EXPECT_EQ(Launch(std::string("after-") + c.label).value("coins", -1), 201);
  }
}

// Stored coins the game cannot read: the menu shows what could be read, an error line names the
// key, and a store that holds entries (even ones of a type no version writes) is no first launch.
TEST_F(PlayerDataTest, UnreadableCoinsAreNamedAndNeverAFirstLaunch) {
  const std::string firstEntry = "INSERT INTO entries VALUES(CAST('Zemlo_IsFirstEntry' AS BLOB), 1, 1);";
  auto coins = [](const std::string& typeAndValue) {
    return "INSERT INTO entries VALUES(CAST('Zemlo_Moneys' AS BLOB), " + typeAndValue + ");";
  };
  const struct {
    const char* label;
    std::string rows;
    int coins;
    const char* said;
  } cases[] = {
      {"coins stored as an int", firstEntry + coins("1, 12"), 0, "are an int"},
      {"coins past the top", firstEntry + coins("3, CAST('0,99999999999999|' AS BLOB)"), 2147483647,
       "stops at 2147483647"},
      {"a 10 MB blob", firstEntry + coins("3, randomblob(10485760)"), 0, "10485760 bytes"},
      {"every entry of an unknown type",
       coins("9, CAST('0,5|' AS BLOB)") + "INSERT INTO entries VALUES(CAST('Zemlo_IsFirstEntry' AS BLOB), 9, 1);", 0,
       "type the store does not know"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    fs::remove_all(data_, ec);
    fs::create_directories(data_);
    ASSERT_EQ(test::ExecSql(data_ / "store.db", std::string(test::kStoreTableSql) + c.rows), "");
    std::string output;
    const nlohmann::json game = Launch(std::string("unreadable-") + c.label, &output);
    EXPECT_EQ(game.value("coins", -1), c.coins) << output;
    EXPECT_TRUE(game.value("saving", false));
    EXPECT_NE(output.find("\"Zemlo_Moneys\""), std::string::npos) << output;
    EXPECT_NE(output.find(c.said), std::string::npos) << output;
    EXPECT_FALSE(Shows(kSetAside)) << ui_.dump();
    for (const auto& e : fs::directory_iterator(data_))
      EXPECT_FALSE(e.path().filename().string().starts_with("store.db.corrupt-")) << "a store of this game is kept";
  }
}

// A store that cannot be opened for writing is not a first launch: no second gift, the progress it
// holds (when it can be read) is shown, and nothing claims to be saved.
TEST_F(PlayerDataTest, StoreThatIsAFolderPlaysWithoutSavingAndSaysSo) {
  // A folder where the store file should be: nothing can be read or written.
  fs::create_directories(data_ / "store.db");
  std::string output;
  const nlohmann::json game = Launch("folder", &output);
  EXPECT_FALSE(game.value("saving", true));
  EXPECT_EQ(game.value("coins", -1), 0) << "no first-launch gift over a store that is there";
  EXPECT_NE(output.find("nothing will be saved"), std::string::npos) << output;
  EXPECT_TRUE(Shows("Progress can't be saved")) << "the player is told, on screen: " << ui_.dump();
  const RunResult dev = AddMoney();
  EXPECT_NE(dev.exitCode, 0);
  EXPECT_NE(dev.output.find("NOT saved"), std::string::npos) << dev.output;
}

TEST_F(PlayerDataTest, ReadOnlyFolderShowsTheProgressAndSavesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through a read-only folder";
  std::string output;
  Launch("first");
  ASSERT_TRUE(Saved(AddMoney()));
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  nlohmann::json game = Launch("read-only", &output);
  EXPECT_FALSE(game.value("saving", true));
  EXPECT_EQ(game.value("coins", -1), 101);
  EXPECT_FALSE(Saved(AddMoney()));
  fs::permissions(data_, fs::perms::owner_all);
  EXPECT_EQ(Launch("writable").value("coins", -1), 101);
}

}  // namespace
