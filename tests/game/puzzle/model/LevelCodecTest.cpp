#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/puzzle/model/LevelCodec.h"
#include "tests/support/EngineFixture.h"

namespace {

const char* const kExample =
    R"({"cps":[{"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1}],"steps":[{"index":0,"targetX":5,"targetY":2}],"wh":6}]})";

TEST(LevelCodecTest, WritesTheCatalogueFormatExactlyAndReadsItBack) {
  ModelList models;
  CarDataList level;
  level.wh = 6;
  level.list.push_back(CarData{2, {1.0f, 2.0f}, 1, 1});
  level.steps.push_back(SolveData{0, 5, 2});
  models.cps.push_back(level);
  // The comparison is on the whole text, so member order, the absence of blanks and the way
  // numbers are written all count: positions keep their "1.0", while sizes, ids and step targets
  // are plain integers.
  EXPECT_EQ(LevelCodec::Write(models), kExample);

  // A richer catalogue survives both layouts unchanged.
  CarDataList second;
  second.wh = 4;
  // The cars must not collide, or reading back would report a problem. They cover (1, 1) to (2,
  // 1), (3, 1) to (3, 3) and (0, 0) to (1, 0), the last one facing Left and so anchored at its
  // left end.
  second.list = {CarData{2, {2, 1}, 1, 1}, CarData{3, {3, 3}, 4, 3}, CarData{2, {0, 0}, 8, 0}};
  models.cps.push_back(second);
  // A board with no cars and no steps still loads: reading does not ask for a main car or a
  // solution.
  models.cps.push_back(CarDataList{{}, {}, 5});
  for (auto layout : {LevelCodec::Layout::Compact, LevelCodec::Layout::LevelPerLine}) {
    const CatalogueRead read = LevelCodec::Read(LevelCodec::Write(models, layout));
    EXPECT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.models, models);
    EXPECT_EQ(read.problems.size(), 0u);
  }
}

TEST(LevelCodecTest, IgnoresUnknownMembersAndReadsAbsentOnesAsDefaults) {
  const CatalogueRead read = LevelCodec::Read(
      R"({"version":3,"cps":[{"list":[{"size":2,"pos":{"x":1,"y":1,"z":0},"id":1,"dir":1,"tint":"red"}],"wh":4}]})");
  EXPECT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.models.cps.size(), 1u);
  EXPECT_TRUE(read.models.cps[0].steps.empty());  // no "steps": no stored solution, still loads
  EXPECT_EQ(read.models.cps[0].list[0], (CarData{2, {1.0f, 1.0f}, 1, 1}));
  EXPECT_TRUE(read.rejected.empty());
}

TEST(LevelCodecTest, AFileThatIsNotACatalogueGivesAnEmptyOne) {
  struct Case {
    const char* text;
    const char* error;  // empty: no error, just no levels
  };
  // A missing "cps" is a catalogue without levels and gives no error, but a "cps" of the wrong
  // kind does.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"cps\":[", "not valid JSON"},
      {"[1,2]", "root is not a JSON object"},
      {"{\"cps\":{}}", "catalogue.cps is not an array"},
      {"{\"levels\":[]}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CatalogueRead read = LevelCodec::Read(c.text);
    EXPECT_TRUE(read.models.cps.empty());
    if (*c.error) {
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    } else {
      EXPECT_EQ(read.error, "");
    }
  }
  // An unreadable file is reported through the same error field as bad text.
  const CatalogueRead missing = LevelCodec::ReadFile("/nonexistent/Models/models.txt");
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

TEST(LevelCodecTest, ReadFileRefusesAFolderADeviceAndAFileOverTheCap) {
  const auto dir = std::filesystem::temp_directory_path() / ("levelcodec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.txt");
  const auto huge = dir / "huge.txt";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, LevelCodec::kMaxFileBytes + 1);  // sparse: no disk, no reading
  struct Case {
    std::filesystem::path file;
    std::string error;
  };
  for (const Case& c :
       {Case{dir / "folder.txt", "cannot read " + (dir / "folder.txt").string() + ": it is a folder, not a file"},
        Case{"/dev/zero", "cannot read /dev/zero: it is a device, not a file"},
        Case{huge,
             "cannot read " + huge.string() + ": it is 268435457 bytes, more than the 256 MB such a file may hold"}}) {
    const CatalogueRead read = LevelCodec::ReadFile(c.file);
    EXPECT_EQ(read.error, c.error);
    EXPECT_TRUE(read.models.cps.empty());
  }
  std::filesystem::remove_all(dir);
}

