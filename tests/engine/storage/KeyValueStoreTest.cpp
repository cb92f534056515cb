#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/SqlFile.h"

// POSIX leaves the declaration of environ to the program; RunAndKillWriter copies it for the
// child.
extern char** environ;

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

using Value = std::variant<int, float, std::string>;

// Defaults that no stored value in these tests equals, so "got the default" is unambiguous.
constexpr int kIntDefault = 424242;
constexpr float kFloatDefault = 4.2e-7f;
const std::string kStringDefault = "\x01<default>";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// Reads `key` as the type `expected` holds; reading it as any other type must give the default.
void ExpectValue(const KeyValueStore& store, const std::string& key, const Value& expected) {
  // visit picks the branch for the type held; decay_t strips the const and the reference so that
  // is_same_v can match. The getter of the expected type must return the value, and the other two
  // must fall back to their defaults instead of converting.
  std::visit(
      [&](const auto& want) {
        using T = std::decay_t<decltype(want)>;
        if constexpr (std::is_same_v<T, int>) {
          EXPECT_EQ(store.GetInt(key, kIntDefault), want);
        } else if constexpr (std::is_same_v<T, float>) {
          float got = store.GetFloat(key, kFloatDefault);
          // NaN equals nothing, itself included, so only its being NaN is checked.
          if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << got;
          } else {
            // Bit for bit, so that -0 stays -0 and nothing goes through a double and back wrongly.
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << got << " vs " << want;
          }
        } else {
          EXPECT_EQ(store.GetString(key, kStringDefault), want);
        }
        if constexpr (!std::is_same_v<T, int>) {
          EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
        }
        if constexpr (!std::is_same_v<T, float>) {
          EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, kFloatDefault)),
                    std::bit_cast<uint32_t>(kFloatDefault));
        }
        if constexpr (!std::is_same_v<T, std::string>) {
          EXPECT_EQ(store.GetString(key, kStringDefault), kStringDefault);
        }
      },
      expected);
  EXPECT_TRUE(store.HasKey(key));
}

// Calls the setter for the type held and passes on its result, which the crash child relies on
// before it acknowledges a write.
bool Store(KeyValueStore& store, const std::string& key, const Value& value) {
  return std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          return store.SetInt(key, v);
        } else if constexpr (std::is_same_v<T, float>) {
          return store.SetFloat(key, v);
        } else {
          return store.SetString(key, v);
        }
      },
      value);
}

// A temporary folder for the store and a capture of the error lines logged meanwhile.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // Process id, counter and a random number keep the folders of tests and of parallel runs
    // apart.
    dir_ = fs::temp_directory_path() /
           ("zemlo-kvstore-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    sinkWasEnabled_ = eng::Log::DefaultSinkEnabled();
    eng::Log::SetDefaultSinkEnabled(false);
    // The callback may run on whichever thread logs, hence the lock around errors_.
    subscription_ = eng::Log::Subscribe([this](const eng::LogEntry& entry) {
      if (entry.type != eng::LogType::Error) return;
      std::lock_guard lock(errorsMutex_);
      errors_.push_back(entry.message);
    });
  }

  void TearDown() override {
    // Unsubscribe first: the callback captures this and must not run once the fixture is gone.
    eng::Log::Unsubscribe(subscription_);
    eng::Log::SetDefaultSinkEnabled(sinkWasEnabled_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / "store.db"; }

  std::vector<std::string> Errors() {
    std::lock_guard lock(errorsMutex_);
    return errors_;
  }

  // Files in the folder whose names start with "store.db.corrupt-".
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir_)) {
      if (item.path().filename().string().starts_with("store.db.corrupt-")) found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;

 private:
  bool sinkWasEnabled_ = true;
  int subscription_ = 0;
  std::mutex errorsMutex_;
  std::vector<std::string> errors_;
};

struct EntryCase {
  std::string label;
  std::string key;
  Value value;
};

