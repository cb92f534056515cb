// zemlo-levels: the level designer's tool. Solves, verifies, generates and edits level catalogues
// and rebuilds the shipped one from its recipe. Exit codes: 0 all well, 1 the answer is "no"
// (problems found, a band not filled, files differ), 2 bad usage or an unreadable input.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Recipe.h"
#include "engine/core/FileRead.h"
#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/DailyPool.h"
#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelEditor.h"
#include "game/puzzle/model/LevelEnumerator.h"
#include "game/puzzle/model/LevelGenerator.h"
#include "game/puzzle/model/LevelJobs.h"
#include "game/puzzle/model/LevelNameTable.h"
#include "game/puzzle/model/LevelShareCode.h"
#include "game/puzzle/model/LevelSolver.h"

namespace fs = std::filesystem;

namespace {

// main passes on whatever a command function returns as the exit status, so these numbers are part
// of what scripts see of the tool. A command that worked out its result but could not write it to
// disk ends in kUsage as well, not in kNo.
constexpr int kOk = 0;
constexpr int kNo = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: zemlo-levels COMMAND ...\n"
    "  solve FILE [--json]             fewest moves and one optimal solution of every level\n"
    "  solve --board ROWS [--json]     the same for one board written as text\n"
    "  verify FILE [--templates DIR]   every problem of every level; exit 0 only when there is none\n"
    "  generate --side S --min-moves A --max-moves B --count N --seed K [--out FILE]\n"
    "           [--cluster [--climbs C] [--jobs J] [--recipe-lines]]\n"
    "                                  new levels in that band of fewest moves, as a catalogue;\n"
    "                                  --cluster searches whole sets of cars backwards from their won\n"
    "                                  boards and takes the farthest board (up to C climbs, J at once);\n"
    "                                  --recipe-lines writes them as 'hardest' entries of a recipe\n"
    "  enumerate --side S --empty A[-B] --min-moves M [--jobs J] [--max-states N] [--recipe-lines]\n"
    "                                  every set of cars of side S with A to B empty cells, searched\n"
    "                                  whole; lists each set whose hardest board takes at least M moves\n"
    "                                  (sets of more than N boards, 3000000 unless told, are given up\n"
    "                                  and counted); --recipe-lines writes 'hardest' entries of a recipe\n"
    "  catalogue [--recipe FILE] [--resources DIR] [--check] [--jobs J]\n"
    "                                  rebuilds Models/models.txt and table/LvlNames.json from the recipe\n"
    "  edit [--resources DIR] OP...    OP is 'add SIDE', 'add-board ROWS' or 'delete INDEX'; then saves\n"
    "  code [ROWS...]                  the share code of a board; the rows as one or more words\n"
    "                                  (joined by '/'), or on standard input when none is given\n"
    "  decode [CODE]                   the board of a share code as text (the code on standard input\n"
    "                                  when none is given); a bad code: exit 2 and one line saying why\n"
    "  daily [--resources DIR] [--count N] [--seed K] [--jobs J] [--check]\n"
    "                                  rebuilds Models/daily.txt, the daily puzzle's pool: N boards (731\n"
    "                                  unless told) of sides 5 and 6 and 8 to 30 moves, none in the lines\n"
    "                                  of a catalogue level, in a mixed order; --check compares instead\n"
    "Board text: side x side cells row by row from the top, rows may be split by '/'; '.' or 'o' empty,\n"
    "'A' the main car (2 cells on the exit row), any other letter one car of 2 or 3 cells.\n";

// Returns kUsage so that a command can report and leave in one statement, `return Usage(...)`. An
// empty message prints the help text alone, which is what main wants when no command was given.
// Everything goes to standard error, so output redirected to a file never receives the help text
// by mistake.
int Usage(const std::string& message) {
  if (!message.empty()) std::cerr << "zemlo-levels: " << message << "\n";
  std::cerr << kUsageText;
  return kUsage;
}

// Options after the command: "--name value" pairs, bare flags and positional words.
struct Args {
  std::vector<std::string> words;
  // The name is kept with its leading dashes, as typed, so lookups must spell it "--seed" and not
  // "seed". The value stays text here; each command converts it and checks its range.
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> flags;

