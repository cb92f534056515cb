#pragma once
// Searches every set of cars of one board side whole. A set of cars is, for every row, the
// lengths of the horizontal cars on it and, for every column, the lengths of the vertical cars on
// it (the order along a line does not count: every board of the set places each car anywhere
// along its line). The main car stands on the exit row with any other cars of that row left of it,
// since a car right of it would block it for ever. For each set that some won board can hold,
// LevelCluster::FromWon gives the board farthest from every win: the hardest level of the set.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"

struct EnumerateRequest {
  int side = 6;
  int minEmpty = 0;  // empty cells of the boards, both ends counted
  int maxEmpty = 0;
  int minMoves = 0;                   // sets whose hardest board is closer to a win are counted, not listed
  int jobs = 0;                       // threads; 0: one per core
  std::size_t maxStates = 3'000'000;  // boards a set may have before it is given up
};

// One set of cars, as its hardest board.
struct EnumeratedSet {
  int moves = 0;      // fewest moves from that board to a win
  std::string board;  // the board as text, rows joined by '/'
  CarDataList level;  // the same board as a level, without steps

  bool operator==(const EnumeratedSet& other) const = default;
};

struct EnumerateResult {
  std::vector<EnumeratedSet> found;        // most moves first, then by board text
  std::vector<long long> histogram;        // histogram[d]: sets whose hardest board is d moves from a win
  long long tried = 0;                     // sets of the cell counts asked for
  long long placed = 0;                    // of those, the sets some won board can hold
  long long givenUp = 0;                   // of those, the sets with more than maxStates boards
  std::vector<std::string> givenUpBoards;  // a won board of each, sorted
  std::string error;                       // why the search could not run; empty when it ran

  bool operator==(const EnumerateResult& other) const = default;
};

class LevelEnumerator {
 public:
  // Whether the request can be run; `error` says why not.
  static bool Valid(const EnumerateRequest& request, std::string* error);
  // The search. The result is the same for any number of jobs. `progress`, when given, hears a
  // line now and then (from any thread, one at a time).
  static EnumerateResult Run(const EnumerateRequest& request,
                             const std::function<void(const std::string&)>& progress = {});
};