// Whichever way a file is read (straight into records, a level at a time, or as one tree), a "cps"
// list is told from a root without one, so a list of no levels can be named.
TEST(LevelCodecTest, TellsAnEmptyListFromNoList) {
  struct Case {
    const char* text;
    bool listed;
  };
  for (const Case& c : {Case{R"({"cps":[]})", true}, Case{R"({"levels":[]})", false},
                        Case{R"({"cps":[{"list":5,"wh":4}]})", true}, Case{R"({"cps":{}})", false}}) {
    EXPECT_EQ(LevelCodec::Read(c.text).listed, c.listed) << c.text;
    EXPECT_EQ(LevelCodec::ReadAsTree(c.text).listed, c.listed) << c.text;
  }
}

TEST(LevelCodecTest, RejectsEachBadLevelInItsPlaceWithOneLine) {
  const std::string good = R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[],"wh":4})";
  struct Case {
    const char* name;
    std::string level;
    const char* message;
  };
  // The first rows are well-formed JSON that breaks a board rule; a side that is left out reads as
  // 0 and fails like a written 0. In the overlap row car 0 covers (0, 1) and (1, 1), and car 1,
  // anchored at its bottom end (1, 2), covers (1, 1) too. The last two rows have JSON of the wrong
  // kind, and their messages name the place in the file.
  const Case cases[] = {
      {"side 0", R"({"list":[],"wh":0})", "board side 0 is not one the game shows"},
      {"negative side", R"({"list":[],"wh":-6})", "board side -6"},
      {"no side", R"({"list":[]})", "board side 0"},
      {"car off the board", R"({"list":[{"size":3,"pos":{"x":2.0,"y":1.0},"id":1,"dir":0}],"wh":4})",
       "covers (4, 1), outside the board"},
      {"cars overlapping",
       R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1},{"size":2,"pos":{"x":1.0,"y":2.0},"id":2,"dir":3}],"wh":4})",
       "car 1 (size 2, id 2) overlaps car 0 at (1, 1)"},
      {"anchor between cells", R"({"list":[{"size":2,"pos":{"x":1.5,"y":1.0},"id":1,"dir":1}],"wh":4})",
       "anchored between cells"},
      {"side of the wrong kind", R"({"list":[],"wh":"six"})", "cps[1].wh is not a number"},
      {"car of the wrong kind", R"({"list":[7],"wh":4})", "cps[1].list[0] is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CatalogueRead read = LevelCodec::Read("{\"cps\":[" + good + "," + c.level + "," + good + "]}");
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.models.cps.size(), 3u);  // later levels keep their indices
    EXPECT_EQ(read.rejected, std::vector<int>{1});
    ASSERT_EQ(read.problems.size(), 1u);
    // The line must begin with this prefix: index 1 counts from zero, level 2 from one.
    EXPECT_EQ(read.problems[0].rfind("index 1 (level 2) rejected: ", 0), 0u) << read.problems[0];
    EXPECT_NE(read.problems[0].find(c.message), std::string::npos) << read.problems[0];
    EXPECT_TRUE(read.IsRejected(1));
    EXPECT_FALSE(read.IsRejected(0));
    EXPECT_EQ(read.ProblemOf(1), read.problems[0]);
    // A level is malformed only when its JSON has the wrong shape. The expected value comes from
    // the message itself, since just those messages start with the path "cps[1]"; a new row has to
    // keep to that.
    EXPECT_EQ(read.IsMalformed(1), std::string(c.message).find("cps[1]") == 0);
  }
  // Several faults of one level still make one line.
  const CatalogueRead read = LevelCodec::Read(
      R"({"cps":[{"list":[{"size":2,"pos":{"x":3.0,"y":1.0},"id":1,"dir":0},{"size":5,"pos":{"x":0.0,"y":0.0},"id":1,"dir":1},{"size":2,"pos":{"x":3.0,"y":1.0},"id":2,"dir":2}],"wh":4}]})");
  // On this board of side 4, car 0 reaches from (3, 1) to (4, 1) and car 1 has size 5; both faults
  // must be in the one line.
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_NE(read.problems[0].find("outside the board"), std::string::npos) << read.problems[0];
  EXPECT_NE(read.problems[0].find("has size 5"), std::string::npos) << read.problems[0];
}

