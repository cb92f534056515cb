// Catalogue loading, lookups, progress store and developer operations of ModelManager.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/CarManagerExtends.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/services/MoneyManager.h"
#include "game/services/StarCoins.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs the level manager against real catalogue files in a temporary folder and the engine's
// key-value store. A test writes a catalogue, seeds store entries if it needs them, and calls
// Init, which takes in both; it then compares the manager's answers, the stored strings and the
// log lines. Progress, best moves and stars are stored as one piece per level in catalogue order,
// each closed by a bar, so "1|0|1|" means levels 0 and 2 are passed. The three levels here have
// sides 6, 4 and 5, which lets a lookup be recognised by wh alone.
constexpr const char* kThreeLevels =
    R"({"cps":[)"
    R"({"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":5,"targetY":2}],"wh":6},)"
    R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":3,"targetY":1}],"wh":4},)"
    R"({"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1}],"wh":5}]})";

class ModelManagerTest : public test::EngineTest {
 protected:
  // Kept apart from SetUp because a test that resets the process state must set the name again:
  // the store keys are built from it.
  static void UseProductName() {
    GameSettingsValues settings;
    settings.productName = "Zemlo";
    settings.packageName = "com.example.zemlo";
    GameSettings::Set(settings);
  }
  void SetUp() override {
    EngineTest::SetUp();
    UseProductName();
    resources_ = test::MakeTempDir("res");
    eng::Resources::SetRoot(resources_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(resources_, ec);
  }
  // Replaces the file but leaves the resource cache alone, so a test that swaps one catalogue for
  // another clears the cache before loading again.
  void WriteCatalogue(const std::string& text) {
    std::filesystem::create_directories(resources_ / "Models");
    std::ofstream(resources_ / "Models" / "models.txt") << text;
  }
  // Init runs again on the one shared instance, so the returned reference is the same manager each
  // time. Entries that the load should see must be in the store before this call.
  ModelManager& Loaded(const std::string& text) {
    WriteCatalogue(text);
    ModelManager::inst().Init();
    return ModelManager::inst();
  }
  void Store(const std::string& record) { engine().store().SetString("Zemlo_record", record); }
  // The default tells a record that was not written from one stored as an empty string.
  std::string StoredRecord() { return engine().store().GetString("Zemlo_record", "<absent>"); }

  std::filesystem::path resources_;
};

TEST_F(ModelManagerTest, LooksUpLevelsInFileOrder) {
  auto& mm = Loaded(kThreeLevels);
  ASSERT_EQ(mm.cps.size(), 3u);
  EXPECT_EQ(mm.GetCp(0)->wh, 6);
  EXPECT_EQ(mm.GetCp(1)->wh, 4);
  EXPECT_EQ(mm.GetCp(2)->wh, 5);
  EXPECT_EQ(mm.GetCp(-1), nullptr);
  EXPECT_EQ(mm.GetCp(3), nullptr);
  EXPECT_EQ(mm.GetCpIndex(mm.GetCp(2)), 2);
  CarDataList copy = *mm.GetCp(2);
  EXPECT_EQ(mm.GetCpIndex(&copy), -1) << "the index is of that very record, not an equal one";
  EXPECT_TRUE(mm.GetCp(2)->steps.empty()) << "a level without steps loads with no stored solution";
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(ModelManagerTest, BadCatalogueLeavesItEmptyAndStartUpGoesOn) {
  struct Case {
    const char* text;
    bool logs;
  } cases[] = {
      {"not json at all", true},   {R"({"cps":{"wh":4}})", true},
      {R"({"levels":[]})", false},  // a root without "cps" is simply empty
      {R"({"cps":[]})", true},      // a list of no levels is a mistake worth a line
      {R"([1,2,3])", true},
  };
  for (const auto& c : cases) {
    log_->Clear();
    // Each case writes to the same resource path, so without this a load could be answered with
    // the text of the case before.
    eng::Resources::ClearCache();
    auto& mm = Loaded(c.text);
    EXPECT_TRUE(mm.cps.empty()) << c.text;
    EXPECT_EQ(mm.GetCp(0), nullptr) << c.text;
    EXPECT_EQ(log_->Count(eng::LogType::Error), c.logs ? 1 : 0) << c.text;
  }
  // No resource at all: empty and silent.
  std::filesystem::remove_all(resources_ / "Models");
  eng::Resources::ClearCache();
  log_->Clear();
  ModelManager::inst().Init();
  EXPECT_TRUE(ModelManager::inst().cps.empty());
  EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(ModelManagerTest, InvalidLevelsAreNamedOnceAndNeverPlayable) {
  auto& mm = Loaded(
      R"({"cps":[)"
      R"({"list":[{"size":2,"pos":{"x":1,"y":2},"id":1,"dir":1}],"wh":0},)"
      R"({"list":[{"size":2,"pos":{"x":1,"y":2},"id":1,"dir":1}],"wh":6},)"
      R"({"list":[{"size":2,"pos":{"x":6,"y":2},"id":1,"dir":1}],"wh":6},)"
      R"({"list":[{"size":2,"pos":{"x":1,"y":2},"id":1,"dir":1},{"size":3,"pos":{"x":1,"y":1},"id":1,"dir":2}],"wh":6}]})");
  // Index 0 has no board side. At index 2 the anchor's x is 6 on a board whose cells run from 0 to
  // 5. At index 3 the first car covers (1,2) and (0,2) and the second (1,1) to (1,3), so both
  // stand on (1,2). The bad levels keep their places because stored progress is matched to levels
  // by index.
  ASSERT_EQ(mm.cps.size(), 4u) << "indices and progress must not shift";
  EXPECT_FALSE(mm.IsPlayableCp(0));
  EXPECT_TRUE(mm.IsPlayableCp(1));
  EXPECT_FALSE(mm.IsPlayableCp(2));
  EXPECT_FALSE(mm.IsPlayableCp(3));
  EXPECT_EQ(log_->Count(eng::LogType::Error), 3);
  EXPECT_TRUE(log_->HasError("index 0 (level"));
  EXPECT_TRUE(log_->HasError("index 2 (level"));
  EXPECT_TRUE(log_->HasError("index 3 (level"));
}

TEST_F(ModelManagerTest, CellsOfACar) {
  // The anchor comes first, and dir gives the way the other cells run: 0 adds to x, 1 takes from
  // x, 2 adds to y, 3 takes from y. The last two rows are values outside the usual range: size 4
  // is laid out as two cells, and direction 7 leaves just the anchor.
  struct Case {
    CarData car;
    std::vector<glm::vec2> cells;
  } cases[] = {
      {{3, {2, 5}, 1, 3}, {{2, 5}, {2, 4}, {2, 3}}},
      {{2, {5, 2}, 1, 1}, {{5, 2}, {4, 2}}},
      {{3, {1, 1}, 1, 0}, {{1, 1}, {2, 1}, {3, 1}}},
      {{2, {1, 1}, 1, 2}, {{1, 1}, {1, 2}}},
      {{4, {1, 1}, 1, 0}, {{1, 1}, {2, 1}}},
      {{2, {1, 1}, 1, 7}, {{1, 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CarManagerExtends::GetCarAllPos(&c.car), c.cells);
  EXPECT_TRUE(CarManagerExtends::GetCarAllPos(static_cast<const CarData*>(nullptr)).empty());
  CarData truck{3, {0, 0}, 2, 0};
  // The key is the size, then the id: size 3 with id 2 gives "3_2". Position and direction play no
  // part in it.
  EXPECT_EQ(ModelManager::GetKey(&truck), "3_2");
  EXPECT_EQ(ModelManager::GetKey(static_cast<const CarData*>(nullptr)), "");
}

TEST_F(ModelManagerTest, FreshInstallStartsAtTheFirstLevel) {
  auto& mm = Loaded(kThreeLevels);
  EXPECT_EQ(mm.GetNewCp(), 0);
  // -1 stands for no level played yet, since 0 is a real index.
  EXPECT_EQ(mm.GetPrevCp(), -1);
}

TEST_F(ModelManagerTest, PassCpRecordsStoresAndLogs) {
  auto& mm = Loaded(kThreeLevels);
  mm.PassCp(0);
  EXPECT_EQ(mm.PassDatas(), (std::vector<int>{1}));
  EXPECT_EQ(StoredRecord(), "1|");
  // Log lines count levels from 1, while the calls and the stored pieces count from 0.
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "新记录:lvl1"));
  EXPECT_TRUE(log_->Errors().empty()) << "a new record is no error";
}

TEST_F(ModelManagerTest, AFirstPassIsReportedToTheLeaderboardOnce) {
  auto& mm = Loaded(kThreeLevels);
  mm.PassCp(1);  // the first level is filled in on the way: the report names the level passed
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "发送排行榜:2"));
  log_->Clear();
  mm.PassCp(1);
  // Level 0 got its entry when level 1 was first passed, so neither of these calls adds one, and
  // without a new entry there is no report.
  mm.PassCp(0);
  EXPECT_FALSE(log_->Has(eng::LogType::Info, "发送排行榜")) << "a level passed again is no new record";
}

TEST_F(ModelManagerTest, PassCpFillsTheGapAndNeverRewrites) {
  Store("1|1|");
  auto& mm = Loaded(kThreeLevels);
  // Two entries exist, so indexes 2 to 5 are appended as passed, making six. The index lies past
  // the three-level catalogue and is still recorded: the catalogue's length does not limit the
  // record.
  mm.PassCp(5);
  EXPECT_EQ(mm.PassDatas(), (std::vector<int>(6, 1)));
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "新记录:lvl6"));
  EXPECT_EQ(StoredRecord(), "1|1|1|1|1|1|");

