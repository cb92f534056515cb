// Kill -9 on the player's data: the real game runs headless on one data folder, wins levels,
// spends a coin on a hint and adds coins through the developer command, and is killed at a random
// moment, mid-write included. After each kill a fresh launch must find the store healthy and
// everything acknowledged before the kill still there: a level whose win dialog was answered (the
// dump written after the answer), a coin count a dump showed, a "saved" the developer command
// printed.
//
// ZEMLO_CRASH_ROUNDS sets the number of kills (a short run by default; scripts/crashloop.sh runs
// many) and ZEMLO_CRASH_SEED the random seed (printed, so a failing run can be repeated).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/services/StarCoins.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kBinary = test::GameBinary();

// 24 copies of one small level (won by one drag of the red car), so that every level a round may
// reach is on the first screen of the level select.
constexpr int kLevels = 24;
constexpr int kWinsPerRound = 3;
// A small window keeps each frame cheap (drawing dominates a headless frame); taps are given in
// the pixels of the 720 x 1280 design and scaled to it.
constexpr double kScale = 0.25;
std::string At(double x, double y) { return std::to_string(x * kScale) + " " + std::to_string(y * kScale); }

std::optional<nlohmann::json> ReadGame(const fs::path& file) {
  const nlohmann::json j = test::ReadDump(file);
  if (j.is_discarded() || !j.contains("game")) return std::nullopt;
  return j["game"];
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its stdout and stderr
};

Child Spawn(const std::vector<std::string>& args) {
  // Everything is built before fork: between fork and exec only plain system calls.
  std::vector<std::string> all = {kBinary.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return {};
  Child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
  }
  ::close(fds[1]);
  c.out = fds[0];
  ::fcntl(c.out, F_SETFL, O_NONBLOCK);
  return c;
}

// Reads what the child printed so far.
void Drain(const Child& c, std::string& into) {
  char buf[4096];
  ssize_t n;
  while ((n = ::read(c.out, buf, sizeof buf)) > 0) into.append(buf, static_cast<std::size_t>(n));
}

// Lets the child run for `budget` at most, then kills it with SIGKILL. True when it was killed
// (false when it ended on its own first).
bool KillAfter(const Child& c, std::chrono::microseconds budget, std::string& output) {
  const auto until = Clock::now() + budget;
  int status = 0;
  while (Clock::now() < until) {
    Drain(c, output);
    if (::waitpid(c.pid, &status, WNOHANG) == c.pid) {
      Drain(c, output);
      ::close(c.out);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ::kill(c.pid, SIGKILL);
  ::waitpid(c.pid, &status, 0);
  Drain(c, output);
  ::close(c.out);
  return true;
}

class CrashLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kBinary)) << "the game binary " << kBinary << " is missing: build every target";
    dir_ = test::MakeTempDir("crash-loop");
    data_ = dir_ / "data";
    const std::string level =
        R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1},{"size":2,"pos":{"x":1.0,"y":3.0},"id":2,"dir":1}],)"
        R"("steps":[{"index":0,"targetX":3,"targetY":1}],"wh":4})";
    std::string cps;
    for (int i = 0; i < kLevels; ++i) cps += (i ? "," : "") + level;
    std::ofstream(dir_ / "levels.json") << R"({"cps":[)" << cps << "]}";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::vector<std::string> GameArgs() const {
    return {"--headless",   "--lang",      "en",
            "--size",       "180x320",     "--data-dir",
            data_.string(), "--catalogue", (dir_ / "levels.json").string()};
  }

  // A clean launch: the state the store holds now.
  nlohmann::json Relaunch(int round) {
    const fs::path dump = dir_ / "check.json";
    fs::remove(dump);
    std::vector<std::string> args = GameArgs();
    for (const char* a : {"--frames", "20", "--dump-state"}) args.push_back(a);
    args.push_back(dump.string());
    std::string output;
    const Child c = Spawn(args);
    EXPECT_FALSE(KillAfter(c, std::chrono::seconds(120), output)) << "round " << round << ": the launch hung";
    const auto game = ReadGame(dump);
    if (!game) {
      ADD_FAILURE() << "round " << round << ": no state after the relaunch; " << output;
      return nlohmann::json::object();
    }
    EXPECT_EQ(output.find("not a usable store"), std::string::npos) << "round " << round << ": " << output;
    EXPECT_TRUE(game->value("saving", false)) << "round " << round << ": " << output;
    return *game;
  }

  // The script of one playing round: from the menu to the new level, a hint, then wins in a row,
  // with a dump after each step a player would have seen.
  fs::path WriteRound(int passed, int coins) {
    std::ofstream out(dir_ / "round.txt");
    const int col = passed % 4, row = passed / 4;
    out << "wait 1.5\ntap " << At(360, 965) << "\nwait 1\n"
        << "tap " << At(105 + 170 * col, 245 + 174 * row) << "\nwait 1.5\n"
        << (coins > 0 ? "tap " + At(490, 980) + "\nwait 0.5\n"
                      : "")  // the hint button costs a coin (without one it plays a video)
        << "dump " << (dir_ / "ack-0.json").string() << "\n";
    for (int i = 1; i <= kWinsPerRound; ++i)
      out << "drag-car 0 3 1\nwait 2.6\ntap " << At(232, 770) << "\nwait 0.6\n"  // win, then "yes" on the dialog
          << "dump " << (dir_ / ("ack-" + std::to_string(i) + ".json")).string() << "\n";
    out << "quit\n";
    return dir_ / "round.txt";
  }

  fs::path dir_, data_;
};