  // The first match wins: with "--seed 1 --seed 2" the answer is "1". An option that was not given
  // comes back as nullopt, which keeps it apart from one given with an empty value.
  std::optional<std::string> Get(const std::string& name) const {
    for (const auto& [k, v] : options) {
      if (k == name) return v;
    }
    return std::nullopt;
  }
  bool Has(const std::string& flag) const {
    for (const auto& f : flags) {
      if (f == flag) return true;
    }
    return false;
  }
};

// Sorts the arguments by the two lists of names the command accepts. Options and words may be
// mixed in any order. On false, `error` holds the message and `out` may already be partly filled,
// so callers stop there.
bool ParseArgs(int argc, char** argv, const std::vector<std::string>& withValue, const std::vector<std::string>& bare,
               Args& out, std::string* error) {
  // Index 0 is the program and index 1 the command, so the options start at 2.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Only a double dash marks an option. A single dash does not, so "-5" standing alone is kept
    // as a word.
    if (a.rfind("--", 0) != 0) {
      out.words.push_back(a);
      continue;
    }
    bool known = false;
    for (const auto& name : withValue) {
      if (a == name) {
        if (i + 1 >= argc) {
          *error = a + " needs a value";
          return false;
        }
        // The next argument is taken as the value without a look at its form, so it may itself
        // start with dashes. Advancing `i` here keeps the outer loop from reading the value again
        // as a word or an option; `a` is a copy and still holds the option's name.
        out.options.emplace_back(a, argv[++i]);
        known = true;
      }
    }
    for (const auto& name : bare) {
      if (a == name) {
        out.flags.push_back(a);
        known = true;
      }
    }
    if (!known) {
      *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

// Accepts a whole number from `lo` to `hi`, both included, and leaves `out` untouched on failure.
// Callers rely on that: they put the default in `out` first and parse only when the option is
// present.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used);
    // stoll stops at the first character it cannot use, so "12x" would pass as 12; comparing
    // `used` (2) with the length (3) rejects it.
    if (used != text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
  } catch (const std::exception&) {
    // stoll throws for text without a number, the empty string included, and for values beyond
    // long long. Both count as a plain "not a number in range".
    return false;
  }
}

// The reader's own explanation in `problem` is dropped, so callers word their message themselves.
// The --check modes use this too, where a file that cannot be read simply counts as different.
bool ReadText(const fs::path& path, std::string& out) {
  std::string problem;
  return eng::ReadLocalFile(path, LevelCodec::kMaxFileBytes, out, problem);
}

// Writes a temporary file beside the target and then renames it over the target, so a write that
// fails halfway leaves the old file as it was. The temporary has the target's full name plus
// ".tmp", in the same folder, because a rename across file systems can fail.
bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, opening the temporary
  // file fails and is reported below. A bare file name has no parent path and needs no folder.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  temp += ".tmp";
  {
    // The inner block closes the stream before the rename, since Windows can refuse to rename a
    // file that is still open. Binary mode keeps "\n" as one byte on every platform, so the file
    // matches the text in memory.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may reach the disk only now, so a full disk can show up here. The state is
    // tested after the flush, and that one test also covers a failed open and a failed write.
    out.flush();
    if (!out) {
      *error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    *error = "cannot replace " + path.string() + ": " + ec.message();
    // The message was built before this call, because remove reuses `ec` and would overwrite the
    // reason the rename failed.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

nlohmann::ordered_json StepsJson(const std::vector<SolveData>& steps) {
  // Starting from an explicit array makes a level without steps print as [] and not as null. The
  // ordered type keeps the keys in the order they are assigned, so the output is stable to
  // compare.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const SolveData& s : steps) {
    nlohmann::ordered_json j;
    // The braces turn the field into an int and refuse to compile if that could lose part of its
    // value.
    j["index"] = int{s.index};
    j["targetX"] = int{s.targetX};
    j["targetY"] = int{s.targetY};
    list.push_back(std::move(j));
  }
  return list;
}

// solve ---------------------------------------------------------------------------------------

int Solve(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, {"--board"}, {"--json"}, args, &error)) return Usage(error);
  ModelList models;
  std::vector<std::string> rejected;  // per level: why it was not searched
  // Both sources end up in `models`, so one loop serves a single board and a whole catalogue; a
  // board given as text becomes a list of one with index 0.
  if (const auto board = args.Get("--board")) {
    if (!args.words.empty()) return Usage("solve takes a FILE or --board, not both");
    std::optional<CarDataList> level = BoardText::Parse(*board, &error);
    if (!level) {
      std::cerr << "zemlo-levels: bad board: " << error << "\n";
      return kUsage;
    }
    models.cps.push_back(std::move(*level));
  } else {
    if (args.words.size() != 1) return Usage("solve needs one catalogue FILE");
    CatalogueRead read = LevelCodec::ReadFile(args.words.front());
    if (!read.error.empty()) {
      std::cerr << "zemlo-levels: " << read.error << "\n";
      return kUsage;
    }
    models = std::move(read.models);
  }

  const bool json = args.Has("--json");
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < models.cps.size(); ++i) {
    const CarDataList& level = models.cps[i];
    // The level is solved afresh from its cars, and steps stored in the catalogue serve only for
    // the comparison further down. A level that cannot be solved or searched is told in the output
    // and the loop goes on; it does not alter the exit code.
    const SolveResult r = LevelSolver::Solve(level);
    if (json) {
      nlohmann::ordered_json j;
      j["index"] = i;
      j["wh"] = level.wh;
      j["moves"] = r.moves;
      j["states"] = r.states;
      j["solution"] = StepsJson(r.steps);
      if (!r.error.empty()) j["error"] = r.error;
      levels.push_back(std::move(j));
      // In JSON mode nothing is printed inside the loop. The entries are collected and written as
      // one document at the end, so standard output can be parsed whole.
      continue;
    }
    std::cout << LevelCheck::Prefix(static_cast<int>(i)) << ", side " << level.wh << ": ";
    // An error is tested before solved(), because a level that was not searched is something else
    // than one searched in full without finding a way out.
    if (!r.error.empty()) {
      std::cout << "not searched: " << r.error << "\n";
      continue;
    }
    if (!r.solved()) {
      std::cout << "cannot be solved (" << r.states << " states)\n";
      continue;
    }
    std::cout << r.moves << (r.moves == 1 ? " move (" : " moves (") << r.states << " states)";
    // The stored solution is mentioned only when there is one and its length differs from the
    // fewest moves. With 9 steps stored and 7 needed the line reads "7 moves (... states), stored
    // 9".
    if (!level.steps.empty() && static_cast<int>(level.steps.size()) != r.moves) {
      std::cout << ", stored " << level.steps.size();
    }
    std::cout << "\n ";
    for (const SolveData& s : r.steps)
      std::cout << " " << int{s.index} << ">(" << int{s.targetX} << "," << int{s.targetY} << ")";
    std::cout << "\n";
  }
  if (json) {
    nlohmann::ordered_json root;
    root["levels"] = std::move(levels);
    std::cout << root.dump() << "\n";
  }
  return kOk;
}

