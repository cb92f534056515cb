#pragma once
// What the editor tells of a board while it is built: whether it can be solved and in how few
// moves, found by the exact solver within a bound on the board states it may visit (a search that
// passes the bound says so instead of guessing), and the hardest board of its cluster.
#include <cstdint>
#include <string>

#include "game/puzzle/model/CarDataList.h"

struct BoardProof {
  enum class Verdict {
    NoMainCar,   // no main car yet: nothing to solve
    Illegal,     // the board is not one a player can start from (see `error`)
    Solvable,    // `par` moves, `level` holds the solution as its steps
    Unsolvable,  // every board of the cluster was searched: no win
    TooLarge,    // the search passed the bound
  };
  Verdict verdict = Verdict::NoMainCar;
  int par = -1;
  std::uint64_t states = 0;
  CarDataList level;  // the board, with its shortest solution as steps when solvable
  std::string code;   // the share code (empty without a legal board)
  std::string error;

  static constexpr std::uint64_t kMaxStates = 2'000'000;
  static BoardProof Prove(const CarDataList& board, std::uint64_t maxStates = kMaxStates);
};

struct HardestBoard {
  enum class Outcome {
    Found,     // `level` is a board of the cluster farther from a win than the start
    Already,   // the start is as far from a win as any board of its cluster
    NoWin,     // the cluster holds no won board (or the board is not legal)
    TooLarge,  // the cluster passed the bound
  };
  Outcome outcome = Outcome::NoWin;
  CarDataList level;  // with its shortest solution as steps when found
  int moves = -1;

  static constexpr std::size_t kMaxStates = 1'000'000;
  // The farthest board from a win among those the board's moves reach.
  static HardestBoard Find(const CarDataList& board, std::size_t maxStates = kMaxStates);
};
