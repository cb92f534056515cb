#include "game/puzzle/model/LevelGenerator.h"

#include <algorithm>
#include <array>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

// A car as the search sees it: a run of cells, no look, no facing.
struct Piece {
  int size = 2;
  bool horizontal = true;
  Cell topLeft;
};

struct Shape {
  int minCars;  // besides the main car
  int maxCars;
  int truckPercent;  // chance that a new car is three cells long
};

Shape ShapeOf(int side) {
  if (side <= 4) return {2, 5, 15};
  if (side == 5) return {4, 9, 25};
  return {9, 14, 30};
}

constexpr std::size_t kMaxClusterStates = 40'000;
constexpr int kClimbSteps = 400;
constexpr int kRestarts = 3000;
constexpr int kStaleSteps = 30;  // climbing steps without a gain before starting afresh

struct Board {
  int side = 6;
  std::vector<Piece> pieces;  // pieces[0] is the main car

  bool Free(const Piece& p, int skip = -1) const {
    for (int k = 0; k < p.size; ++k) {
      const Cell c = p.horizontal ? Cell{p.topLeft.x + k, p.topLeft.y} : Cell{p.topLeft.x, p.topLeft.y + k};
      if (c.x < 0 || c.y < 0 || c.x >= side || c.y >= side) return false;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        const Piece& q = pieces[i];
        const bool on = q.horizontal ? (c.y == q.topLeft.y && c.x >= q.topLeft.x && c.x < q.topLeft.x + q.size)
                                     : (c.x == q.topLeft.x && c.y >= q.topLeft.y && c.y < q.topLeft.y + q.size);
        if (on) return false;
      }
    }
    return true;
  }

  CarDataList Level() const {
    CarDataList level;
    level.wh = side;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      CarData car;
      car.size = p.size;
      car.dir = static_cast<int>(p.horizontal ? CarDir::Right : CarDir::Down);
      car.id = i == 0 ? LevelRules::kMainCarId : (p.size == 2 ? 2 : 1);
      const Cell anchor = LevelRules::AnchorFromTopLeft(p.topLeft, p.size, car.dir);
      car.pos = {static_cast<float>(anchor.x), static_cast<float>(anchor.y)};
      level.list.push_back(car);
    }
    return level;
  }
};

// Cars that share lines share a cluster: the key of the lines, in a fixed order.
std::string LinesKey(const CarDataList& level) {
  std::vector<std::array<int, 3>> lines;
  for (const CarData& car : level.list) {
    const bool h = LevelRules::IsHorizontal(car.dir);
    lines.push_back({car.size, h ? 1 : 0, static_cast<int>(h ? car.pos.y : car.pos.x)});
  }
  std::sort(lines.begin(), lines.end());
  std::string key = std::to_string(level.wh) + ":";
  for (const auto& l : lines) key += std::to_string(l[0]) + std::to_string(l[1]) + std::to_string(l[2]) + ",";
  return key;
}

std::vector<Cell> CellsOf(const CarData& car) {
  std::vector<Cell> cells;
  for (const glm::vec2& p : LevelRules::GetCarAllPos(car)) cells.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
  return cells;
}

bool Touching(const CarData& a, const CarData& b) {
  for (const Cell& p : CellsOf(a)) {
    for (const Cell& q : CellsOf(b)) {
      if (std::abs(p.x - q.x) + std::abs(p.y - q.y) <= 1) return true;
    }
  }
  return false;
}

}  // namespace

bool LevelGenerator::ValidBand(const GenerateBand& band, std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (!LevelRules::IsShownSide(band.side) || band.side > 6) return fail("the generator makes boards of side 4 to 6");
  if (band.minMoves < 1 || band.maxMoves < band.minMoves) return fail("the band needs 1 <= min-moves <= max-moves");
  return true;
}

void LevelGenerator::Remember(const CarDataList& level) { seen_.insert(LinesKey(level)); }