// verify --------------------------------------------------------------------------------------

int Verify(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, {"--templates"}, {}, args, &error)) return Usage(error);
  if (args.words.size() != 1) return Usage("verify needs one catalogue FILE");
  const fs::path file = args.words.front();
  const CatalogueRead read = LevelCodec::ReadFile(file);
  if (!read.error.empty()) {
    std::cout << read.error << "\n";
    return kNo;
  }
  // Looks are checked against real templates when they can be found: the given folder, or the
  // car folder of the resources that hold the catalogue.
  LookSet looks;
  // Built from the default LookSet, before a template folder may replace it, so that the summary
  // names the looks that were really used.
  std::string looksFrom = "the shipped car art (" + std::to_string(looks.size2) + " looks of size 2, " +
                          std::to_string(looks.size3) + " of size 3)";
  fs::path templates;
  if (const auto dir = args.Get("--templates")) {
    templates = *dir;
  } else {
    // Two levels up from the file: for "res/Models/models.txt" this gives "res/car".
    const fs::path beside = file.parent_path().parent_path() / "car";
    std::error_code ec;
    // One known template stands for the whole folder. Without it `templates` stays empty and the
    // built-in looks are used; a folder given with --templates skips this test and is used as it
    // is.
    if (fs::is_regular_file(beside / "car_2_1.prefab.json", ec)) templates = beside;
  }
  if (!templates.empty()) {
    looks = LookSet::FromTemplateFolder(templates);
    looksFrom = "templates in " + templates.string();
  }

  int problems = 0;
  // Goes through the whole catalogue and does not stop at the first bad level, so one run lists
  // everything there is to mend. Problems are counted, not levels: one level with three issues
  // adds 3.
  for (std::size_t i = 0; i < read.models.cps.size(); ++i) {
    const int index = static_cast<int>(i);
    // A level the reader could not make sense of has nothing else worth saying.
    if (read.IsMalformed(index)) {
      std::cout << read.ProblemOf(index) << "\n";
      ++problems;
      continue;
    }
    const std::vector<LevelIssue> issues = LevelCheck::Verify(read.models.cps[i], index, looks);
    for (const LevelIssue& issue : issues) std::cout << LevelCheck::Format(issue) << "\n";
    problems += static_cast<int>(issues.size());
  }
  std::cout << read.models.cps.size() << " levels, looks checked against " << looksFrom << ": ";
  if (problems == 0) {
    std::cout << "all well\n";
    return kOk;
  }
  std::cout << problems << (problems == 1 ? " problem\n" : " problems\n");
  return kNo;
}

// generate ------------------------------------------------------------------------------------