std::vector<EntryCase> EntryCases() {
  using std::string_literals::operator""s;
  // The s suffix keeps embedded NULs: "before\0after\0"s is 13 bytes, while a plain literal would
  // be cut at the first NUL. The float extremes and -0 test that bits are kept, the 1 MiB string
  // and the 5000 byte key test size, and the SQL texts must come back as plain data.
  return {
      {"int zero", "int/zero", 0},
      {"int negative", "int/negative", -17},
      {"int max", "int/max", std::numeric_limits<int>::max()},
      {"int min", "int/min", std::numeric_limits<int>::min()},
      {"float zero", "float/zero", 0.0f},
      {"float negative zero", "float/-zero", -0.0f},
      {"float fraction", "float/fraction", 0.1f},
      {"float max", "float/max", std::numeric_limits<float>::max()},
      {"float denormal", "float/denormal", std::numeric_limits<float>::denorm_min()},
      {"float infinity", "float/inf", std::numeric_limits<float>::infinity()},
      {"float -infinity", "float/-inf", -std::numeric_limits<float>::infinity()},
      {"float NaN", "float/nan", std::numeric_limits<float>::quiet_NaN()},
      {"string empty", "string/empty", ""s},
      {"string ascii", "string/ascii", "0,12|1,3|"s},
      {"string UTF-8", "string/utf8", "进度 — 關卡 ✓ 🚗"s},
      {"string embedded NUL", "string/nul", "before\0after\0"s},
      {"string not UTF-8", "string/bytes", "\xff\xfe\x80\xc0"s},
      {"string SQL text", "string/sql", "'); DROP TABLE entries; --"s},
      {"string large", "string/large", RandomBytes(1 << 20, 7)},
      {"key empty", "", 5},
      {"key UTF-8", "玩家_languageType", 2},
      {"key embedded NUL", "a\0b"s, "nul key"s},
      {"key SQL text", "x' OR '1'='1", 9},
      {"key long", std::string(5000, 'k'), 1.25f},
  };
}

TEST_F(KeyValueStoreTest, TypedEntriesRoundTripAndSurviveReopen) {
  const std::vector<EntryCase> cases = EntryCases();
  {
    // The inner block closes this store, so the second pass reads from the file and not from this
    // object's memory.
    KeyValueStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    // Everything is stored before the first read, so a key that overwrote another would show.
    for (const EntryCase& c : cases) ASSERT_TRUE(Store(store, c.key, c.value)) << c.label;
    for (const EntryCase& c : cases) {
      SCOPED_TRACE(c.label);
      ExpectValue(store, c.key, c.value);
    }
  }
  KeyValueStore reopened(File());
  ASSERT_TRUE(reopened.IsPersistent());
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.label + " after reopen");
    ExpectValue(reopened, c.key, c.value);
  }
  // "a\0b" is its own key, not "a".
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_TRUE(Errors().empty());
}

// Several entries in one commit: all of them are there after a reopen, beside what was there before,
// and an empty batch writes nothing and is no error.
TEST_F(KeyValueStoreTest, SetStringsStoresEveryEntryOfTheBatch) {
  {
    KeyValueStore store(File());
    ASSERT_TRUE(store.SetInt("kept", 7));
    ASSERT_TRUE(store.SetString("Zemlo_record", "1|"));
    ASSERT_TRUE(store.SetStrings({{"Zemlo_record", "1|1|"}, {"Zemlo_best", "1|4|"}, {"Zemlo_stars", "3|1|"}}));
    EXPECT_TRUE(store.SetStrings({}));
    EXPECT_EQ(store.GetString("Zemlo_best"), "1|4|");
  }
  KeyValueStore reopened(File());
  EXPECT_EQ(reopened.GetString("Zemlo_record"), "1|1|");
  EXPECT_EQ(reopened.GetString("Zemlo_best"), "1|4|");
  EXPECT_EQ(reopened.GetString("Zemlo_stars"), "3|1|");
  EXPECT_EQ(reopened.GetInt("kept"), 7);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefault) {
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("missing", -3), -3);
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_TRUE(Errors().empty());
}

