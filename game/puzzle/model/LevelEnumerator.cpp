#include "game/puzzle/model/LevelEnumerator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <sstream>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelJobs.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

using Mask = std::uint64_t;  // cell (x, y) is bit y * side + x

// The lengths of the cars on one line, shortest first: {}, {2}, {3}, {2, 2}, {2, 3}, ...
using Lengths = std::vector<int>;

// Every multiset of car lengths whose cars fit in `cells` cells, fewest cells first.
std::vector<Lengths> LineOptions(int cells) {
  std::vector<Lengths> options{{}};
  for (std::size_t i = 0; i < options.size(); ++i) {
    const Lengths base = options[i];
    int used = 0;
    for (int length : base) used += length;
    for (int length = 2; length <= 3; ++length) {
      // Lengths grow along a multiset, so each one is made once.
      if (!base.empty() && length < base.back()) continue;
      if (used + length > cells) continue;
      Lengths grown = base;
      grown.push_back(length);
      options.push_back(std::move(grown));
    }
  }
  std::stable_sort(options.begin(), options.end(), [](const Lengths& a, const Lengths& b) {
    int ca = 0;
    int cb = 0;
    for (int length : a) ca += length;
    for (int length : b) cb += length;
    return ca < cb;
  });
  return options;
}

int CellsOf(const Lengths& lengths) {
  int cells = 0;
  for (int length : lengths) cells += length;
  return cells;
}

struct Car {
  int start = 0;  // first cell along the line
  int length = 2;
};

// Every way one line's cars can stand: each order of the lengths, each spacing, within the first
// `room` cells of the line.
struct LinePlaces {
  std::vector<Mask> masks;
  std::vector<std::vector<Car>> cars;
};

void PlaceInOrder(const Lengths& order, std::size_t k, int from, int room, std::vector<Car>& cars,
                  std::vector<std::vector<Car>>& out) {
  if (k == order.size()) {
    out.push_back(cars);
    return;
  }
  for (int start = from; start + order[k] <= room; ++start) {
    cars.push_back({start, order[k]});
    PlaceInOrder(order, k + 1, start + order[k], room, cars, out);
    cars.pop_back();
  }
}

LinePlaces Places(const Lengths& lengths, int side, int room, bool horizontal, int line) {
  LinePlaces places;
  Lengths order = lengths;  // sorted, so next_permutation visits every distinct order once
  std::vector<Car> cars;
  do {
    PlaceInOrder(order, 0, 0, room, cars, places.cars);
  } while (std::next_permutation(order.begin(), order.end()));
  for (const std::vector<Car>& placing : places.cars) {
    Mask mask = 0;
    for (const Car& car : placing) {
      for (int k = 0; k < car.length; ++k) {
        const int along = car.start + k;
        mask |= Mask{1} << (horizontal ? line * side + along : along * side + line);
      }
    }
    places.masks.push_back(mask);
  }
  return places;
}

// The choices of option, one per line, as a number: line i's option is digit i in base `base`.
// Written into a board's worth of lines, so the search over every set allocates nothing per set.
using Digits = std::array<int, LevelRules::kMaxSide>;
Digits DigitsOf(long long number, int base, int lines) {
  Digits digits{};
  for (int i = 0; i < lines; ++i) {
    digits[static_cast<std::size_t>(i)] = static_cast<int>(number % base);
    number /= base;
  }
  return digits;
}

// One line of a set with its places, for the search for a won board.
struct Line {
  const LinePlaces* places = nullptr;
  bool horizontal = true;
  int index = 0;  // the row or column
};

// Picks one place for every line, lines[order[k]] k-th, none overlapping `occupied`.
bool PlaceLines(const std::vector<Line>& lines, const std::vector<int>& order, std::size_t k, Mask occupied,
                std::vector<int>& pick) {
  if (k == order.size()) return true;
  const std::size_t line = static_cast<std::size_t>(order[k]);
  const std::vector<Mask>& masks = lines[line].places->masks;
  for (std::size_t i = 0; i < masks.size(); ++i) {
    if (masks[i] & occupied) continue;
    pick[line] = static_cast<int>(i);
    if (PlaceLines(lines, order, k + 1, occupied | masks[i], pick)) return true;
  }
  return false;
}