int Generate(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(
          argc, argv,
          {"--side", "--min-moves", "--max-moves", "--count", "--seed", "--out", "--climbs", "--jobs", "--around"},
          {"--cluster", "--recipe-lines", "--moves"}, args, &error)) {
    return Usage(error);
  }
  if (!args.words.empty()) return Usage("generate takes only options");
  long long side = 0, lo = 0, hi = 0, count = 0, seed = 0;
  // Reads one required number. It captures `error` by reference and fills it with the message, so
  // the || chain below stops at the first missing or bad option and reports just that one. For
  // optional numbers the caller tests Get first, and then only the range can fail.
  auto need = [&](const char* name, long long min, long long max, long long& out) {
    const auto v = args.Get(name);
    if (!v) {
      error = std::string(name) + " is required";
      return false;
    }
    if (!ParseInt(*v, min, max, out)) {
      error = std::string(name) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
      return false;
    }
    return true;
  };
  if (!need("--side", 4, 6, side) || !need("--min-moves", 1, 200, lo) || !need("--max-moves", 1, 200, hi) ||
      !need("--count", 1, 10000, count) || !need("--seed", 0, INT64_MAX, seed)) {
    return Usage(error);
  }
  // The numbers were checked one at a time so far; ValidBand judges them together as a band. The
  // casts lose nothing, as the ranges above are far inside int.
  GenerateBand band{static_cast<int>(side), static_cast<int>(lo), static_cast<int>(hi)};
  if (!LevelGenerator::ValidBand(band, &error)) return Usage(error);
  long long jobs = 0, climbs = 0;
  const bool cluster = args.Has("--cluster");
  if (!cluster && (args.Get("--climbs") || args.Get("--jobs"))) return Usage("--climbs and --jobs go with --cluster");
  if (args.Get("--jobs") && !need("--jobs", 0, 1024, jobs)) return Usage(error);
  // Unless told otherwise, 50 climbs are allowed for each level wanted: --count 10 gives 500. At
  // the largest count, 10000, that is 500000, so the later cast to int holds.
  climbs = count * 50;
  if (args.Get("--climbs") && !need("--climbs", 1, 100'000'000, climbs)) return Usage(error);
  ModelList models;
  if (const auto around = args.Get("--around")) {
    // The hard sets one car away from each level of a catalogue, in the order of its levels.
    if (!cluster) return Usage("--around goes with --cluster");
    const CatalogueRead read = LevelCodec::ReadFile(*around);
    if (!read.error.empty()) {
      std::cerr << "zemlo-levels: " << read.error << "\n";
      return kUsage;
    }
    // One slot for each catalogue level, sized before the threads start. Each task writes only its
    // own slot, so no lock is needed, and the results stay in catalogue order whichever thread
    // finishes first.
    std::vector<std::vector<CarDataList>> near(read.models.cps.size());
    LevelJobs::ForEach(near.size(), static_cast<int>(jobs), [&](std::size_t i) {
      // Each level gets a seed of its own, the given one plus its index: with --seed 100, level 3
      // uses 103. The random numbers a level sees therefore do not depend on how the work was
      // shared out.
      near[i] =
          LevelGenerator::Around(read.models.cps[i], band, static_cast<std::uint64_t>(seed) + i, args.Has("--moves"));
    });
    // Two catalogue levels can lead to the same neighbour, so boards are compared by their text
    // and only the first of equal ones is kept. The merge runs on one thread, after the parallel
    // part, so the choice is the same on each run.
    std::set<std::string> boards;
    for (auto& list : near) {
      for (CarDataList& level : list) {
        // This leaves only the inner loop; once `count` is reached, each later list breaks at its
        // first level and adds nothing.
        if (static_cast<long long>(models.cps.size()) >= count) break;
        // The text is made and inserted before the level is moved away; after the move the level
        // could no longer be formatted.
        if (boards.insert(BoardText::Format(level, "/")).second) models.cps.push_back(std::move(level));
      }
    }
  } else if (cluster) {
    models.cps = LevelGenerator::ManyHardest(
        static_cast<std::uint64_t>(seed), band, static_cast<int>(count), static_cast<int>(jobs),
        static_cast<int>(climbs), &error, [](const CarDataList& level) {
          // Progress goes to standard error, because standard output may be carrying the catalogue
          // itself. endl flushes, so each find shows up during a long search.
          std::cerr << "found " << level.steps.size() << " moves: " << BoardText::Format(level, "/") << std::endl;
        });
  } else {
    LevelGenerator generator(static_cast<std::uint64_t>(seed));
    models.cps = generator.Many(band, static_cast<int>(count), &error);
  }
  std::string text;
  if (args.Has("--recipe-lines")) {
    if (!cluster) return Usage("--recipe-lines goes with --cluster");
    for (const CarDataList& level : models.cps) {
      // The same form the recipe reads: the board after the word "hardest", and the number of
      // moves as a '#' comment that is there for people only.
      text += "hardest " + BoardText::Format(level, "/") + "  # " + std::to_string(level.steps.size()) + " moves\n";
    }
  } else {
    text = LevelCodec::Write(models) + "\n";
  }
  if (const auto out = args.Get("--out")) {
    std::string why;
    if (!WriteText(*out, text, &why)) {
      std::cerr << "zemlo-levels: " << why << "\n";
      return kUsage;
    }
  } else {
    std::cout << text;
  }
  // Checked after the output is written, on purpose in this order: when the generator reports an
  // error, such as a band it could not fill, the levels it did return are still delivered, and kNo
  // tells the caller about the shortfall.
  if (!error.empty()) {
    std::cerr << "zemlo-levels: " << error << "\n";
    return kNo;
  }
  return kOk;
}

// enumerate -----------------------------------------------------------------------------------