// Writing a key with another type replaces the entry; reading it as the old type gives the default.
TEST_F(KeyValueStoreTest, RewritingAKeyWithAnotherTypeReplacesIt) {
  using std::string_literals::operator""s;
  const Value values[] = {1, 1.0f, "1"s};
  KeyValueStore store(File());
  for (const Value& first : values) {
    for (const Value& second : values) {
      SCOPED_TRACE("index " + std::to_string(first.index()) + " then " + std::to_string(second.index()));
      ASSERT_TRUE(Store(store, "key", first));
      ASSERT_TRUE(Store(store, "key", second));
      ExpectValue(store, "key", second);
    }
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
  {
    KeyValueStore store(File());
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");

    EXPECT_TRUE(store.DeleteKey("b"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("c"));
    EXPECT_TRUE(store.DeleteKey("never-there"));
  }
  {
    KeyValueStore store(File());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    // Still usable after being emptied.
    EXPECT_TRUE(store.SetInt("after", 4));
    store.Save();
  }
  KeyValueStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("after", 0), 4);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyValueStoreTest, OpenSwitchesFilesAndCloseReleasesTheFile) {
  KeyValueStore store;
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("memory-only", 1);

  // Open starts from what the file holds; entries set while in memory are not carried over.
  ASSERT_TRUE(store.Open(File()));
  EXPECT_EQ(store.File(), File());
  EXPECT_FALSE(store.HasKey("memory-only"));
  store.SetInt("first", 1);

  ASSERT_TRUE(store.Open(dir_ / "other" / "second.db"));  // creates the folder
  EXPECT_FALSE(store.HasKey("first"));
  store.SetInt("second", 2);

  store.Close();
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.HasKey("second"));

  // Each temporary store closes again at the end of its statement. Had the switch or Close left a
  // file held, opening it would have logged an error, which the check below would catch.
  EXPECT_EQ(KeyValueStore(File()).GetInt("first", 0), 1);
  EXPECT_EQ(KeyValueStore(dir_ / "other" / "second.db").GetInt("second", 0), 2);
  EXPECT_TRUE(Errors().empty());
}

struct DamagedCase {
  const char* label;
  // Returns the bytes to put in the store file. The path is room to build a real store first; the
  // makers that do so remove it again.
  std::string (*make)(const fs::path& file);
};

// A real store with enough entries to span many pages, closed so everything is in the main file.
std::string RealStoreBytes(const fs::path& file) {
  {
    KeyValueStore store(file);
    // 300 values of 300 random bytes are 90000 bytes before any overhead, so the byte range that
    // starts at 12288 lies well within the file.
    for (int i = 0; i < 300; ++i) store.SetString("entry/" + std::to_string(i), RandomBytes(300, i));
  }
  std::string bytes = ReadFile(file);
  fs::remove(file);
  return bytes;
}

const DamagedCase kDamagedCases[] = {
    {"random bytes", [](const fs::path&) { return RandomBytes(8192, 1); }},
    {"a few random bytes", [](const fs::path&) { return RandomBytes(37, 2); }},
    {"text", [](const fs::path&) { return std::string("{\"not\": \"a database\"}\n"); }},
    {"truncated store",
     [](const fs::path& file) {
       std::string bytes = RealStoreBytes(file);
       return bytes.substr(0, bytes.size() / 2);
     }},
    {"store with a damaged page",
     [](const fs::path& file) {
       std::string bytes = RealStoreBytes(file);
       std::string noise = RandomBytes(4096, 3);
       // Overwrites bytes 12288 to 16383 with noise of the same length: the file's size and its
       // beginning stay intact, so the damage must be found further in.
       bytes.replace(4096 * 3, noise.size(), noise);
       return bytes;
     }},
};

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  for (const DamagedCase& c : kDamagedCases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    // Files set aside by an earlier case go first, since front() below must be this case's file.
    for (const fs::path& p : AsideFiles()) fs::remove(p, ec);
    const std::string bytes = c.make(File());
    WriteFile(File(), bytes);
    const size_t errorsBefore = Errors().size();

    {
      KeyValueStore store(File());
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("entry/1"));
      EXPECT_TRUE(store.SetInt("fresh", 1));
    }

    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(aside.front()), bytes) << "the damaged file must be kept as it was";
    EXPECT_NE(errors.back().find(File().string()), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(aside.front().string()), std::string::npos) << errors.back();

    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetInt("fresh", 0), 1);
    EXPECT_EQ(Errors().size(), errorsBefore + 1) << "the fresh store opens without complaint";
    reopened.Close();
    fs::remove(File(), ec);
  }
}

// Rows of the store's own table, made by hand: keys are blobs, as the store binds them.
std::string Rows(const std::string& table, int copies = 1) {
  std::string sql;
  for (int i = 0; i < copies; ++i)
    sql += "INSERT INTO " + table + " VALUES(CAST('Zemlo_Moneys' AS BLOB), 3, CAST('0,777|' AS BLOB));";
  return sql;
}