std::optional<CarDataList> LevelGenerator::Next(const GenerateBand& band) {
  if (!ValidBand(band, nullptr)) return std::nullopt;
  const Shape shape = ShapeOf(band.side);
  const Cell exit = LevelRules::ExitCell(band.side);

  auto randomPiece = [&](Board& b) -> bool {
    for (int tries = 0; tries < 40; ++tries) {
      Piece p;
      p.size = rng_.Chance(shape.truckPercent) ? 3 : 2;
      p.horizontal = rng_.Chance(50);
      const int cross = rng_.Below(band.side);
      // A crosswise car on the exit row could never let the main car through.
      if (p.horizontal && cross == exit.y) continue;
      const int along = rng_.Below(band.side - p.size + 1);
      p.topLeft = p.horizontal ? Cell{along, cross} : Cell{cross, along};
      if (!b.Free(p)) continue;
      b.pieces.push_back(p);
      return true;
    }
    return false;
  };
  auto randomBoard = [&]() {
    Board b;
    b.side = band.side;
    Piece main;
    main.topLeft = {rng_.Below(band.side - 2), exit.y};  // never already on the exit
    b.pieces.push_back(main);
    const int want = rng_.Between(shape.minCars, shape.maxCars);
    while (static_cast<int>(b.pieces.size()) - 1 < want && randomPiece(b)) {
    }
    return b;
  };
  auto score = [&](const Board& b, LevelCluster* out) {
    const CarDataList level = b.Level();
    if (seen_.count(LinesKey(level))) return -1;
    std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
    if (!board) return -1;
    std::optional<SlideGraph> graph = SlideGraph::Make(*board, nullptr);
    if (!graph) return -1;
    LevelCluster cluster = LevelCluster::Explore(*graph, kMaxClusterStates);
    if (cluster.truncated) return -1;
    const int best = cluster.maxDist;
    if (out) *out = std::move(cluster);
    return best;
  };

  // The board standing as in a state of its own cluster.
  auto standAt = [&](Board b, SlideGraph::State state) {
    for (std::size_t i = 0; i < b.pieces.size(); ++i) {
      Piece& p = b.pieces[i];
      const int along = SlideGraph::Offset(state, static_cast<int>(i));
      (p.horizontal ? p.topLeft.x : p.topLeft.y) = along;
    }
    return b;
  };

  for (int restart = 0; restart < kRestarts; ++restart) {
    Board current = randomBoard();
    LevelCluster cluster;
    int currentScore = score(current, &cluster);
    if (currentScore >= 0) current = standAt(current, cluster.states[cluster.hardest]);
    int stale = 0;
    for (int step = 0; step <= kClimbSteps && stale <= kStaleSteps; ++step) {
      if (currentScore >= band.minMoves) {
        const int target = rng_.Between(band.minMoves, std::min(band.maxMoves, cluster.maxDist));
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < cluster.dist.size(); ++i) {
          if (cluster.dist[i] == target) at.push_back(i);
        }
        const std::size_t pick = at[static_cast<std::size_t>(rng_.Below(static_cast<int>(at.size())))];
        CarDataList level = standAt(current, cluster.states[pick]).Level();
        Dress(level);
        if (static_cast<int>(level.steps.size()) != target) break;  // cannot happen; never ship a doubt
        Remember(level);
        return level;
      }
      // Climb from the hardest board of the cluster: one car more, one fewer, or one moved.
      Board next = current;
      const int others = static_cast<int>(next.pieces.size()) - 1;
      const int op = rng_.Below(3);
      if ((op == 0 || op == 2) && others > shape.minCars) {
        next.pieces.erase(next.pieces.begin() + 1 + rng_.Below(others));
      }
      if ((op == 1 || op == 2) && static_cast<int>(next.pieces.size()) - 1 < shape.maxCars) randomPiece(next);
      LevelCluster nextCluster;
      const int nextScore = score(next, &nextCluster);
      if (nextScore >= 0 && nextScore >= currentScore) {
        stale = nextScore > currentScore ? 0 : stale + 1;
        current = standAt(next, nextCluster.states[nextCluster.hardest]);
        cluster = std::move(nextCluster);
        currentScore = nextScore;
      } else {
        ++stale;
      }
    }
  }
  return std::nullopt;
}