  log_->Clear();
  // The entries live in memory by now, so overwriting the stored text does not change what PassCp
  // sees. Any save would replace the marker with the list of ones.
  engine().store().SetString("Zemlo_record", "marker");
  mm.PassCp(1);
  EXPECT_TRUE(log_->Errors().empty());
  EXPECT_EQ(StoredRecord(), "marker") << "an existing entry means no save at all";
}

TEST_F(ModelManagerTest, WildLevelIndexesAreRefused) {
  Store("1|");
  auto& mm = Loaded(kThreeLevels);
  // Filling the gap up to an index like these would mean a list of a billion entries or more, so
  // they must be turned away before the list grows.
  for (int ind : {-1, INT_MIN, 1000000000, INT_MAX}) mm.PassCp(ind);
  EXPECT_EQ(mm.PassDatas(), (std::vector<int>{1}));
  EXPECT_EQ(StoredRecord(), "1|");
  EXPECT_TRUE(log_->HasError("level index 1000000000 is out of range"));

  // A stored previous level gets the same range check on load: an impossible value reads as -1, as
  // if none had been stored.
  for (int stored : {-2, 1000000000}) {
    engine().store().SetInt("Zemlo_prev", stored);
    ModelManager::inst().Init();
    EXPECT_EQ(ModelManager::inst().GetPrevCp(), -1) << stored;
  }
}