// The records keep their whole numbers in small types: a number one of them cannot hold refuses the
// level as a number past int does, in both readers, and is never wrapped into one that fits (a step
// of car 256 would become a step of car 0, a car of look 65537 the main car).
TEST(LevelCodecTest, ANumberTheRecordCannotHoldIsRefusedNotWrapped) {
  const std::string good = R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[],"wh":4})";
  auto level = [](const std::string& car, const std::string& step) {
    return R"({"list":[)" + car + R"(],"steps":[)" + step + R"(],"wh":4})";
  };
  const std::string car = R"({"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1})";
  const std::string step = R"({"index":0,"targetX":3,"targetY":1})";
  struct Case {
    std::string level;
    const char* message;
  };
  const Case cases[] = {
      {level(R"({"size":258,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1})", step), "cps[1].list[0].size is out of range"},
      {level(R"({"size":-254,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1})", step), "cps[1].list[0].size is out of range"},
      {level(R"({"size":2,"pos":{"x":1.0,"y":1.0},"id":65537,"dir":1})", step), "cps[1].list[0].id is out of range"},
      {level(R"({"size":2,"pos":{"x":1.0,"y":1.0},"id":70000.0,"dir":1})", step), "cps[1].list[0].id is out of range"},
      {level(R"({"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":257})", step), "cps[1].list[0].dir is out of range"},
      {level(car, R"({"index":256,"targetX":3,"targetY":1})"), "cps[1].steps[0].index is out of range"},
      {level(car, R"({"index":0,"targetX":300,"targetY":1})"), "cps[1].steps[0].targetX is out of range"},
      {level(car, R"({"index":0,"targetX":3,"targetY":-129})"), "cps[1].steps[0].targetY is out of range"},
      {level(car, R"({"index":0,"targetX":3,"targetY":70000})"), "cps[1].steps[0].targetY is out of range"},
      // Positions are kept as they are read; one far off the board is refused by the board's check.
      {level(R"({"size":2,"pos":{"x":300.0,"y":1.0},"id":1,"dir":1})", step), "covers (299, 1), outside the board"},
      {level(R"({"size":2,"pos":{"x":1.0,"y":70000},"id":1,"dir":1})", step), "covers (0, 70000), outside the board"},
      // The largest numbers the records hold are read as they are, and judged by the checks.
      {level(R"({"size":127,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1})", step), "has size 127"},
      {level(R"({"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":-128})", step), "has direction -128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const std::string text = "{\"cps\":[" + good + "," + c.level + "," + good + "]}";
    const CatalogueRead read = LevelCodec::Read(text);
    const CatalogueRead tree = LevelCodec::ReadAsTree(text);
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.models.cps.size(), 3u);
    EXPECT_EQ(read.rejected, std::vector<int>{1});
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].rfind("index 1 (level 2) rejected: ", 0), 0u) << read.problems[0];
    EXPECT_NE(read.problems[0].find(c.message), std::string::npos) << read.problems[0];
    const bool outOfRange = std::string(c.message).find("out of range") != std::string::npos;
    EXPECT_EQ(read.IsMalformed(1), outOfRange);
    // Nothing wrapped was kept: the level holds only what was read before the number.
    for (const CarData& kept : read.models.cps[1].list) {
      EXPECT_TRUE(kept.size == 0 || kept.size == 2 || kept.size == 127) << int{kept.size};
      EXPECT_TRUE(kept.id == 0 || kept.id == 1) << kept.id;
      EXPECT_TRUE(kept.dir == 0 || kept.dir == 1 || kept.dir == -128) << int{kept.dir};
    }
    for (const SolveData& kept : read.models.cps[1].steps) {
      EXPECT_EQ(kept.index, 0);
      EXPECT_TRUE(kept.targetX == 0 || kept.targetX == 3) << int{kept.targetX};
      EXPECT_TRUE(kept.targetY == 0 || kept.targetY == 1) << int{kept.targetY};
    }
    EXPECT_EQ(read.models.cps, tree.models.cps);
    EXPECT_EQ(read.problems, tree.problems);
    EXPECT_EQ(read.malformed, tree.malformed);
  }
}