// The sets of one choice of rows, with columns of a range of cell counts.
struct Piece {
  int exitOption = 0;
  long long rows = 0;  // the options of the rows other than the exit row, as digits
  int leastColumnCells = 0;
  int mostColumnCells = 0;
};

class Enumeration {
 public:
  explicit Enumeration(const EnumerateRequest& request)
      : request_(request),
        side_(request.side),
        exitRow_(LevelRules::ExitCell(request.side).y),
        options_(LineOptions(request.side)),
        exitOptions_(LineOptions(request.side - LevelRules::kMainCarSize)) {
    const std::size_t count = options_.size();
    rowPlaces_.resize(static_cast<std::size_t>(side_));
    columnPlaces_.resize(static_cast<std::size_t>(side_));
    for (int line = 0; line < side_; ++line) {
      for (std::size_t o = 0; o < count; ++o) {
        rowPlaces_[static_cast<std::size_t>(line)].push_back(Places(options_[o], side_, side_, true, line));
        columnPlaces_[static_cast<std::size_t>(line)].push_back(Places(options_[o], side_, side_, false, line));
      }
    }
    for (const Lengths& lengths : exitOptions_) {
      exitPlaces_.push_back(Places(lengths, side_, side_ - LevelRules::kMainCarSize, true, exitRow_));
    }
    const int base = static_cast<int>(count);
    long long rowChoices = 1;
    for (int i = 0; i + 1 < side_; ++i) rowChoices *= base;
    const long long columnChoices = rowChoices * base;
    const int maxCells = side_ * side_;
    rowsByCells_.resize(static_cast<std::size_t>(maxCells + 1));
    columnsByCells_.resize(static_cast<std::size_t>(maxCells + 1));
    for (long long r = 0; r < rowChoices; ++r) rowsByCells_[static_cast<std::size_t>(Cells(r, side_ - 1))].push_back(r);
    for (long long c = 0; c < columnChoices; ++c) {
      columnsByCells_[static_cast<std::size_t>(Cells(c, side_))].push_back(c);
    }
    // Every set: the exit row's extras, the other rows, and columns that bring the cars' cells to
    // a count asked for.
    for (std::size_t x = 0; x < exitOptions_.size(); ++x) {
      const int fixedCells = LevelRules::kMainCarSize + CellsOf(exitOptions_[x]);
      for (int rowCells = 0; rowCells <= maxCells; ++rowCells) {
        const int least = std::max(0, maxCells - request.maxEmpty - fixedCells - rowCells);
        const int most = std::min(maxCells, maxCells - request.minEmpty - fixedCells - rowCells);
        long long columns = 0;
        for (int columnCells = least; columnCells <= most; ++columnCells) {
          columns += static_cast<long long>(columnsByCells_[static_cast<std::size_t>(columnCells)].size());
        }
        if (columns == 0) continue;
        for (long long r : rowsByCells_[static_cast<std::size_t>(rowCells)]) {
          pieces_.push_back({static_cast<int>(x), r, least, most});
          sets_ += columns;
        }
      }
    }
  }

  std::size_t pieceCount() const { return pieces_.size(); }
  long long setCount() const { return sets_; }