int Enumerate(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, {"--side", "--empty", "--min-moves", "--jobs", "--max-states"}, {"--recipe-lines"}, args,
                 &error)) {
    return Usage(error);
  }
  if (!args.words.empty()) return Usage("enumerate takes only options");
  for (const char* name : {"--side", "--empty", "--min-moves"}) {
    if (!args.Get(name)) return Usage(std::string(name) + " is required");
  }
  EnumerateRequest request;
  long long value = 0;
  if (!ParseInt(*args.Get("--side"), LevelRules::kMinSide, LevelRules::kMaxSide, value)) {
    return Usage("--side must be a whole number from " + std::to_string(LevelRules::kMinSide) + " to " +
                 std::to_string(LevelRules::kMaxSide));
  }
  request.side = static_cast<int>(value);
  // A count of empty cells or a range of them, "A" or "A-B".
  const std::string empty = *args.Get("--empty");
  const std::size_t dash = empty.find('-');
  // The main car is on every board, so its cells can never be empty. With a main car of 2 cells,
  // side 6 allows at most 36 - 2 = 34 empty cells. The side has to be parsed first for this.
  const int most = request.side * request.side - LevelRules::kMainCarSize;
  long long least = 0, greatest = 0;
  // "4-6" splits into 4 and 6. For a single "5" there is no dash: substr up to npos is the whole
  // text, and both ends become 5. An open range such as "5-" or "-5" leaves one part empty, which
  // ParseInt refuses.
  if (!ParseInt(empty.substr(0, dash), 0, most, least) ||
      !ParseInt(dash == std::string::npos ? empty : empty.substr(dash + 1), 0, most, greatest) || least > greatest) {
    return Usage("--empty must be a count A or a range A-B of empty cells from 0 to " + std::to_string(most) +
                 " on side " + std::to_string(request.side) + ", the smaller first");
  }
  request.minEmpty = static_cast<int>(least);
  request.maxEmpty = static_cast<int>(greatest);
  if (!ParseInt(*args.Get("--min-moves"), 0, 1000, value))
    return Usage("--min-moves must be a whole number from 0 to 1000");
  request.minMoves = static_cast<int>(value);
  if (const auto v = args.Get("--jobs")) {
    if (!ParseInt(*v, 0, 1024, value)) return Usage("--jobs must be a whole number from 0 to 1024");
    request.jobs = static_cast<int>(value);
  }
  if (const auto v = args.Get("--max-states")) {
    if (!ParseInt(*v, 1, 1'000'000'000, value))
      return Usage("--max-states must be a whole number from 1 to 1000000000");
    request.maxStates = static_cast<std::size_t>(value);
  }
  // Run is reached only with a request that passed here. The options were checked singly above;
  // this looks at the request as a whole.
  if (!LevelEnumerator::Valid(request, &error)) return Usage(error);

  const EnumerateResult result =
      LevelEnumerator::Run(request, [](const std::string& line) { std::cerr << line << std::endl; });
  if (!result.error.empty()) {
    std::cerr << "zemlo-levels: " << result.error << "\n";
    return kNo;
  }
  const bool recipe = args.Has("--recipe-lines");
  // Only the sets found go to standard output; counts, progress and given-up boards go to standard
  // error. Redirecting the output of --recipe-lines therefore gives a file of recipe entries and
  // nothing else.
  for (const EnumeratedSet& set : result.found) {
    if (recipe) {
      std::cout << "hardest " << set.board << "  # " << set.moves << " moves\n";
    } else {
      std::cout << set.moves << (set.moves == 1 ? " move: " : " moves: ") << set.board << "\n";
    }
  }
  // Pushes the results out before the summary starts, so on a terminal that shows both streams the
  // two do not mix.
  std::cout.flush();
  std::cerr << result.tried << " sets tried, " << result.placed << " placed, " << result.givenUp
            << " given up (more than " << request.maxStates << " boards), " << result.found.size() << " of "
            << request.minMoves << " moves or more\n";
  // A set that was given up has no known hardest board, so it is listed by itself and not silently
  // left out: the result covers every set only when this list is empty.
  for (const std::string& board : result.givenUpBoards) std::cerr << "given up: " << board << "\n";
  std::cerr << "hardest boards by moves:";
  // The index is the number of moves and the value the number of sets, so 3 sets whose hardest
  // board takes 7 moves print as " 7:3". Lengths that no set has are skipped.
  for (std::size_t d = 0; d < result.histogram.size(); ++d) {
    if (result.histogram[d] != 0) std::cerr << " " << d << ":" << result.histogram[d];
  }
  std::cerr << "\n";
  return kOk;
}

// catalogue -----------------------------------------------------------------------------------

int Catalogue(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, {"--recipe", "--resources", "--jobs"}, {"--check"}, args, &error)) return Usage(error);
  if (!args.words.empty()) return Usage("catalogue takes only options");
  long long jobs = 0;
  // `jobs` keeps its 0 when the option is absent, which Build takes as one thread per core.
  if (const auto v = args.Get("--jobs"); v && !ParseInt(*v, 0, 1024, jobs)) {
    return Usage("--jobs must be a whole number from 0 to 1024");
  }
  const fs::path recipePath = args.Get("--recipe").value_or(ZEMLO_LEVELS_RECIPE);
  const fs::path resources = args.Get("--resources").value_or(ZEMLO_LEVELS_RESOURCES);
  std::string text;
  if (!ReadText(recipePath, text)) {
    std::cerr << "zemlo-levels: cannot read " << recipePath.string() << "\n";
    return kUsage;
  }
  Recipe recipe;
  if (!Recipe::Parse(text, recipe, &error)) {
    std::cerr << "zemlo-levels: " << recipePath.string() << ": " << error << "\n";
    return kUsage;
  }
  ModelList models;
  if (!recipe.Build(
          models, &error, [](const std::string& line) { std::cerr << line << std::endl; }, static_cast<int>(jobs))) {
    std::cerr << "zemlo-levels: " << error << "\n";
    return kNo;
  }
  // Both texts are made in memory before any file is touched, so --check and the real rebuild work
  // from the same result.
  const std::string catalogueText = LevelCodec::Write(models);
  const std::string namesText = LevelNameTable::Write(static_cast<int>(models.cps.size()));
  const fs::path cataloguePath = LevelEditor::CataloguePath(resources);
  const fs::path namesPath = resources / "table" / "LvlNames.json";
  if (args.Has("--check")) {
    std::string current;
    // The whole text is compared, so a difference in layout counts as much as one in the levels.
    // The && chain also makes an unreadable file count as different, and skips the names table
    // once the catalogue has failed.
    bool same = ReadText(cataloguePath, current) && current == catalogueText;
    same = same && ReadText(namesPath, current) && current == namesText;
    std::cout << (same ? "the shipped catalogue matches its recipe\n"
                       : "the shipped catalogue differs from its recipe\n");
    return same ? kOk : kNo;
  }
  // The || runs the steps in order: the names table is written only after the catalogue was saved.
  if (!LevelEditor::EditorSave(models.cps, resources, &error) || !WriteText(namesPath, namesText, &error)) {
    std::cerr << "zemlo-levels: " << error << "\n";
    return kUsage;
  }
  std::cout << models.cps.size() << " levels written to " << cataloguePath.string() << " and " << namesPath.string()
            << "\n";
  return kOk;
}