// Healthy databases that are not this store: each is moved aside exactly as it was, with one
// error line, and a fresh store starts without reading anything of it.
TEST_F(KeyValueStoreTest, ForeignDatabaseIsMovedAsideUntouched) {
  const struct {
    const char* label;
    std::string sql;
  } cases[] = {
      {"entries without a primary key", "CREATE TABLE entries(key BLOB, type INTEGER, value);" + Rows("entries", 3)},
      {"another program's table", "CREATE TABLE people(name TEXT PRIMARY KEY, age INTEGER);"
                                  "INSERT INTO people VALUES('Ada', 36);"},
      {"the store's table beside another program's", std::string(test::kStoreTableSql) + Rows("entries") +
                                                          "CREATE TABLE people(name TEXT, age INTEGER);"},
      {"entries with other columns", "CREATE TABLE entries(key BLOB PRIMARY KEY, value);"},
      {"entries keyed by another column", "CREATE TABLE entries(key BLOB, type INTEGER PRIMARY KEY, value);"},
      {"entries keyed by two columns", "CREATE TABLE entries(key BLOB, type INTEGER, value, PRIMARY KEY(key, type));"},
      {"entries as a view", "CREATE TABLE t(key BLOB PRIMARY KEY, type INTEGER, value);"
                            "CREATE VIEW entries AS SELECT * FROM t;"},
      {"the store's table with a trigger",
       std::string(test::kStoreTableSql) + "CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    for (const fs::path& p : AsideFiles()) fs::remove(p, ec);
    fs::remove(File(), ec);
    ASSERT_EQ(test::ExecSql(File(), c.sql), "");
    const std::string bytes = ReadFile(File());
    const size_t errorsBefore = Errors().size();
    {
      KeyValueStore store(File());
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("Zemlo_Moneys"));
      EXPECT_TRUE(store.SetString("Zemlo_Moneys", "0,100|"));
      const std::vector<fs::path> aside = AsideFiles();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(store.MovedAside(), aside.front());
      EXPECT_EQ(ReadFile(aside.front()), bytes) << "nothing is written into another program's file";
      const std::vector<std::string> errors = Errors();
      ASSERT_EQ(errors.size(), errorsBefore + 1);
      EXPECT_NE(errors.back().find("not a store of this game"), std::string::npos) << errors.back();
      EXPECT_NE(errors.back().find(File().string()), std::string::npos) << errors.back();
      EXPECT_NE(errors.back().find(aside.front().string()), std::string::npos) << errors.back();
    }
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetString("Zemlo_Moneys"), "0,100|");
    EXPECT_TRUE(reopened.MovedAside().empty());
    EXPECT_EQ(Errors().size(), errorsBefore + 1) << "the fresh store is this store";
  }
}

// Files this store wrote, in any state a player's may be in, open as they are: nothing moved, no
// error line, every entry read.
TEST_F(KeyValueStoreTest, StoresOfThisGameOpenAsTheyAre) {
  const struct {
    const char* label;
    std::string sql;
  } cases[] = {
      {"an empty file", ""},
      {"the table with no rows", test::kStoreTableSql},
      {"the table in the rollback journal", std::string(test::kStoreTableSql) + Rows("entries")},
      {"the table in WAL mode", "PRAGMA journal_mode=WAL;" + std::string(test::kStoreTableSql) + Rows("entries")},
      {"the table after ANALYZE", std::string(test::kStoreTableSql) + Rows("entries") + "ANALYZE;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    fs::remove(File(), ec);
    if (c.sql.empty()) {
      WriteFile(File(), "");
    } else {
      ASSERT_EQ(test::ExecSql(File(), c.sql), "");
    }
    const bool holdsCoins = c.sql.find("INSERT") != std::string::npos;
    {
      KeyValueStore store(File());
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_TRUE(store.MovedAside().empty());
      EXPECT_EQ(store.GetString("Zemlo_Moneys"), holdsCoins ? "0,777|" : "");
      EXPECT_EQ(store.IsEmpty(), !holdsCoins);
      EXPECT_TRUE(store.SetInt("Zemlo_IsFirstEntry", 1));
    }
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetInt("Zemlo_IsFirstEntry"), 1);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(Errors().empty());
  }
}

// A foreign file that another copy of the game holds is not read into memory as if it were ours.
TEST_F(KeyValueStoreTest, ForeignDatabaseThatCannotBeWrittenIsNotRead) {
  ASSERT_EQ(test::ExecSql(File(), "CREATE TABLE entries(key BLOB, type INTEGER, value);" + Rows("entries", 3)), "");
  const int lock = ::open((File().string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  {
    KeyValueStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetString("Zemlo_Moneys", kStringDefault), kStringDefault);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors().back().find("not a store of this game"), std::string::npos) << Errors().back();
    EXPECT_NE(Errors().back().find("nothing will be saved"), std::string::npos) << Errors().back();
  }
  ::close(lock);
  EXPECT_TRUE(AsideFiles().empty());
}