TEST_F(CrashLoopTest, KilledGameKeepsEverythingAcknowledged) {
  const char* roundsText = std::getenv("ZEMLO_CRASH_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 6;
  const char* seedText = std::getenv("ZEMLO_CRASH_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  std::printf("crash loop: %d rounds, seed %u\n", rounds, seed);
  std::mt19937 rng(seed);

  nlohmann::json state = Relaunch(-1);
  // How long an unkilled playing round takes here, so kills land all over it.
  double playSeconds = 0, devSeconds = 0;
  int killed = 0, midPlay = 0, folders = 1;
  for (int round = 0; round < rounds && !HasFailure(); ++round) {
    const int passed = state.value("passedLevels", 0);
    const int coins = state.value("coins", -1);
    if (passed + kWinsPerRound >= kLevels) {
      // The level select's first screen is used up: go on with a new data folder.
      fs::remove_all(data_);
      ++folders;
      state = Relaunch(round);
      continue;
    }
    const bool dev = round % 4 == 3;
    std::string output;
    for (int i = 0; i <= kWinsPerRound; ++i) fs::remove(dir_ / ("ack-" + std::to_string(i) + ".json"));
    const auto started = Clock::now();
    bool wasKilled;
    if (dev) {
      const Child c = Spawn({"--dev", "add-100-money", "--data-dir", data_.string()});
      const double span = devSeconds > 0 ? devSeconds * 1.2 : 60;
      wasKilled = KillAfter(c, std::chrono::microseconds(std::uniform_int_distribution<long>(0, long(span * 1e6))(rng)),
                            output);
      if (!wasKilled) devSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    } else {
      std::vector<std::string> args = GameArgs();
      args.push_back("--script");
      args.push_back(WriteRound(passed, coins).string());
      const Child c = Spawn(args);
      const double span = playSeconds > 0 ? playSeconds * 1.1 : 300;
      wasKilled = KillAfter(c, std::chrono::microseconds(std::uniform_int_distribution<long>(0, long(span * 1e6))(rng)),
                            output);
      if (!wasKilled) playSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    }
    killed += wasKilled;

    const nlohmann::json after = Relaunch(round);
    const int passedAfter = after.value("passedLevels", -1);
    const int coinsAfter = after.value("coins", -1);
    SCOPED_TRACE("round " + std::to_string(round) + (wasKilled ? " (killed)" : " (ran to the end)") + ": " + output);
    if (dev) {
      const bool saved = output.find("(saved under") != std::string::npos;
      EXPECT_EQ(passedAfter, passed);
      if (saved) {
        EXPECT_EQ(coinsAfter, coins + 100);
      } else {
        EXPECT_TRUE(coinsAfter == coins || coinsAfter == coins + 100) << coins << " -> " << coinsAfter;
      }
    } else {
      // The last dump that was written whole says what the player had seen.
      std::optional<nlohmann::json> seen;
      for (int i = 0; i <= kWinsPerRound; ++i)
        if (auto g = ReadGame(dir_ / ("ack-" + std::to_string(i) + ".json"))) seen = g;
      if (seen) {
        midPlay += wasKilled;
        EXPECT_GE(passedAfter, seen->value("passedLevels", 0));
        EXPECT_LE(passedAfter, seen->value("passedLevels", 0) + 1);  // at most the answer in flight
        // The coins last shown, and those of the win in flight: a level's first 3 stars are paid with
        // the win, in its store commit.
        const int passedInFlight = passedAfter - seen->value("passedLevels", 0);
        EXPECT_GE(coinsAfter, seen->value("coins", -1)) << "the coins last shown";
        EXPECT_LE(coinsAfter, seen->value("coins", -1) + passedInFlight * StarCoins::kThreeStarCoins)
            << "no more than the win in flight earned";
      } else {
        EXPECT_EQ(passedAfter, passed);
        EXPECT_TRUE(coinsAfter == coins || coinsAfter == coins - 1) << coins << " -> " << coinsAfter;
      }
      if (!wasKilled) {
        ASSERT_TRUE(seen.has_value()) << "a round that ran to its end wrote its dumps";
        // An advert after a win may swallow the next drag, so not every round wins every level.
        EXPECT_GT(passedAfter, passed) << "an unkilled round wins at least its first level";
        EXPECT_EQ(passedAfter, seen->value("passedLevels", 0)) << "every win the round showed counts";
      }
    }
    EXPECT_GE(coinsAfter, 0);
    state = after;
  }
  int aside = 0;
  for (const auto& e : fs::directory_iterator(data_))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_EQ(aside, 0) << "no kill may leave a damaged store";
  std::printf("crash loop: %d rounds, %d killed (%d after something was shown), %d data folders\n", rounds, killed,
              midPlay, folders);
}

}  // namespace