// edit ----------------------------------------------------------------------------------------

int Edit(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, {"--resources"}, {}, args, &error)) return Usage(error);
  if (args.words.empty()) return Usage("edit needs at least one OP");
  const fs::path resources = args.Get("--resources").value_or(ZEMLO_LEVELS_RESOURCES);
  const fs::path cataloguePath = LevelEditor::CataloguePath(resources);

  std::vector<CarDataList> cps;
  std::error_code ec;
  // A missing catalogue is no error: the list starts empty and the operations build a new one.
  if (fs::exists(cataloguePath, ec)) {
    CatalogueRead read = LevelCodec::ReadFile(cataloguePath);
    if (!read.error.empty()) {
      std::cerr << "zemlo-levels: " << read.error << "\n";
      return kUsage;
    }
    if (!read.malformed.empty()) {
      // Saving would write back only what could be read of them; fix them by hand first.
      for (int index : read.malformed) std::cerr << read.ProblemOf(index) << "\n";
      std::cerr << "zemlo-levels: the catalogue has malformed levels; not editing it\n";
      return kNo;
    }
    cps = std::move(read.models.cps);
  }

  const std::vector<std::string>& w = args.words;
  // Operations run from left to right on the list in memory, and each sees the work of those
  // before it, so an index after "delete" means the list as it then stands. The files are written
  // only after the last operation, so a mistake anywhere leaves them unchanged.
  for (std::size_t i = 0; i < w.size(); ++i) {
    const bool hasValue = i + 1 < w.size();
    long long n = 0;
    // The value must also parse for this branch to be taken; "add x" falls through to the last
    // branch and is reported as a bad operation. Whether a side in that wide range is allowed is
    // left to AddNewCp, which answers with a negative index.
    if (w[i] == "add" && hasValue && ParseInt(w[i + 1], 0, 1000, n)) {
      const int index = LevelEditor::AddNewCp(cps, static_cast<int>(n));
      if (index < 0) return Usage("cannot add a level of side " + w[i + 1]);
      std::cout << "added empty " << LevelCheck::Prefix(index) << " of side " << n << "\n";
      // Steps over the value just used; the loop's own ++i then moves on to the next operation.
      ++i;
    } else if (w[i] == "add-board" && hasValue) {
      std::optional<CarDataList> level = BoardText::Parse(w[i + 1], &error);
      if (!level) return Usage("bad board: " + error);
      // AddNewCp makes an empty level of the right side and tells its index; the parsed board then
      // takes its place. The solution found is stored with the board, and a board that cannot be
      // solved is still added, with a message saying so.
      const int index = LevelEditor::AddNewCp(cps, level->wh);
      const SolveResult solved = LevelSolver::Solve(*level);
      level->steps = solved.steps;
      cps[static_cast<std::size_t>(index)] = std::move(*level);
      std::cout << "added " << LevelCheck::Prefix(index) << ": "
                << (solved.solved() ? std::to_string(solved.moves) + " moves" : std::string("cannot be solved"))
                << "\n";
      ++i;
    } else if (w[i] == "delete" && hasValue && ParseInt(w[i + 1], 0, 1000000, n)) {
      if (!LevelEditor::DeleteCp(cps, static_cast<int>(n))) {
        return Usage("there is no level with index " + w[i + 1]);
      }
      std::cout << "deleted index " << n << "\n";
      ++i;
    } else {
      return Usage("bad edit operation at '" + w[i] + "'");
    }
  }
  // The names table has one row per level; keep it in step with the catalogue.
  const fs::path namesPath = resources / "table" / "LvlNames.json";
  if (!LevelEditor::EditorSave(cps, resources, &error) ||
      !WriteText(namesPath, LevelNameTable::Write(static_cast<int>(cps.size())), &error)) {
    std::cerr << "zemlo-levels: " << error << "\n";
    return kUsage;
  }
  std::cout << cps.size() << " levels saved to " << cataloguePath.string() << "\n";
  return kOk;
}