// Entries of this store's table that no version of it writes: each reads as the caller's default
// (an int out of range as its nearest end) with one error line naming the key, however often it
// is read. Reading an entry as another of the known types stays silent (see ExpectValue).
TEST_F(KeyValueStoreTest, UnreadableEntriesReadAsTheDefaultAndNameTheKeyOnce) {
  enum class Reader { Int, Float, String };
  const struct {
    const char* key;
    const char* typeAndValue;  // SQL for the type and value columns
    Reader reader;
    Value expected;
    KeyValueStore::Kind kind;
    const char* said;
  } cases[] = {
      {"unknown type", "9, 5", Reader::Int, kIntDefault, KeyValueStore::Kind::Unknown, "does not know"},
      {"type past 32 bits", "4294967297, 5", Reader::Int, kIntDefault, KeyValueStore::Kind::Unknown, "does not know"},
      {"unknown type as text", "9, 'x'", Reader::String, kStringDefault, KeyValueStore::Kind::Unknown, "does not know"},
      {"int holding text", "1, '12'", Reader::Int, kIntDefault, KeyValueStore::Kind::Int, "holds no integer"},
      {"int past the top", "1, 99999999999999", Reader::Int, std::numeric_limits<int>::max(), KeyValueStore::Kind::Int,
       "reads as 2147483647"},
      {"int past the bottom", "1, -99999999999999", Reader::Int, std::numeric_limits<int>::min(),
       KeyValueStore::Kind::Int, "reads as -2147483648"},
      {"float holding bytes", "2, x'00ff'", Reader::Float, kFloatDefault, KeyValueStore::Kind::Float,
       "holds no number"},
      {"string holding an int", "3, 12", Reader::String, kStringDefault, KeyValueStore::Kind::String, "holds no bytes"},
  };
  std::string sql = test::kStoreTableSql;
  for (const auto& c : cases)
    sql += "INSERT INTO entries VALUES(CAST('" + std::string(c.key) + "' AS BLOB), " + c.typeAndValue + ");";
  ASSERT_EQ(test::ExecSql(File(), sql), "");

  KeyValueStore store(File());
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.IsEmpty()) << "entries it cannot read are still entries";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.KindOf(c.key), c.kind);
    const size_t errorsBefore = Errors().size();
    for (int read = 0; read < 2; ++read) {
      switch (c.reader) {
        case Reader::Int: EXPECT_EQ(store.GetInt(c.key, kIntDefault), std::get<int>(c.expected)); break;
        case Reader::Float: EXPECT_EQ(store.GetFloat(c.key, kFloatDefault), std::get<float>(c.expected)); break;
        case Reader::String:
          EXPECT_EQ(store.GetString(c.key, kStringDefault), std::get<std::string>(c.expected));
          break;
      }
    }
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), errorsBefore + 1) << "one line for two reads";
    EXPECT_NE(errors.back().find("\"" + std::string(c.key) + "\""), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(File().string()), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(c.said), std::string::npos) << errors.back();
  }
  EXPECT_EQ(store.KindOf("absent"), KeyValueStore::Kind::None);
  EXPECT_TRUE(AsideFiles().empty()) << "a readable file with odd entries is still this store";
}

TEST_F(KeyValueStoreTest, KeysInErrorLinesAreEscapedAndCut) {
  using std::string_literals::operator""s;
  KeyValueStore store(File());
  ASSERT_EQ(test::ExecSql(File(), "INSERT INTO entries VALUES(x'610a1b5b316d22', 9, 0);"
                                  "INSERT INTO entries VALUES(CAST(printf('%.500c', 'k') AS BLOB), 9, 0);"),
            "");
  store.GetInt("a\n\x1b[1m\""s);
  store.GetInt(std::string(500, 'k'));
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"a\\x0a\\x1b[1m\\x22\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("(cut, 500 bytes)"), std::string::npos) << errors[1];
  EXPECT_LT(errors[1].size(), 400u) << errors[1];
}

TEST_F(KeyValueStoreTest, UnopenableLocationFallsBackToMemory) {
  // A regular file where the folder should be: no store file can ever be made there.
  WriteFile(dir_ / "blocker", "x");
  KeyValueStore store(dir_ / "blocker" / "store.db");
  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors().front().find("blocker"), std::string::npos) << Errors().front();

  // With no file to use, the store still accepts and returns values, and these later writes add no
  // further error lines.
  EXPECT_TRUE(store.SetInt("coins", 3));
  EXPECT_EQ(store.GetInt("coins", 0), 3);
  EXPECT_TRUE(store.SetString("name", "x"));
  EXPECT_EQ(store.GetString("name"), "x");
  EXPECT_EQ(ReadFile(dir_ / "blocker"), "x");
  EXPECT_EQ(Errors().size(), 1u);
}