TEST_F(ModelManagerTest, DamagedRecordPieceReadsAsNotPassedAndStaysSo) {
  Store("1|x|1|");
  auto& mm = Loaded(kThreeLevels);
  EXPECT_EQ(mm.PassDatas(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(mm.GetNewCp(), 1);
  // The damaged piece became a 0 that still occupies its place. PassCp leaves an existing entry as
  // it is, so the level stays the first one not passed.
  mm.PassCp(1);
  EXPECT_EQ(mm.GetNewCp(), 1);
}

TEST_F(ModelManagerTest, NewLevelFollowsTheRecord) {
  constexpr const char* kFive =
      R"({"cps":[{"wh":4},{"wh":4},{"wh":4},{"wh":4},{"wh":4}]})";
  // The answer is the first 0 in the record, else the record's length if the catalogue has a level
  // there, else -1. Three passes give 3 with five levels, but -1 with three.
  struct Case {
    const char* record;
    const char* catalogue;
    int expected;
  } cases[] = {
      {"1|1|0|1|", kFive, 2},
      {"1|1|1|", kFive, 3},
      {"1|1|1|", kThreeLevels, -1},
      {"1|1|1|1|", kThreeLevels, -1},  // more entries than levels
  };
  for (const auto& c : cases) {
    Store(c.record);
    eng::Resources::ClearCache();
    EXPECT_EQ(Loaded(c.catalogue).GetNewCp(), c.expected) << c.record;
  }
}

TEST_F(ModelManagerTest, PassAllAndIsPassAll) {
  auto& mm = Loaded(R"({"cps":[{"wh":4},{"wh":4},{"wh":4},{"wh":4}]})");
  // The argument is measured against the catalogue's length, not the progress: with four levels 4
  // is past the end and 3 is not, though nothing has been passed yet.
  EXPECT_TRUE(mm.IsPassAllCp(4));
  EXPECT_FALSE(mm.IsPassAllCp(3));
  mm.PassAllCp();
  EXPECT_EQ(StoredRecord(), "1|1|1|1|");
  EXPECT_EQ(mm.GetNewCp(), -1);
  EXPECT_EQ(log_->Count(eng::LogType::Info), 4 + 4) << "a record line and a leaderboard report per level";
  EXPECT_EQ(log_->Count(eng::LogType::Error), 0);
}

TEST_F(ModelManagerTest, CurrentLevelIsStoredWithTheNextSave) {
  auto& mm = Loaded(kThreeLevels);
  mm.RecordCurCp(2);
  // -7 is a default that the manager itself does not use for "none", so an early write of -1 would
  // show up too.
  EXPECT_EQ(engine().store().GetInt("Zemlo_prev", -7), -7) << "in memory only until Save";
  mm.Save();
  EXPECT_EQ(engine().store().GetInt("Zemlo_prev", -7), 2);
  // After the reset the manager is fetched anew and initialised again, so the 2 has to come back
  // through the store. The old reference is not used past this point.
  eng::ResetProcessState();
  UseProductName();
  ModelManager::inst().Init();
  EXPECT_EQ(ModelManager::inst().GetPrevCp(), 2);
}

TEST_F(ModelManagerTest, KeysCarryTheProductName) {
  GameSettingsValues other;
  other.productName = "Other";
  other.packageName = "com.example.other";
  GameSettings::Set(other);
  EXPECT_EQ(ModelManager::inst().RecordCpKey(), "Other_record");
  EXPECT_EQ(ModelManager::inst().PrevCpKey(), "Other_prev");
}

}  // namespace

TEST_F(ModelManagerTest, CatalogueOverridePlaysAFileAndKeepsItsProgressApart) {
  WriteCatalogue(kThreeLevels);
  // Without the closing bar, this differs from what a save of the same progress would write
  // ("1|"), so even a rewrite with equal meaning would be noticed.
  Store("1");  // the player's own progress on the shipped catalogue
  const auto file = resources_ / "custom.txt";
  std::ofstream(file) << R"({"cps":[{"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1}],"wh":5}]})";
  ModelManager::SetCatalogueOverride(file);
  auto& mm = ModelManager::inst();
  mm.Init();
  ASSERT_EQ(mm.cps.size(), 1u);
  EXPECT_EQ(mm.GetCp(0)->wh, 5);
  mm.PassCp(0);
  mm.Save();
  EXPECT_EQ(StoredRecord(), "1") << "the player's record is untouched";
  EXPECT_NE(mm.RecordCpKey(), "Zemlo_record");

  // A failed override must also empty the levels loaded from the previous file; otherwise cps
  // would still hold one level here.
  ModelManager::SetCatalogueOverride(resources_ / "missing.txt");
  mm.Init();
  EXPECT_TRUE(mm.cps.empty());
  EXPECT_TRUE(log_->HasError("missing.txt"));
}