// daily ---------------------------------------------------------------------------------------

// The pool's bands and each one's share in hundredths: short side-5 boards, a few long ones (side
// 5 holds few sets of cars that long), and side-6 boards up to 30 moves. The order is shuffled, so
// a week of dailies goes from short to long boards in no fixed order.
struct DailyBand {
  GenerateBand band;
  // The shares add up to 100 (20 + 5 + 20 + 28 + 27). The last one is never used in the
  // calculation, since that band takes the remainder, but it should be kept true to the sum when
  // the others change.
  int percent;
};
constexpr DailyBand kDailyBands[] = {
    {{5, 8, 11}, 20}, {{5, 12, 18}, 5}, {{6, 10, 15}, 20}, {{6, 16, 22}, 28}, {{6, 23, 30}, 27}};

// The pool for `count` days: every band's levels from one generator that knows the catalogue's
// levels (so no board of the pool shares its cars' lines with one of them), then shuffled.
bool BuildDailyPool(const ModelList& catalogue, int count, std::uint64_t seed, int jobs, ModelList& out,
                    std::string* error) {
  LevelGenerator generator(seed);
  generator.SetJobs(jobs);
  // Must come before the first call of Many, so that the catalogue's levels are already known when
  // boards are chosen.
  for (const CarDataList& level : catalogue.cps) generator.Remember(level);
  out.cps.clear();
  int left = count;
  for (std::size_t b = 0; b < std::size(kDailyBands); ++b) {
    const GenerateBand& band = kDailyBands[b].band;
    // The last band takes what rounding left over.
    const int share = b + 1 == std::size(kDailyBands) ? left : count * kDailyBands[b].percent / 100;
    left -= share;
    if (share <= 0) continue;
    std::vector<CarDataList> levels = generator.Many(band, share, error);
    // A short band fails the whole pool, with the reason left in `error` by Many; `out` may then
    // hold the bands before it and must not be used.
    if (static_cast<int>(levels.size()) < share) return false;
    std::cerr << "side " << band.side << ", " << band.minMoves << " to " << band.maxMoves << " moves: " << levels.size()
              << " levels" << std::endl;
    for (CarDataList& level : levels) out.cps.push_back(std::move(level));
  }
  // The order draws from a random source of its own, seeded differently from the generator but
  // still derived from `seed`, so the same seed gives the same order.
  LevelRandom order(seed ^ 0x6461696c79ull);
  // A Fisher-Yates shuffle from the end: the last open place swaps with a random place at or
  // before it and is then settled. It stops at 1, because a single remaining board has nowhere
  // else to go.
  for (std::size_t i = out.cps.size(); i > 1; --i) {
    std::swap(out.cps[i - 1], out.cps[static_cast<std::size_t>(order.Below(static_cast<int>(i)))]);
  }
  return true;
}