// A store that cannot be written is not a fresh start: what the file holds is read, writes go on in
// memory, nothing reaches the file, and Problem() says why.
TEST_F(KeyValueStoreTest, UnwritableStoreReadsWhatItCanAndSavesNothing) {
  {
    KeyValueStore store(File());
    store.SetString("Zemlo_Moneys", "0,7|");
    store.SetInt("Zemlo_IsFirstEntry", 1);
  }
  const std::string before = ReadFile(File());
  // make brings the condition about and undo lifts it, so that the same file can be opened
  // normally at the end of each case.
  struct Case {
    const char* label;
    std::function<void()> make;
    std::function<void()> undo;
    bool needsNonRoot;  // root writes through file modes
  };
  const Case cases[] = {
      {"read-only file", [&] { fs::permissions(File(), fs::perms::owner_read); },
       [&] { fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write); }, true},
      {"read-only folder", [&] { fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(dir_, fs::perms::owner_all); }, true},
      {"another open store", [] {}, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    std::optional<KeyValueStore> holder;
    // A second store on the same file in this process; it has to be open before the store under
    // test. The label is turned into a std::string because comparing char pointers would compare
    // addresses.
    if (std::string(c.label) == "another open store") holder.emplace(File());
    c.make();
    const size_t errorsBefore = Errors().size();
    {
      KeyValueStore store(File());
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_FALSE(store.Problem().empty());
      EXPECT_EQ(store.GetString("Zemlo_Moneys"), "0,7|");
      EXPECT_EQ(store.GetInt("Zemlo_IsFirstEntry", 0), 1);
      // The write reports success although it only reaches memory; the reopened store below still
      // reads "0,7|".
      EXPECT_TRUE(store.SetString("Zemlo_Moneys", "0,107|"));
      EXPECT_EQ(store.GetString("Zemlo_Moneys"), "0,107|");
      ASSERT_EQ(Errors().size(), errorsBefore + 1);
      EXPECT_NE(Errors().back().find("nothing will be saved"), std::string::npos) << Errors().back();
      if (holder) {
        EXPECT_NE(store.Problem().find("in use"), std::string::npos) << store.Problem();
      }
    }
    // Both the condition and the other store must be gone before reopening, or the new store would
    // not be persistent either.
    c.undo();
    holder.reset();
    KeyValueStore reopened(File());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_TRUE(reopened.Problem().empty());
    EXPECT_EQ(reopened.GetString("Zemlo_Moneys"), "0,7|");
  }
  EXPECT_TRUE(AsideFiles().empty());
}

