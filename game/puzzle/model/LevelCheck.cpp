/*
 * Judges level records and reports what is wrong as text or as a list of issues. LoadProblem
 * covers the side and the cars' places, StartProblem adds the main car, and Verify goes on to
 * looks, stored steps and the solver's optimum. Each stage relies on the one before: without a
 * shown side there is no exit cell to test against, and without sound cars and a placed main car
 * there is no board to replay on. CheckMainCar is shared through a callback, so StartProblem and
 * Verify word its findings alike.
 */
#include "game/puzzle/model/LevelCheck.h"

#include <system_error>

#include "game/puzzle/model/LevelBoard.h"

namespace {

std::string CellText(int x, int y) { return LevelRules::CellText(x, y); }

// A data coordinate as written in the catalogue: whole numbers without a fraction.
std::string Number(float v) {
  if (v == static_cast<float>(static_cast<long long>(v))) return std::to_string(static_cast<long long>(v));
  // Fixed notation has six decimals, so 2.5 arrives as "2.500000" and is cut back to "2.5".
  std::string text = std::to_string(v);
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

LevelIssue::Kind KindOf(CarProblem::Kind kind) {
  switch (kind) {
    case CarProblem::Kind::Size: return LevelIssue::Kind::CarSize;
    case CarProblem::Kind::Direction: return LevelIssue::Kind::CarDirection;
    case CarProblem::Kind::Position: return LevelIssue::Kind::CarPosition;
    case CarProblem::Kind::Outside: return LevelIssue::Kind::CarOutside;
    case CarProblem::Kind::Overlap: return LevelIssue::Kind::CarOverlap;
  }
  return LevelIssue::Kind::CarSize;
}

// The main car's problems (missing, doubled, not facing the exit, off the exit row, already on the
// exit), each given to `add`; whether there is one main car placed to start from.
template <typename Add>
bool CheckMainCar(const CarDataList& level, const Add& add) {
  // Callers must have accepted the side already, because the exit cell is derived from it.
  std::vector<int> mains;
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    if (LevelRules::IsMainCar(level.list[i])) mains.push_back(static_cast<int>(i));
  }
  if (mains.empty()) {
    add(LevelIssue::Kind::MainCarCount, "no main car (size 2, id 1)");
  } else if (mains.size() > 1) {
    add(LevelIssue::Kind::MainCarCount, std::to_string(mains.size()) + " main cars (size 2, id 1); a level has one");
  }
  bool mainPlaced = mains.size() == 1;
  const Cell exit = LevelRules::ExitCell(level.wh);
  // Placement is judged only for a single main car, and the chain stops at the first fault: a car
  // facing the wrong way is not also reported for its row.
  if (mains.size() == 1) {
    const CarData& main = level.list[static_cast<std::size_t>(mains.front())];
    if (main.dir != static_cast<int>(CarDir::Right)) {
      add(LevelIssue::Kind::MainCarPlacement,
          "the main car faces " + std::to_string(main.dir) + "; it must face Right (1) to reach the exit");
      mainPlaced = false;
    } else if (main.pos.y != static_cast<float>(exit.y)) {
      add(LevelIssue::Kind::MainCarPlacement, "the main car is on row " + Number(main.pos.y) +
                                                  "; it must be on the exit row " + std::to_string(exit.y));
      mainPlaced = false;
    } else if (LevelRules::IsEndPos(level.wh, main.pos)) {
      add(LevelIssue::Kind::MainCarPlacement, "the main car starts on the exit cell " + CellText(exit.x, exit.y));
      mainPlaced = false;
    }
  }
  return mainPlaced;
}

}  // namespace

bool LookSet::Has(int size, int id) const {
  if (size == 2) return id >= 1 && id <= size2;
  if (size == 3) return id >= 1 && id <= size3;
  return false;
}

LookSet LookSet::FromTemplateFolder(const std::filesystem::path& folder) {
  LookSet looks;
  auto count = [&](int size) {
    int id = 0;
    std::error_code ec;
    // The error code overload makes an unreadable or absent folder end the count instead of
    // throwing. With ids 1, 2 and 4 present the result is 2, because Has treats the ids as one
    // unbroken range.
    while (std::filesystem::is_regular_file(
        folder / ("car_" + LevelRules::GetKey(size, id + 1) + ".prefab.json"), ec)) {
      ++id;
    }
    return id;
  };
  looks.size2 = count(2);
  looks.size3 = count(3);
  return looks;
}

std::string LevelCheck::LoadProblem(const CarDataList& level) {
  if (!LevelRules::IsShownSide(level.wh)) return LevelBoard::SideProblem(level.wh);
  std::string line;
  for (const CarProblem& problem : LevelBoard::CheckCars(level)) {
    if (!line.empty()) line += "; ";
    line += problem.text;
  }
  return line;
}

std::string LevelCheck::StartProblem(const CarDataList& level) {
  std::string line = LoadProblem(level);
  // A bad side is already in the line, and the main car cannot be judged without a valid exit.
  if (!LevelRules::IsShownSide(level.wh)) return line;
  // Only the texts are wanted here, so the issue kind and the returned flag are ignored. This runs
  // even after car problems, so the line names both.
  CheckMainCar(level, [&](LevelIssue::Kind, const std::string& text) {
    if (!line.empty()) line += "; ";
    line += text;
  });
  return line;
}