void LevelGenerator::Dress(CarDataList& level) {
  // The main car first, the others in reading order of their top-left cells, as on a board text.
  std::stable_sort(level.list.begin(), level.list.end(), [](const CarData& a, const CarData& b) {
    const bool am = LevelRules::IsMainCar(a);
    const bool bm = LevelRules::IsMainCar(b);
    if (am != bm) return am;
    const Cell ta = LevelRules::TopLeftFromAnchor({static_cast<int>(a.pos.x), static_cast<int>(a.pos.y)}, a.size, a.dir);
    const Cell tb = LevelRules::TopLeftFromAnchor({static_cast<int>(b.pos.x), static_cast<int>(b.pos.y)}, b.size, b.dir);
    return ta.y != tb.y ? ta.y < tb.y : ta.x < tb.x;
  });
  // Facings first: they move a car's anchor, and the stored steps name anchors.
  std::vector<Cell> topLefts;
  for (CarData& car : level.list) {
    const Cell anchor{static_cast<int>(car.pos.x), static_cast<int>(car.pos.y)};
    const Cell topLeft = LevelRules::TopLeftFromAnchor(anchor, car.size, car.dir);
    const bool h = LevelRules::IsHorizontal(car.dir);
    if (LevelRules::IsMainCar(car)) {
      car.dir = static_cast<int>(CarDir::Right);
    } else {
      car.dir = static_cast<int>(h ? (rng_.Chance(50) ? CarDir::Right : CarDir::Left)
                                   : (rng_.Chance(50) ? CarDir::Down : CarDir::Up));
    }
    const Cell a = LevelRules::AnchorFromTopLeft(topLeft, car.size, car.dir);
    car.pos = {static_cast<float>(a.x), static_cast<float>(a.y)};
  }
  // Looks: each car takes one of the looks least used so far that no touching car wears.
  std::array<int, 16> used{};
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    CarData& car = level.list[i];
    if (LevelRules::IsMainCar(car)) continue;
    const int first = car.size == 2 ? 2 : 1;
    const int last = car.size == 2 ? LevelRules::kLooksOfSize2 : LevelRules::kLooksOfSize3;
    const int slot = car.size == 2 ? 0 : 8;
    std::vector<int> best;
    int bestRank = 1 << 30;
    for (int id = first; id <= last; ++id) {
      bool clash = false;
      for (std::size_t j = 0; j < i; ++j) {
        const CarData& other = level.list[j];
        if (other.size == car.size && other.id == id && Touching(car, other)) clash = true;
      }
      const int rank = (clash ? 100 : 0) + used[static_cast<std::size_t>(slot + id)];
      if (rank < bestRank) {
        bestRank = rank;
        best.clear();
      }
      if (rank == bestRank) best.push_back(id);
    }
    car.id = best[static_cast<std::size_t>(rng_.Below(static_cast<int>(best.size())))];
    ++used[static_cast<std::size_t>(slot + car.id)];
  }
  SolveResult solved = LevelSolver::Solve(level);
  level.steps = solved.steps;
}

std::vector<CarDataList> LevelGenerator::Many(const GenerateBand& band, int count, std::string* error) {
  std::vector<CarDataList> levels;
  if (error) error->clear();
  if (!ValidBand(band, error)) return levels;
  for (int i = 0; i < count; ++i) {
    std::optional<CarDataList> level = Next(band);
    if (!level) {
      if (error) {
        *error = "found only " + std::to_string(levels.size()) + " of " + std::to_string(count) + " levels of side " +
                 std::to_string(band.side) + " with " + std::to_string(band.minMoves) + " to " +
                 std::to_string(band.maxMoves) + " moves";
      }
      break;
    }
    levels.push_back(std::move(*level));
  }
  std::stable_sort(levels.begin(), levels.end(),
                   [](const CarDataList& a, const CarDataList& b) { return a.steps.size() < b.steps.size(); });
  return levels;
}