// A store path that is a folder: nothing can be read or written there.
TEST_F(KeyValueStoreTest, StorePathThatIsAFolderWorksInMemory) {
  fs::create_directories(File());
  KeyValueStore store(File());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(store.Problem().find("could not open"), std::string::npos) << store.Problem();
  EXPECT_TRUE(store.SetInt("coins", 3));
  EXPECT_EQ(store.GetInt("coins", 0), 3);
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(KeyValueStoreTest, TwoThreadsSharingAStoreKeepEveryWrite) {
  constexpr int kWrites = 60;
  {
    KeyValueStore store(File());
    // Each thread keeps to its own prefix, so it can read back its own write at once while the
    // other one writes.
    auto writer = [&store](const std::string& prefix) {
      for (int i = 0; i < kWrites; ++i) {
        std::string key = prefix + std::to_string(i);
        store.SetString(key, key + "-value");
        EXPECT_EQ(store.GetString(key), key + "-value");
        // Every seventh step deletes entry i / 2, which is already written and not written again:
        // step 14 deletes entry 7, and step 0 deletes the entry it has just stored.
        if (i % 7 == 0) store.DeleteKey(prefix + std::to_string(i / 2));
      }
    };
    std::thread a(writer, "a/");
    std::thread b(writer, "b/");
    a.join();
    b.join();
  }
  KeyValueStore store(File());
  for (const char* prefix : {"a/", "b/"}) {
    for (int i = 0; i < kWrites; ++i) {
      std::string key = prefix + std::to_string(i);
      bool deleted = false;
      // Repeats the writer's rule: j runs over 0, 7 and so on up to 56, so entries 0, 3, 7, 10,
      // 14, 17, 21, 24 and 28 must be gone and the other 51 present.
      for (int j = 0; j < kWrites; j += 7) deleted = deleted || j / 2 == i;
      if (deleted) {
        EXPECT_FALSE(store.HasKey(key)) << key;
      } else {
        EXPECT_EQ(store.GetString(key), key + "-value");
      }
    }
  }
  EXPECT_TRUE(Errors().empty());
}

// The log mirror of the game writes every error line into the store; the store's own error line
// must not deadlock it.
TEST_F(KeyValueStoreTest, LogSubscriberMayWriteToTheStoreThatLogged) {
  WriteFile(File(), RandomBytes(4096, 4));
  KeyValueStore store;
  int mirror = eng::Log::Subscribe([&store](const eng::LogEntry& entry) { store.SetString("_cache", entry.message); });
  // Opening the damaged file logs an error, and the subscriber calls SetString from inside Open.
  // The entry must still be there once Open is done.
  store.Open(File());
  eng::Log::Unsubscribe(mirror);
  EXPECT_NE(store.GetString("_cache").find("moved it to"), std::string::npos);
}

// ---- crash safety -------------------------------------------------------------------------------
//
// The test runs this same binary again as a writer child that stores a stream of numbered entries
// and reports each one through a pipe once its call has returned; it is then killed at a random
// moment. Entry i is written with the type and value below.

constexpr const char* kWriterFileVar = "ZEMLO_KVSTORE_WRITER_FILE";
// The descriptor's number as text; pipe() sets no close-on-exec flag, so the number stays valid
// after execve.
constexpr const char* kWriterFdVar = "ZEMLO_KVSTORE_WRITER_FD";
constexpr const char* kWriterStartVar = "ZEMLO_KVSTORE_WRITER_START";

std::string EntryKey(int i) { return "entry/" + std::to_string(i); }

// Depends on i alone, so parent and child agree on each value without exchanging it. The type goes
// round by i % 3: entry 3 is 3 * 7919 - 1000000 = -976243, entry 1 is 1.25, and entry 2 is 1954
// characters starting with c.
Value EntryValue(int i) {
  switch (i % 3) {
    case 0: return i * 7919 - 1000000;
    case 1: return static_cast<float>(i) + 0.25f;
    default: {
      // Lengths up to a few pages so that some writes span several pages of the file.
      std::string text(static_cast<size_t>((i * 977) % 9000), '\0');
      for (size_t j = 0; j < text.size(); ++j) text[j] = static_cast<char>('a' + (i + j) % 26);
      return text;
    }
  }
}

}  // namespace

// Not a test on its own: the body of the writer child, run only by KilledWriterLosesNoAcknowledgedWrite.
TEST(KeyValueStoreCrashChild, DISABLED_Writer) {
  const char* file = std::getenv(kWriterFileVar);
  const char* fd = std::getenv(kWriterFdVar);
  const char* start = std::getenv(kWriterStartVar);
  if (file == nullptr || fd == nullptr || start == nullptr) GTEST_SKIP() << "run by the crash test only";
  const int out = std::atoi(fd);
  // Braces, because with parentheses this line would declare a function.
  KeyValueStore store{fs::path(file)};
  // A store that works in memory would acknowledge writes that never reach the file. The exit
  // codes 3, 4 and 5 end up in the parent's status message.
  if (!store.IsPersistent()) _exit(3);
  for (int i = std::atoi(start); i < 1000000; ++i) {
    if (!Store(store, EntryKey(i), EntryValue(i))) _exit(4);
    int32_t done = i;
    // Sent only after Store has returned true; sent earlier, an acknowledgement would promise a
    // write that the kill could still prevent.
    if (::write(out, &done, sizeof done) != sizeof done) _exit(5);
  }
  _exit(0);
}