TEST(LevelCodecTest, OnlyTheElementsOfCpsAreLevelsWhereverTheyStand) {
  const std::string good = R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],"steps":[],"wh":4})";
  // Level-shaped objects under other members, before and after "cps", are no levels.
  const CatalogueRead read =
      LevelCodec::Read(R"({"meta":[{"wh":5,"list":[]}],"cps":[)" + good + "," + good + R"(],"tail":[{"wh":6}]})");
  EXPECT_EQ(read.error, "");
  ASSERT_EQ(read.models.cps.size(), 2u);
  EXPECT_EQ(read.models.cps[1].wh, 4);
  EXPECT_TRUE(read.rejected.empty());
  // An element that is not an object keeps its place and is rejected, between levels read whole.
  const CatalogueRead mixed = LevelCodec::Read("{\"cps\":[" + good + ",7," + good + "]}");
  ASSERT_EQ(mixed.models.cps.size(), 3u);
  EXPECT_EQ(mixed.rejected, std::vector<int>{1});
  // The level after the stray 7 is still read whole, so skipping an element must not lose the
  // reader's place.
  EXPECT_EQ(mixed.models.cps[2].wh, 4);
  ASSERT_EQ(mixed.problems.size(), 1u);
  EXPECT_NE(mixed.problems[0].find("cps[1] is not an object"), std::string::npos) << mixed.problems[0];
}