int Daily(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, {"--resources", "--count", "--seed", "--jobs"}, {"--check"}, args, &error)) {
    return Usage(error);
  }
  if (!args.words.empty()) return Usage("daily takes only options");
  // These defaults define the shipped pool. A --check with another count or seed compares against
  // a different pool, and since the catalogue's levels steer the choice, a changed catalogue can
  // change the pool too.
  long long count = 731, seed = 20270101, jobs = 0;
  if (const auto v = args.Get("--count"); v && !ParseInt(*v, 1, 100000, count)) {
    return Usage("--count must be a whole number from 1 to 100000");
  }
  if (const auto v = args.Get("--seed"); v && !ParseInt(*v, 0, INT64_MAX, seed)) {
    return Usage("--seed must be a whole number from 0 up");
  }
  if (const auto v = args.Get("--jobs"); v && !ParseInt(*v, 0, 1024, jobs)) {
    return Usage("--jobs must be a whole number from 0 to 1024");
  }
  const fs::path resources = args.Get("--resources").value_or(ZEMLO_LEVELS_RESOURCES);
  const fs::path cataloguePath = LevelEditor::CataloguePath(resources);
  const fs::path poolPath = resources / "Models" / "daily.txt";
  const CatalogueRead catalogue = LevelCodec::ReadFile(cataloguePath);
  if (!catalogue.error.empty()) {
    std::cerr << "zemlo-levels: " << catalogue.error << "\n";
    return kUsage;
  }
  ModelList pool;
  if (!BuildDailyPool(catalogue.models, static_cast<int>(count), static_cast<std::uint64_t>(seed),
                      static_cast<int>(jobs), pool, &error)) {
    std::cerr << "zemlo-levels: " << error << "\n";
    return kNo;
  }
  // The layout is part of the text that --check compares, so changing it here makes an existing
  // pool file count as different until it is written again.
  const std::string text = LevelCodec::Write(pool, LevelCodec::Layout::LevelPerLine);
  if (args.Has("--check")) {
    std::string current;
    const bool same = ReadText(poolPath, current) && current == text;
    std::cout << (same ? "the shipped daily pool matches its rebuild\n" : "the shipped daily pool differs from its rebuild\n");
    return same ? kOk : kNo;
  }
  if (!WriteText(poolPath, text, &error)) {
    std::cerr << "zemlo-levels: " << error << "\n";
    return kUsage;
  }
  std::cout << pool.cps.size() << " daily boards written to " << poolPath.string() << ", the first for "
            << DailyPool::FormatDay(DailyPool::kFirstDay) << "\n";
  return kOk;
}

// code, decode --------------------------------------------------------------------------------

// The words after the command, joined by `separator`, or all of standard input when there are none
// (at most a few KiB: a board or a code is short). False for bad usage.
bool WordsOrInput(int argc, char** argv, const char* separator, std::string& text, std::string* error) {
  Args args;
  if (!ParseArgs(argc, argv, {}, {}, args, error)) return false;
  if (!args.words.empty()) {
    for (std::size_t i = 0; i < args.words.size(); ++i) text += (i ? separator : "") + args.words[i];
    return true;
  }
  constexpr std::size_t kMostInput = 4096;
  char chunk[512];
  // The last read usually comes up short and so fails, but gcount still tells how many bytes
  // arrived; without that second test the tail of the input, or all of a short one, would be lost.
  // The loop ends when a read brings nothing.
  while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
    // Tested after each chunk, so endless input is cut off soon after the limit and memory stays
    // bounded. Exactly 4096 bytes are still accepted.
    if (text.size() > kMostInput) {
      *error = "standard input holds more than " + std::to_string(kMostInput) + " bytes";
      return false;
    }
  }
  return true;
}

int Code(int argc, char** argv) {
  std::string rows;
  std::string error;
  // Rows given as separate words are joined with '/', the row separator of board text.
  if (!WordsOrInput(argc, argv, "/", rows, &error)) return Usage(error);
  const std::optional<CarDataList> level = BoardText::Parse(rows, &error);
  std::string code;
  if (level) code = LevelShareCode::Encode(*level, &error);
  // One test covers both failures: if the board could not be parsed, Encode is not called and
  // `code` is still empty; if Encode refuses the board, it returns an empty code. Either way
  // `error` holds the reason.
  if (code.empty()) {
    std::cerr << "zemlo-levels: bad board: " << error << "\n";
    return kUsage;
  }
  std::cout << code << "\n";
  return kOk;
}

int Decode(int argc, char** argv) {
  // Program, command and one code make 3 arguments. Because of this limit there is at most one
  // word, and the separator passed below never comes into use.
  if (argc > 3) return Usage("decode takes one CODE");
  std::string code;
  std::string error;
  if (!WordsOrInput(argc, argv, " ", code, &error)) return Usage(error);
  const ShareCodeRead read = LevelShareCode::Decode(code);
  if (!read.level) {
    std::cerr << "zemlo-levels: bad code: " << read.error << "\n";
    return kUsage;
  }
  // Written in the same '/' form that the code command reads, so the output of one can be fed to
  // the other.
  std::cout << BoardText::Format(*read.level, "/") << "\n";
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("");
  const std::string command = argv[1];
  if (command == "solve") return Solve(argc, argv);
  if (command == "verify") return Verify(argc, argv);
  if (command == "generate") return Generate(argc, argv);
  if (command == "enumerate") return Enumerate(argc, argv);
  if (command == "catalogue") return Catalogue(argc, argv);
  if (command == "edit") return Edit(argc, argv);
  if (command == "code") return Code(argc, argv);
  if (command == "decode") return Decode(argc, argv);
  if (command == "daily") return Daily(argc, argv);
  // Help that was asked for goes to standard output with exit code 0, unlike Usage, which prints
  // the same text to standard error as a failure.
  if (command == "--help" || command == "help") {
    std::cout << kUsageText;
    return kOk;
  }
  return Usage("unknown command " + command);
}
