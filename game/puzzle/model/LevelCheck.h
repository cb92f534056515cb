#pragma once
// Judges level records: whether a level can be laid on the board at all (what a loader must know
// before it shows a level), and every problem a level designer must fix before shipping it.
#include <filesystem>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/puzzle/model/ModelList.h"

// The car looks that have a template: ids 1..size2 of size 2 and 1..size3 of size 3.
struct LookSet {
  int size2 = LevelRules::kLooksOfSize2;
  int size3 = LevelRules::kLooksOfSize3;

  bool Has(int size, int id) const;
  // The looks whose templates lie in `folder` as car_{size}_{id}.prefab.json, counting ids from 1
  // up to the first one missing, the way the car manager loads them.
  static LookSet FromTemplateFolder(const std::filesystem::path& folder);
};

struct LevelIssue {
  enum class Kind {
    Side,              // a board side the game does not show
    CarSize,           // a size other than 2 or 3
    CarDirection,      // a direction outside 0..3
    CarPosition,       // an anchor between cells
    CarOutside,        // a car cell off the board
    CarOverlap,        // two cars on one cell
    Look,              // a size and id without a template
    MainCarCount,      // no main car, or more than one
    MainCarPlacement,  // the main car not facing Right on the exit row, or already on the exit
    NoSolution,        // no stored steps
    IllegalStep,       // a stored step that is not a legal slide
    NotWinning,        // the steps do not end with the main car on the exit (or win before the end)
    NotOptimal,        // more stored steps than the fewest possible
    Unsolvable,        // no sequence of moves wins the level
  };
  int level = 0;  // level index in the catalogue
  Kind kind = Kind::Side;
  std::string text;
};

class LevelCheck {
 public:
  // Why a level cannot be put on the board (its side, or cars that do not stand on it), as one
  // line; empty when it can be. Only this decides whether a loader may show a level.
  static std::string LoadProblem(const CarDataList& level);
  // Why a board is not one a player can start from, as one line: LoadProblem's reasons, then the
  // main car missing, doubled or misplaced (worded as Verify words them); empty when it is one.
  // Looks, steps and whether it can be solved are not judged.
  static std::string StartProblem(const CarDataList& level);

  // Every problem of one level, in a fixed order. Solves the level when its board is sound; the
  // answer goes to `solved` when given.
  static std::vector<LevelIssue> Verify(const CarDataList& level, int index, const LookSet& looks,
                                        SolveResult* solved = nullptr);
  static std::vector<LevelIssue> Verify(const ModelList& models, const LookSet& looks);

  // "index 3 (level 4): <text>".
  static std::string Format(const LevelIssue& issue);
  static std::string Prefix(int index);
};