// A folder, a device or an empty list given as the catalogue: one line naming it, no levels, and the
// start-up goes on.
TEST_F(ModelManagerTest, ACatalogueOverrideThatIsNoCatalogueIsNamedOnce) {
  std::filesystem::create_directories(resources_ / "levels");
  std::ofstream(resources_ / "none.txt") << R"({"cps":[]})";
  struct Case {
    std::filesystem::path file;
    std::string line;
  };
  // /dev/zero never reaches an end, so it has to be refused by its kind before any attempt to read
  // it whole. Comparing the full list of errors checks both the wording and that nothing else was
  // logged.
  for (const Case& c : {Case{resources_ / "levels", ": cannot be read: it is a folder, not a file"},
                        Case{"/dev/zero", ": cannot be read: it is a device, not a file"},
                        Case{resources_ / "none.txt", ": holds no levels"}}) {
    log_->Clear();
    ModelManager::SetCatalogueOverride(c.file);
    auto& mm = ModelManager::inst();
    mm.Init();
    EXPECT_TRUE(mm.cps.empty());
    EXPECT_EQ(log_->Errors(), std::vector<std::string>{"level catalogue " + c.file.string() + c.line});
  }
}

// Read beside the start-up, the catalogue answers every question as a catalogue read at once does,
// whenever the question comes: asked at once (waiting for the read) or after it ended.
TEST_F(ModelManagerTest, ACatalogueReadInTheBackgroundAnswersAsOneReadAtOnce) {
  // Long enough that the first questions come while it is read; the third level has no board.
  std::string text = R"({"cps":[)";
  const std::string level = R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"wh":4})";
  // Index 2 gets an empty list and side 0, which produces the single error line that every later
  // read must repeat.
  for (int i = 0; i < 60000; ++i) text += (i ? "," : "") + (i == 2 ? std::string(R"({"list":[],"wh":0})") : level);
  text += "]}";
  WriteCatalogue(text);
  Store("1|1|1|1|1|");  // a returning player: the next level depends on the catalogue's length
  ModelManager& sync = ModelManager::inst();
  sync.Init();
  // Copies, because the rounds below run Init on the same kind of shared instance and refill cps;
  // a reference would compare the catalogue with itself.
  const std::vector<CarDataList> levels = sync.cps;
  const std::vector<std::string> lines = log_->Errors();
  const int next = sync.GetNewCp();
  ASSERT_EQ(levels.size(), 60000u);
  ASSERT_EQ(lines.size(), 1u);
  // Five entries, all passed, so the next level is index 5, which counts only because the
  // catalogue is known to be longer than that.
  EXPECT_EQ(next, 5);

  ModelManager::SetReadInBackground(true);
  struct Ask {
    const char* name;
    std::function<void(ModelManager&)> ask;
  };
  // cps is a plain member and cannot wait for the read, so the first four questions go through
  // methods that do. The last polls TakeCatalogueIfRead, which moves the levels in once they are
  // ready, sleeping 1 ms between up to 5000 tries.
  const Ask asks[] = {
      {"next level", [&](ModelManager& mm) { EXPECT_EQ(mm.GetNewCp(), next); }},
      {"a level", [&](ModelManager& mm) { EXPECT_EQ(*mm.GetCp(59999), levels[59999]); }},
      {"the count", [&](ModelManager& mm) { EXPECT_EQ(mm.Levels().size(), levels.size()); }},
      {"all passed", [&](ModelManager& mm) { EXPECT_FALSE(mm.IsPassAllCp(59999)); }},
      {"between frames", [&](ModelManager& mm) {
         for (int i = 0; i < 5000 && mm.cps.empty(); ++i) {
           mm.TakeCatalogueIfRead();
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         EXPECT_EQ(mm.cps, levels);
       }},
  };
  for (const Ask& a : asks) {
    SCOPED_TRACE(a.name);
    log_->Clear();
    ModelManager& mm = ModelManager::inst();
    mm.Init();
    // The stored record already passes level 0.
    EXPECT_FALSE(mm.FirstLevelIsNew());
    a.ask(mm);
    // Whichever question was asked, it must have left the whole catalogue in cps and logged the
    // read's error line exactly once.
    EXPECT_EQ(mm.cps, levels);
    EXPECT_EQ(log_->Errors(), lines);
  }
}