namespace {

struct WriterRun {
  // Empty if the child ended before an acknowledgement arrived; problem stays empty when the run
  // went as planned.
  std::optional<int> lastAcknowledged;
  std::string problem;
};

// Starts the writer child at entry `start`, lets it acknowledge `acks` writes, waits `delay`, kills
// it with SIGKILL and collects every acknowledgement it managed to send.
WriterRun RunAndKillWriter(const fs::path& file, int start, int acks, std::chrono::microseconds delay) {
  WriterRun run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    run.problem = "pipe failed";
    return run;
  }
  // Everything the child needs is built before fork: between fork and exec only plain system calls.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view var(*e);
    // A GTEST_OUTPUT inherited from the parent would have the child overwrite the parent's report.
    if (!var.starts_with("GTEST_") && !var.starts_with("ZEMLO_KVSTORE_")) envStrings.emplace_back(var);
  }
  envStrings.push_back(std::string(kWriterFileVar) + "=" + file.string());
  envStrings.push_back(std::string(kWriterFdVar) + "=" + std::to_string(pipeFds[1]));
  envStrings.push_back(std::string(kWriterStartVar) + "=" + std::to_string(start));
  // The pointers are taken only when envStrings is complete, as a further push_back could move the
  // strings. execve needs the null at the end.
  std::vector<char*> envp;
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  // On Linux this link names the running program, so the child is the same test binary.
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=KeyValueStoreCrashChild.DISABLED_Writer";
  // The filter alone would not run a test whose name starts with DISABLED_.
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};

  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    ::execve(argv[0], argv, envp.data());
    _exit(127);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    run.problem = "fork failed";
    return run;
  }

  bool killed = false;
  int received = 0;
  auto kill = [&] {
    if (!killed) ::kill(pid, SIGKILL);
    killed = true;
  };
  int32_t ack = 0;
  size_t partial = 0;
  for (;;) {
    // After the wanted count the child goes on writing during the delay, so the kill falls at an
    // arbitrary point of its work. The loop then goes on reading, as acknowledgements sent before
    // the kill may still be in the pipe.
    if (!killed && received >= acks) {
      std::this_thread::sleep_for(delay);
      kill();
    }
    pollfd pfd{pipeFds[0], POLLIN, 0};
    if (::poll(&pfd, 1, 20000) <= 0) {
      run.problem = "the writer stopped acknowledging";
      kill();
      break;
    }
    // A read may return fewer than the 4 bytes asked for; partial counts what has arrived until
    // the number is whole.
    ssize_t n = ::read(pipeFds[0], reinterpret_cast<char*>(&ack) + partial, sizeof ack - partial);
    // End of file is seen because the parent closed its own copy of the write end after the fork;
    // with that still open, the pipe would not end when the child dies.
    if (n <= 0) break;  // the child is gone
    partial += static_cast<size_t>(n);
    if (partial < sizeof ack) continue;
    partial = 0;
    // Acknowledgements must be consecutive from start; a gap or a repeat is noted unless a problem
    // is already recorded.
    int expected = run.lastAcknowledged ? *run.lastAcknowledged + 1 : start;
    if (ack != expected && run.problem.empty()) {
      run.problem = "acknowledged " + std::to_string(ack) + " where " + std::to_string(expected) + " was due";
    }
    run.lastAcknowledged = ack;
    ++received;
  }
  ::close(pipeFds[0]);
  // Needed when the loop ended without a kill. If the child has already exited, the signal changes
  // nothing and waitpid reports its own status.
  kill();
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) && run.problem.empty()) {
    run.problem = "the writer ended by itself, status " + std::to_string(status);
  }
  return run;
}

TEST_F(KeyValueStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
  const unsigned seed = std::random_device{}();
  // The seed is random, so it goes into the failure message, to repeat the same choice of counts
  // and delays.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Several rounds on the same file: each one starts by recovering what the previous kill left.
  int present = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int acks = std::uniform_int_distribution<int>(1, 60)(rng);
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng));
    // The child starts at the first entry not in the file, so the numbering has no gaps across
    // rounds.
    WriterRun run = RunAndKillWriter(File(), present, acks, delay);
    ASSERT_TRUE(run.problem.empty()) << run.problem;
    ASSERT_TRUE(run.lastAcknowledged.has_value());
    const int acknowledged = *run.lastAcknowledged;

    KeyValueStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    // Every acknowledged entry is there and whole.
    for (int i = 0; i <= acknowledged; ++i) {
      // The loop starts at 0, not at this round's first entry, so what earlier rounds stored is
      // checked again after every kill.
      SCOPED_TRACE(EntryKey(i));
      ExpectValue(store, EntryKey(i), EntryValue(i));
    }
    // The one write in flight at the kill either happened completely or not at all.
    present = acknowledged + 1;
    // If 41 was the last acknowledged, 42 may have been stored before the child could report it.
    // It must then be whole, and the next round starts at 43, otherwise at 42.
    if (store.HasKey(EntryKey(present))) {
      SCOPED_TRACE("in-flight " + EntryKey(present));
      ExpectValue(store, EntryKey(present), EntryValue(present));
      ++present;
    }
    // The child writes one entry at a time, so nothing beyond that one may exist.
    for (int i = present; i < present + 20; ++i) EXPECT_FALSE(store.HasKey(EntryKey(i))) << EntryKey(i);
  }
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