  EnumerateResult Run(std::size_t p) const {
    const Piece& piece = pieces_[p];
    EnumerateResult out;
    const int base = static_cast<int>(options_.size());
    const Digits rowDigits = DigitsOf(piece.rows, base, side_ - 1);
    std::vector<Line> lines;
    for (int row = 0, digit = 0; row < side_; ++row) {
      if (row == exitRow_) continue;
      const int option = rowDigits[static_cast<std::size_t>(digit++)];
      if (option != 0) {
        lines.push_back({&rowPlaces_[static_cast<std::size_t>(row)][static_cast<std::size_t>(option)], true, row});
      }
    }
    if (piece.exitOption != 0) {
      lines.push_back({&exitPlaces_[static_cast<std::size_t>(piece.exitOption)], true, exitRow_});
    }
    const std::size_t rowLines = lines.size();
    const Mask mainMask = (Mask{3} << (side_ - 2)) << (exitRow_ * side_);
    std::vector<int> order;
    std::vector<int> pick;
    for (int columnCells = piece.leastColumnCells; columnCells <= piece.mostColumnCells; ++columnCells) {
      for (long long c : columnsByCells_[static_cast<std::size_t>(columnCells)]) {
        lines.resize(rowLines);
        const Digits columnDigits = DigitsOf(c, base, side_);
        for (int column = 0; column < side_; ++column) {
          const int option = columnDigits[static_cast<std::size_t>(column)];
          if (option != 0) {
            lines.push_back(
                {&columnPlaces_[static_cast<std::size_t>(column)][static_cast<std::size_t>(option)], false, column});
          }
        }
        ++out.tried;
        // The line with the fewest places first: a set that cannot stand fails soonest that way.
        order.resize(lines.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
          return lines[static_cast<std::size_t>(a)].places->masks.size() <
                 lines[static_cast<std::size_t>(b)].places->masks.size();
        });
        pick.assign(lines.size(), 0);
        if (!PlaceLines(lines, order, 0, mainMask, pick)) continue;
        ++out.placed;
        Measure(WonBoard(lines, pick), out);
        if (!out.error.empty()) return out;
      }
    }
    return out;
  }

 private:
  // The cells the choices of `lines` lines, packed as digits, take.
  int Cells(long long choices, int lines) const {
    int cells = 0;
    const Digits digits = DigitsOf(choices, static_cast<int>(options_.size()), lines);
    for (int i = 0; i < lines; ++i)
      cells += CellsOf(options_[static_cast<std::size_t>(digits[static_cast<std::size_t>(i)])]);
    return cells;
  }

  // The board text of the won board the search found: the main car on the exit, every line's
  // cars where they were placed.
  std::string WonBoard(const std::vector<Line>& lines, const std::vector<int>& pick) const {
    std::string cells(static_cast<std::size_t>(side_ * side_), '.');
    cells[static_cast<std::size_t>(exitRow_ * side_ + side_ - 2)] = 'A';
    cells[static_cast<std::size_t>(exitRow_ * side_ + side_ - 1)] = 'A';
    char letter = 'B';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      for (const Car& car : line.places->cars[static_cast<std::size_t>(pick[i])]) {
        for (int k = 0; k < car.length; ++k) {
          const int along = car.start + k;
          const int cell = line.horizontal ? line.index * side_ + along : along * side_ + line.index;
          cells[static_cast<std::size_t>(cell)] = letter;
        }
        ++letter;
        if (letter == 'O' || letter == 'X') ++letter;
      }
    }
    std::string text;
    for (int row = 0; row < side_; ++row) {
      if (row) text += '/';
      text.append(cells, static_cast<std::size_t>(row * side_), static_cast<std::size_t>(side_));
    }
    return text;
  }

  // The hardest board of the set that the won board `text` holds.
  void Measure(const std::string& text, EnumerateResult& out) const {
    std::string why;
    const std::optional<CarDataList> level = BoardText::Parse(text, &why);
    std::optional<LevelBoard> board;
    if (level) board = LevelBoard::Make(*level, &why);
    std::optional<SlideGraph> graph;
    if (board) graph = SlideGraph::Make(*board, &why);
    if (!graph) {
      out.error = "cannot search the set of " + text + ": " + why;
      return;
    }
    const LevelCluster cluster = LevelCluster::FromWon(*graph, request_.maxStates);
    if (cluster.truncated) {
      ++out.givenUp;
      out.givenUpBoards.push_back(text);
      return;
    }
    const std::size_t d = static_cast<std::size_t>(cluster.maxDist);
    if (out.histogram.size() <= d) out.histogram.resize(d + 1, 0);
    ++out.histogram[d];
    if (cluster.maxDist < request_.minMoves) return;
    EnumeratedSet set;
    set.moves = cluster.maxDist;
    set.level = graph->LevelAt(cluster.states[cluster.hardest]);
    set.board = BoardText::Format(set.level, "/");
    out.found.push_back(std::move(set));
  }

  EnumerateRequest request_;
  int side_;
  int exitRow_;
  std::vector<Lengths> options_;                        // of every row but the exit row, and of every column
  std::vector<Lengths> exitOptions_;                    // of the exit row, beside the main car
  std::vector<std::vector<LinePlaces>> rowPlaces_;      // [row][option]
  std::vector<std::vector<LinePlaces>> columnPlaces_;   // [column][option]
  std::vector<LinePlaces> exitPlaces_;                  // [option], left of the main car
  std::vector<std::vector<long long>> rowsByCells_;     // the other rows' choices by their cells
  std::vector<std::vector<long long>> columnsByCells_;  // the columns' choices by their cells
  std::vector<Piece> pieces_;
  long long sets_ = 0;  // the sets of all the pieces
};

}  // namespace