namespace {

TEST_F(ModelManagerTest, ScoresKeepTheBetterOfOldAndNewAndAreStoredAtOnce) {
  auto& mm = Loaded(kThreeLevels);
  EXPECT_EQ(mm.GetBest(1), 0);
  EXPECT_TRUE(mm.RecordWin(1, 9, 1, true).newBest) << "the first win is the level's best";
  // Level 0 is padded with 0, which means no score. Best is the fewest moves, so 12 after 9
  // changes nothing and 4 replaces it; the last argument, false for the 2-move win, keeps that one
  // out of the best.
  EXPECT_EQ(engine().store().GetString("Zemlo_best", ""), "0|9|");
  EXPECT_EQ(engine().store().GetString("Zemlo_stars", ""), "0|1|");
  EXPECT_EQ(StoredRecord(), "1|1|") << "the win passes the level, and the one before it without an entry";
  EXPECT_FALSE(mm.RecordWin(1, 12, 2, true).newBest) << "more moves are no record";
  EXPECT_EQ(mm.GetBest(1), 9);
  EXPECT_EQ(mm.GetStars(1), 2) << "stars are the most any win earned";
  EXPECT_TRUE(mm.RecordWin(1, 4, 3, true).newBest);
  EXPECT_FALSE(mm.RecordWin(1, 2, 1, false).newBest) << "a walked-through win sets no record";
  EXPECT_EQ(mm.GetBest(1), 4);
  EXPECT_EQ(mm.GetStars(1), 3);
  mm.RecordWin(0, 3, 2, true);
  EXPECT_EQ(mm.TotalStars(), 5);

  // A new run reads back what the last one stored.
  ModelManager::inst().Init();
  EXPECT_EQ(mm.GetBest(1), 4);
  EXPECT_EQ(mm.StarDatas(), (std::vector<int>{2, 3}));
  EXPECT_EQ(mm.TotalStars(), 5);
}

// The win's passed flag, stars and best in one store commit: a first win writes the three together,
// a second win at par only what it improved, and an existing pass entry (even a damaged 0) stays.
TEST_F(ModelManagerTest, AWinIsStoredWholeInOneCommit) {
  Store("1|x|");
  auto& mm = Loaded(kThreeLevels);
  // The record loads as 1, 0, so the win at index 2 appends one entry. Saving writes the damaged x
  // back as 0 rather than as a pass.
  const ModelManager::WinRecord first = mm.RecordWin(2, 6, 2, true);
  EXPECT_TRUE(first.firstPass);
  EXPECT_TRUE(first.newBest);
  EXPECT_EQ(StoredRecord(), "1|0|1|");
  EXPECT_EQ(engine().store().GetString("Zemlo_best", ""), "0|0|6|");
  EXPECT_EQ(engine().store().GetString("Zemlo_stars", ""), "0|0|2|");
  EXPECT_EQ(mm.GetNewCp(), 1) << "the damaged entry stays not passed";
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "新记录:lvl3"));
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "发送排行榜:3"));

  log_->Clear();
  const ModelManager::WinRecord again = mm.RecordWin(2, 4, 3, true);
  EXPECT_FALSE(again.firstPass);
  EXPECT_TRUE(again.newBest);
  EXPECT_EQ(engine().store().GetString("Zemlo_stars", ""), "0|0|3|");
  EXPECT_FALSE(log_->Has(eng::LogType::Info, "新记录")) << "a level passed again is no new record";

  // The limit itself is already out of range. The refused win reports no first pass and leaves the
  // stored record as it was.
  const ModelManager::WinRecord wild = mm.RecordWin(ModelManager::kMaxRecordedLevels, 3, 3, true);
  EXPECT_FALSE(wild.firstPass);
  EXPECT_EQ(StoredRecord(), "1|0|1|");
  EXPECT_TRUE(log_->HasError("out of range"));
}