// Read takes faster paths than a tree of the whole file; whatever the text, its answer is the tree
// reader's, record for record and problem for problem.
TEST(LevelCodecTest, ReadAnswersAsTheTreeReaderDoes) {
  const std::string car = R"({"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1})";
  const std::string level = R"({"list":[)" + car + R"(],"steps":[{"index":0,"targetX":2,"targetY":1}],"wh":4})";
  const std::string cases[] = {
      kExample,
      R"({"cps":[]})",
      "{\"cps\":[" + level + "," + level + "]}",
      // Unknown members at every depth, known names in the wrong places.
      R"({"version":3,"list":[1],"cps":[{"name":"x","list":[{"size":2,"tint":{"r":[1,2]},"pos":{"x":1,"y":1,"z":0},"id":1,"dir":1,"wh":9}],"steps":[{"index":0,"targetX":3,"targetY":1,"note":[{"a":null}]}],"wh":4,"x":5}],"tail":{"cps":[]}})",
      // Absent members written as null, whole numbers written as floats.
      R"({"cps":[{"list":[{"size":2.0,"pos":null,"id":1,"dir":1}],"steps":null,"wh":4.0},{"list":null,"wh":null}]})",
      // A member named twice: the last one counts.
      "{\"cps\":[{\"list\":[" + car + "],\"list\":[" + car + "," + car + "],\"wh\":5}]}",
      "{\"cps\":[" + level + "],\"cps\":[]}",
      "{\"cps\":[" + level + "],\"cps\":null}",
      // A later member replaces the whole of an earlier one, null included.
      R"({"cps":[{"list":[{"size":2,"pos":{"x":1,"y":1},"pos":{"y":2},"id":1,"dir":1}],"wh":4}]})",
      R"({"cps":[{"list":[{"size":2,"pos":{"x":1,"y":1},"pos":null,"id":1,"dir":1,"dir":null}],"wh":4}]})",
      "{\"cps\":[{\"list\":[" + car + "],\"list\":null,\"steps\":[{\"index\":1}],\"steps\":[],\"wh\":4,\"wh\":null}]}",
      // Numbers in every form JSON allows, white space wherever it may stand.
      R"({"cps":[{"list":[{"size":2e0,"pos":{"x":-0.0,"y":100E-2},"id":1.000000000000000000001,"dir":1}],"wh":0.4e1}]})",
      R"({"cps":[{"list":[{"size":2,"pos":{"x":0.30000000000000004,"y":1},"id":1,"dir":1}],"wh":4}]})",
      " \t\r\n{ \"cps\" :\n[ { \"list\" : [ ] , \"wh\" : 4 } ] }\n ",
      // Unknown members of every kind: long integers, escapes, text that is not ASCII.
      R"({"big":123456789012345678901234567890,"cps":[{"note":"a\"b\u00e9","name":"café","wh":4,"t":[true,false,null,-1.5e-3]}]})",
      R"({"cps":[{"list":[{"size":123456789012345678901,"pos":{"x":1,"y":1},"id":1,"dir":1}],"wh":4}]})",
      // Numbers past the largest double, known and unknown members alike.
      R"({"cps":[{"list":[],"steps":[{"index":0,"other":1e400}],"wh":4}]})",
      R"({"cps":[{"list":[],"wh":4e999}]})",
      "{\"cps\":[{\"list\":[],\"n\":" + std::string(400, '7') + ",\"wh\":4}]}",
      // Not JSON, or not only JSON.
      "{\"cps\":[" + level + "]} x",
      "{\"cps\":[" + level + ",]}",
      R"({"cps":[{"wh":04}]})",
      R"({"cps":[{"wh":4.}]})",
      R"({"cps":[{"wh":-}]})",
      "{\"cps\":[{\"wh\":4,\"n\":\"a\tb\"}]}",
      "\xEF\xBB\xBF{\"cps\":[" + level + "]}",
      R"({"cps":[{"wh":nul}]})",
      // Members of the wrong kind, elements that are not objects.
      R"({"cps":[{"list":[{"size":2,"pos":{"x":1,"y":1},"id":1,"dir":1.5}],"wh":4}]})",
      R"({"cps":[{"list":[{"size":99999999999,"pos":{"x":1,"y":1},"id":1,"dir":1}],"wh":4}]})",
      R"({"cps":[{"list":[{"size":2,"pos":{"x":"one","y":1},"id":1,"dir":1}],"wh":4}]})",
      R"({"cps":[{"list":[{"size":2,"pos":[1,1],"id":1,"dir":1}],"wh":4}]})",
      R"({"cps":[{"list":[null],"wh":4}]})",
      R"({"cps":[{"list":{},"wh":4}]})",
      R"({"cps":[{"list":[],"wh":"four"}]})",
      "{\"cps\":[" + level + ",7,null,[]," + level + "]}",
      R"({"cps":{}})",
      R"({"cps":5})",
      R"({"cps":null})",
      R"({"levels":[]})",
      "[1,2]",
      "{\"cps\":[" + level,
      "",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const CatalogueRead fast = LevelCodec::Read(text);
    const CatalogueRead tree = LevelCodec::ReadAsTree(text);
    EXPECT_EQ(fast.models.cps, tree.models.cps);
    EXPECT_EQ(fast.rejected, tree.rejected);
    EXPECT_EQ(fast.problems, tree.problems);
    EXPECT_EQ(fast.malformed, tree.malformed);
    EXPECT_EQ(fast.error, tree.error);
  }
}