bool LevelEnumerator::Valid(const EnumerateRequest& request, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!LevelRules::IsShownSide(request.side)) {
    return fail("the side must be from " + std::to_string(LevelRules::kMinSide) + " to " +
                std::to_string(LevelRules::kMaxSide));
  }
  const int most = request.side * request.side - LevelRules::kMainCarSize;
  if (request.minEmpty < 0 || request.maxEmpty > most || request.minEmpty > request.maxEmpty) {
    return fail("the empty cells must be a range from 0 to " + std::to_string(most) + " on side " +
                std::to_string(request.side) + ", the smaller first");
  }
  if (request.maxStates == 0) return fail("the state limit must be at least 1");
  if (error) error->clear();
  return true;
}

EnumerateResult LevelEnumerator::Run(const EnumerateRequest& request,
                                     const std::function<void(const std::string&)>& progress) {
  EnumerateResult result;
  if (!Valid(request, &result.error)) return result;
  const Enumeration enumeration(request);
  const std::size_t count = enumeration.pieceCount();
  std::vector<EnumerateResult> pieces(count);
  std::atomic<std::size_t> done{0};
  std::atomic<long long> tried{0};
  std::atomic<long long> placed{0};
  std::atomic<long long> givenUp{0};
  std::mutex reportMutex;
  const auto start = std::chrono::steady_clock::now();
  auto lastReport = start;
  LevelJobs::ForEach(count, request.jobs, [&](std::size_t p) {
    pieces[p] = enumeration.Run(p);
    tried += pieces[p].tried;
    placed += pieces[p].placed;
    givenUp += pieces[p].givenUp;
    const std::size_t finished = ++done;
    if (!progress) return;
    std::lock_guard<std::mutex> lock(reportMutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastReport < std::chrono::seconds(10) && finished != count) return;
    lastReport = now;
    std::ostringstream line;
    line << tried.load() << " of " << enumeration.setCount() << " sets tried, " << placed.load() << " placed, "
         << givenUp.load() << " given up, " << std::chrono::duration_cast<std::chrono::seconds>(now - start).count()
         << " s";
    progress(line.str());
  });
  for (EnumerateResult& piece : pieces) {
    if (!piece.error.empty() && result.error.empty()) result.error = piece.error;
    result.tried += piece.tried;
    result.placed += piece.placed;
    result.givenUp += piece.givenUp;
    if (result.histogram.size() < piece.histogram.size()) result.histogram.resize(piece.histogram.size(), 0);
    for (std::size_t d = 0; d < piece.histogram.size(); ++d) result.histogram[d] += piece.histogram[d];
    for (EnumeratedSet& set : piece.found) result.found.push_back(std::move(set));
    for (std::string& board : piece.givenUpBoards) result.givenUpBoards.push_back(std::move(board));
  }
  std::sort(result.found.begin(), result.found.end(), [](const EnumeratedSet& a, const EnumeratedSet& b) {
    return a.moves != b.moves ? a.moves > b.moves : a.board < b.board;
  });
  std::sort(result.givenUpBoards.begin(), result.givenUpBoards.end());
  return result;
}