TEST_F(ModelManagerTest, DamagedScoresReadAsNoScore) {
  engine().store().SetString("Zemlo_best", "5|-3|x|");
  engine().store().SetString("Zemlo_stars", "3|9|-1|2|");
  auto& mm = Loaded(kThreeLevels);
  EXPECT_EQ(mm.GetBest(0), 5);
  EXPECT_EQ(mm.GetBest(1), 0);
  EXPECT_EQ(mm.GetBest(2), 0);
  // 9 and -1 are not possible star counts and read as 0. The fourth entry is kept although the
  // catalogue has three levels, and it counts in the total: 3 + 0 + 0 + 2 = 5.
  EXPECT_EQ(mm.StarDatas(), (std::vector<int>{3, 0, 0, 2}));
  EXPECT_EQ(mm.TotalStars(), 5);
  // The stored -3 reads as no score, so any counted win is a new best; kept as a number, it could
  // not be beaten.
  EXPECT_TRUE(mm.RecordWin(1, 7, 2, true).newBest);
}

}  // namespace

namespace {

// A level's first 3-star win pays its coins, stored with the win (no separate save of the wallet);
// wins below 3 stars and any later 3-star win of the same level pay nothing.
TEST_F(ModelManagerTest, AFirstThreeStarWinPaysItsCoinsOnceWithTheWin) {
  auto& mm = Loaded(kThreeLevels);
  // The fixture does not initialise the wallet, and the wins below pay into it.
  MoneyManager::inst().Init();
  const struct {
    int level, moves, stars;
    bool firstThreeStars;
    int coins;  // in the wallet afterwards, as stored
  } wins[] = {
      {1, 5, 2, false, 0},                                // two stars: nothing yet
      {1, 1, 3, true, StarCoins::kThreeStarCoins},        // the level's first 3 stars
      {1, 1, 3, false, StarCoins::kThreeStarCoins},       // again at par: nothing more
      {1, 3, 1, false, StarCoins::kThreeStarCoins},       // a worse win keeps the level's 3 stars
      {0, 1, 3, true, 2 * StarCoins::kThreeStarCoins},    // another level's first 3 stars
  };
  for (const auto& w : wins) {
    SCOPED_TRACE("level " + std::to_string(w.level) + " in " + std::to_string(w.moves));
    const ModelManager::WinRecord r = mm.RecordWin(w.level, w.moves, w.stars, true);
    EXPECT_EQ(r.firstThreeStars, w.firstThreeStars);
    // coins in the result is what this one win paid, whereas the table's coins is the balance
    // after it.
    EXPECT_EQ(r.coins, w.firstThreeStars ? StarCoins::kThreeStarCoins : 0);
    EXPECT_EQ(MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1), w.coins);
    // The test makes no save of its own, so the amount found here was stored by RecordWin. Until
    // the first payment the entry is absent and reads as the empty default.
    EXPECT_EQ(engine().store().GetString("Zemlo_Moneys", ""), w.coins ? "0," + std::to_string(w.coins) + "|" : "");
  }
  // The second row set the best to 1 move, and the 4-move win does not beat it.
  EXPECT_EQ(mm.RecordWin(1, 4, 2, true).previousBest, 1) << "the best the win was measured against";
}

}  // namespace