// A file read in pieces (the parser topped up between levels) answers as its whole text does, also
// where a level is longer than a piece, where the fault lies pieces away from the start, and where
// the file is no catalogue at all.
TEST(LevelCodecTest, AFileReadInPiecesAnswersAsItsText) {
  std::ifstream in(test::SourceResources() / "Models" / "models.txt", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(shipped.size(), 1u << 20);  // more than one piece
  const std::string body = shipped.substr(0, shipped.rfind("]}"));
  const std::string level = R"({"list":[],"wh":4})";
  const std::string cases[] = {
      shipped,
      body + "]}\n\n   ",
      body + "," + R"({"list":[],"note":")" + std::string(3u << 20, 'a') + R"(","wh":4})" + "," + level + "]}",
      body + "," + R"({"list":[],"wh":"four"})" + "]}",
      body + "]} x",
      body,
      "{\"cps\":[" + level + "]}",
      "[1,2]",
      "",
  };
  const auto dir = test::MakeTempDir("levelcodec-pieces");
  int n = 0;
  for (const std::string& text : cases) {
    SCOPED_TRACE(n);
    const auto file = dir / ("case" + std::to_string(n++) + ".txt");
    std::ofstream(file, std::ios::binary) << text;
    std::string unreadable;
    const CatalogueRead pieces = LevelCodec::ReadFileInPieces(file, LevelCodec::kMaxFileBytes, unreadable);
    const CatalogueRead whole = LevelCodec::Read(text);
    EXPECT_EQ(unreadable, "");
    EXPECT_EQ(pieces.models.cps, whole.models.cps);
    EXPECT_EQ(pieces.rejected, whole.rejected);
    EXPECT_EQ(pieces.problems, whole.problems);
    EXPECT_EQ(pieces.malformed, whole.malformed);
    EXPECT_EQ(pieces.error, whole.error);
    EXPECT_EQ(pieces.listed, whole.listed);
  }
  std::string unreadable;
  EXPECT_TRUE(LevelCodec::ReadFileInPieces(dir, LevelCodec::kMaxFileBytes, unreadable).models.cps.empty());
  EXPECT_EQ(unreadable, "is a folder, not a file");
  EXPECT_TRUE(LevelCodec::ReadFileInPieces(dir / "case0.txt", 1000, unreadable).models.cps.empty());
  EXPECT_NE(unreadable.find("more than the 1000 bytes"), std::string::npos) << unreadable;
  // Called off, it reads nothing.
  const std::atomic<bool> stop{true};
  const CatalogueRead stopped = LevelCodec::ReadFileInPieces(dir / "case0.txt", LevelCodec::kMaxFileBytes, unreadable, &stop);
  EXPECT_TRUE(stopped.models.cps.empty());
  EXPECT_FALSE(stopped.error.empty());
}

TEST(LevelCodecTest, WriteFileCreatesFoldersAndReplacesTheFileWhole) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zemlo-codec-test";
  // The folder must be gone at the start, so that the first write has to create "Models" itself.
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "Models" / "models.txt";
  ModelList models;
  models.cps.push_back(CarDataList{{CarData{2, {1, 1}, 1, 1}}, {SolveData{0, 3, 1}}, 4});
  std::string error;
  ASSERT_TRUE(LevelCodec::WriteFile(file, models, LevelCodec::Layout::Compact, &error)) << error;
  // The second catalogue differs from the first, so reading back two levels shows that the old
  // content was replaced, neither kept nor added to.
  models.cps.push_back(models.cps.front());
  ASSERT_TRUE(LevelCodec::WriteFile(file, models, LevelCodec::Layout::Compact, &error)) << error;
  const CatalogueRead read = LevelCodec::ReadFile(file);
  EXPECT_EQ(read.models, models);
  // No temporary file may stay beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir / "Models" / "models.txt.tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