std::vector<LevelIssue> LevelCheck::Verify(const CarDataList& level, int index, const LookSet& looks,
                                           SolveResult* solved) {
  std::vector<LevelIssue> issues;
  auto add = [&](LevelIssue::Kind kind, std::string text) {
    issues.push_back(LevelIssue{index, kind, std::move(text)});
  };
  if (!LevelRules::IsShownSide(level.wh)) {
    // Without a board nothing else can be judged fairly.
    add(LevelIssue::Kind::Side, LevelBoard::SideProblem(level.wh));
    // The solver has not run, so `solved` keeps whatever the caller had in it; the other early
    // return below does the same.
    return issues;
  }
  const std::vector<CarProblem> carProblems = LevelBoard::CheckCars(level);
  for (const CarProblem& problem : carProblems) add(KindOf(problem.kind), problem.text);

  for (std::size_t i = 0; i < level.list.size(); ++i) {
    const CarData& car = level.list[i];
    // A wrong size was already reported as CarSize, so it is not reported again as a missing look.
    if ((car.size == 2 || car.size == 3) && !looks.Has(car.size, car.id)) {
      add(LevelIssue::Kind::Look, "car " + std::to_string(i) + " has the look " + LevelRules::GetKey(car) +
                                      ", which has no template " + LevelRules::TemplatePath(car.size, car.id));
    }
  }
  const bool mainPlaced = CheckMainCar(level, add);
  // Guards the replay: Make gives no board for a level with car problems, and the board is used
  // below without a test. The main car is checked before this return so that its faults are listed
  // beside the other cars'.
  if (!carProblems.empty() || !mainPlaced) return issues;

  // The board is sound: replay the stored steps, then compare them with the optimum.
  std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
  bool stepsWin = false;
  if (level.steps.empty()) {
    add(LevelIssue::Kind::NoSolution, "no stored solution");
  } else {
    bool legal = true;
    for (std::size_t s = 0; s < level.steps.size() && legal; ++s) {
      const SolveData& step = level.steps[s];
      int blocker = -1;
      // Checked apart from Apply because only CheckSlide names the blocking car. Apply then moves
      // the car, so each later step is judged from the position the earlier ones left.
      const SlideResult result = board->CheckSlide(step, &blocker);
      const std::string name = "step " + std::to_string(s) + " (car " + std::to_string(step.index) + " to " +
                               CellText(step.targetX, step.targetY) + ")";
      if (result != SlideResult::Ok) {
        std::string text = name + " " + LevelBoard::Describe(result);
        if (blocker >= 0) text += " (car " + std::to_string(blocker) + ")";
        add(LevelIssue::Kind::IllegalStep, text);
        legal = false;
        break;
      }
      board->Apply(step);
      // Steps count from 0: of 5 steps, a win at step 3 leaves step 4 unplayed and is reported,
      // while a win at step 4 is the proper end.
      if (board->IsWon() && s + 1 < level.steps.size()) {
        add(LevelIssue::Kind::NotWinning, "the main car reaches the exit at step " + std::to_string(s) + " of " +
                                              std::to_string(level.steps.size()) + "; the rest is never played");
        // Clearing this also skips the test after the loop, so an early win is reported once.
        legal = false;
      }
    }
    if (legal) {
      stepsWin = board->IsWon();
      if (!stepsWin) add(LevelIssue::Kind::NotWinning, "the stored steps do not end with the main car on the exit cell");
    }
  }
  // Runs even when the stored steps are missing or fail, so the list also tells whether the level
  // can be won at all.
  SolveResult result = LevelSolver::Solve(level);
  // An error means the solver gave no verdict, which is kept apart from a finished search without
  // a win. Length is compared only when the stored steps really win: 12 steps against an optimum
  // of 10 is reported, 10 against 10 is not.
  if (!result.error.empty()) {
    add(LevelIssue::Kind::Unsolvable, "not solved: " + result.error);
  } else if (!result.solved()) {
    add(LevelIssue::Kind::Unsolvable, "no sequence of moves brings the main car to the exit");
  } else if (stepsWin && static_cast<int>(level.steps.size()) > result.moves) {
    add(LevelIssue::Kind::NotOptimal, "the stored solution has " + std::to_string(level.steps.size()) +
                                          " moves; the fewest possible is " + std::to_string(result.moves));
  }
  // Moved out last, since the tests above still read the result.
  if (solved) *solved = std::move(result);
  return issues;
}

std::vector<LevelIssue> LevelCheck::Verify(const ModelList& models, const LookSet& looks) {
  std::vector<LevelIssue> all;
  for (std::size_t i = 0; i < models.cps.size(); ++i) {
    // The position in the list becomes the level index of each issue. Solver answers are not
    // collected here.
    std::vector<LevelIssue> issues = Verify(models.cps[i], static_cast<int>(i), looks);
    all.insert(all.end(), std::make_move_iterator(issues.begin()), std::make_move_iterator(issues.end()));
  }
  return all;
}

std::string LevelCheck::Prefix(int index) {
  return "index " + std::to_string(index) + " (level " + std::to_string(index + 1) + ")";
}

std::string LevelCheck::Format(const LevelIssue& issue) { return Prefix(issue.level) + ": " + issue.text; }
