#include "game/puzzle/model/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <unordered_map>

#include "game/puzzle/model/LevelBoard.h"
#include "game/puzzle/model/LevelCluster.h"
#include "game/puzzle/model/LevelJobs.h"
#include "game/puzzle/model/LevelRules.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/puzzle/model/SlideGraph.h"

namespace {

// A car as the search sees it: a run of cells, no look, no facing.
struct Piece {
  int size = 2;
  bool horizontal = true;
  Cell topLeft;
  bool operator==(const Piece& other) const = default;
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

// The exact pieces of a board, in order, as a map key.
std::string PiecesKey(const Board& b) {
  std::string key;
  key.reserve(b.pieces.size() * 4);
  for (const Piece& p : b.pieces) {
    key += static_cast<char>(p.size);
    key += static_cast<char>(p.horizontal ? 1 : 0);
    key += static_cast<char>(p.topLeft.x);
    key += static_cast<char>(p.topLeft.y);
  }
  return key;
}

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
  for (const glm::vec2& p : LevelRules::GetCarAllPos(car))
    cells.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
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

// One car of random size and axis at a random free place, in up to 40 tries; false when none fit.
bool AddRandomPiece(Board& b, LevelRandom& rng, const Shape& shape, int side, Cell exit) {
  for (int tries = 0; tries < 40; ++tries) {
    Piece p;
    p.size = rng.Chance(shape.truckPercent) ? 3 : 2;
    p.horizontal = rng.Chance(50);
    const int cross = rng.Below(side);
    // A crosswise car on the exit row could never let the main car through.
    if (p.horizontal && cross == exit.y) continue;
    const int along = rng.Below(side - p.size + 1);
    p.topLeft = p.horizontal ? Cell{along, cross} : Cell{cross, along};
    if (!b.Free(p)) continue;
    b.pieces.push_back(p);
    return true;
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

void LevelGenerator::SetJobs(int jobs) {
  const int threads = LevelJobs::Resolve(jobs);
  pool_ = threads > 1 ? std::make_shared<LevelJobs::Pool>(threads) : nullptr;
}

void LevelGenerator::SetPool(std::shared_ptr<LevelJobs::Pool> pool) {
  pool_ = pool && pool->size() > 1 ? std::move(pool) : nullptr;
}

void LevelGenerator::Remember(const CarDataList& level) { seen_.insert(LinesKey(level)); }

bool LevelGenerator::Seen(const CarDataList& level) const { return seen_.count(LinesKey(level)) > 0; }

std::optional<CarDataList> LevelGenerator::Next(const GenerateBand& band) {
  if (!ValidBand(band, nullptr)) return std::nullopt;
  const Shape shape = ShapeOf(band.side);
  const Cell exit = LevelRules::ExitCell(band.side);

  auto randomBoard = [&](LevelRandom& rng) {
    Board b;
    b.side = band.side;
    Piece main;
    main.topLeft = {rng.Below(band.side - 2), exit.y};  // never already on the exit
    b.pieces.push_back(main);
    const int want = rng.Between(shape.minCars, shape.maxCars);
    while (static_cast<int>(b.pieces.size()) - 1 < want && AddRandomPiece(b, rng, shape, band.side, exit)) {
    }
    return b;
  };
  // A search called off (`stop`) comes out truncated, and its score is never used.
  auto score = [&](const Board& b, LevelCluster* out, const std::atomic<bool>* stop) {
    const CarDataList level = b.Level();
    if (seen_.count(LinesKey(level))) return -1;
    std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
    if (!board) return -1;
    std::optional<SlideGraph> graph = SlideGraph::Make(*board, nullptr);
    if (!graph) return -1;
    LevelCluster::Explore(*graph, kMaxClusterStates, *out, stop);
    return out->truncated ? -1 : out->maxDist;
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

  // The climb: start from a random board, and step from the hardest board of its cluster to one
  // car more, one fewer or one moved, taking the step when the new cluster is no easier; start
  // afresh after too many steps, or too many without a gain. All of it is one chain of random
  // numbers, and a step taken changes what every later step draws. Most steps are not taken, so
  // the steps after the one being decided are drawn ahead as though none were, and searched
  // ahead on the pool's threads while the first is decided. A search ahead that ends with a step
  // that would be taken settles the climb behind it, if the steps before it are not taken: the
  // steps after it in its line are called off, and the steps from the board it stands on are
  // drawn and searched in a line of their own, ahead of the decision. When a climb would run out
  // of steps, the board the next one starts from is drawn and searched ahead the same way. The
  // steps taken, and so the levels, are those of one step at a time, for any number of threads.
  struct Ahead {
    enum class Kind { kStart, kStep, kSame, kRefused } kind = Kind::kStep;
    Board board;
    LevelRandom rng{0};  // the random numbers as they stand once this board was drawn
    int score = -1;
    bool searched = false;  // handed to the pool
    LevelCluster cluster;
    std::atomic<bool> stop{false};
    LevelJobs::Pool::Task task;
  };
  // Where the climb stands, if every step drawn ahead before this line's first is not taken and
  // the one it starts from is; the first line is where the climb stands for sure.
  struct Line {
    Board current;
    LevelCluster cluster;
    int currentScore = -1;
    int stale = 0;
    int step = 0;
    int restart = -1;  // the climb under way
    LevelRandom rng{0};
    bool inBand = false;  // the climb has reached the band: a level is taken from here
    // What is drawn next: the steps from `current`, or the board of the next climb.
    LevelRandom drawRng{0};
    int drawnSteps = 0;  // steps in `ahead`
    bool drawStart = true;
    bool drawClosed = false;  // the next draw waits for one ahead to be decided
    bool branched = false;    // the next line starts from the last of `ahead`
    std::deque<std::unique_ptr<Ahead>> ahead;
  };
  LevelJobs::Pool inPlace(1);
  LevelJobs::Pool& pool = pool_ ? *pool_ : inPlace;
  const int window = pool.size();
  // With two threads the caller is half of them: while it waits for a step it searches one handed
  // in. With more, it stays free to decide each step as soon as it ends (searching too made three
  // threads a tenth slower, four a fifth).
  const bool helps = window < 3;
  std::deque<std::unique_ptr<Line>> lines;
  std::vector<std::unique_ptr<Ahead>> calledOff;  // searches called off that may still be running
  std::vector<std::unique_ptr<Ahead>> spare;      // done with, kept for their clusters' memory

  // The score of every board searched in this call: a climb often makes the same board again, and
  // one known to score below the board it would replace needs no second search.
  std::unordered_map<std::string, int> known;

  auto fresh = [&] {
    if (spare.empty()) return std::make_unique<Ahead>();
    std::unique_ptr<Ahead> a = std::move(spare.back());
    spare.pop_back();
    a->score = -1;
    a->searched = false;
    a->stop.store(false, std::memory_order_relaxed);
    return a;
  };
  auto callOff = [&](std::unique_ptr<Ahead> a) {
    if (a->searched) {
      a->stop.store(true, std::memory_order_relaxed);
      if (!pool.Withdraw(a->task)) {
        calledOff.push_back(std::move(a));
        return;
      }
    }
    spare.push_back(std::move(a));
  };
  auto reap = [&] {
    for (std::size_t i = 0; i < calledOff.size();) {
      if (!calledOff[i]->task.done()) {
        ++i;
        continue;
      }
      spare.push_back(std::move(calledOff[i]));
      calledOff[i] = std::move(calledOff.back());
      calledOff.pop_back();
    }
  };
  auto callOffLines = [&](std::size_t from) {
    while (lines.size() > from) {
      for (std::unique_ptr<Ahead>& a : lines.back()->ahead) callOff(std::move(a));
      lines.pop_back();
    }
    reap();
  };
  auto running = [&] {
    int n = 0;
    for (const auto& line : lines) {
      for (const auto& a : line->ahead) n += a->searched && !a->task.done() ? 1 : 0;
    }
    return n;
  };
  auto search = [&](Ahead& a) {
    a.searched = true;
    a.task.Set([&score, p = &a] { p->score = score(p->board, &p->cluster, &p->stop); });
    pool.Submit(a.task);
  };
  // A new line of draws from where `line` stands.
  auto drawFrom = [](Line& line, bool start) {
    line.drawRng = line.rng;
    line.drawnSteps = 0;
    line.drawStart = start;
    line.drawClosed = false;
  };
  // Draws the next board ahead in `line`; false when nothing more can be drawn now.
  auto drawOne = [&](Line& line) -> bool {
    if (line.drawClosed || line.branched || line.inBand) return false;
    if (!line.drawStart &&
        (line.step + line.drawnSteps > kClimbSteps || line.stale + line.drawnSteps > kStaleSteps)) {
      line.drawStart = true;
    }
    if (line.drawStart && line.restart + 1 >= kRestarts) return false;
    std::unique_ptr<Ahead> a = fresh();
    if (line.drawStart) {
      a->kind = Ahead::Kind::kStart;
      a->board = randomBoard(line.drawRng);
      a->rng = line.drawRng;
      search(*a);
      line.drawClosed = true;  // the new climb stands on what its search finds
    } else {
      Board next = line.current;
      LevelRandom& rng = line.drawRng;
      const int others = static_cast<int>(next.pieces.size()) - 1;
      const int op = rng.Below(3);
      if ((op == 0 || op == 2) && others > shape.minCars) next.pieces.erase(next.pieces.begin() + 1 + rng.Below(others));
      if ((op == 1 || op == 2) && static_cast<int>(next.pieces.size()) - 1 < shape.maxCars) {
        AddRandomPiece(next, rng, shape, band.side, exit);
      }
      a->rng = rng;
      ++line.drawnSteps;
      if (next.pieces == line.current.pieces) {
        // Nothing changed (no car could be added or taken away): the same cluster, seen from the
        // board the climb stands on, which is always taken when it has a score.
        if (line.currentScore >= 0) {
          a->kind = Ahead::Kind::kSame;
          a->cluster = line.cluster.Reroot(line.cluster.hardest);
          a->score = a->cluster.maxDist;
          line.drawClosed = true;
        } else {
          a->kind = Ahead::Kind::kRefused;
        }
        a->board = std::move(next);
      } else if (const auto it = known.find(PiecesKey(next));
                 it != known.end() && (it->second < 0 || it->second < line.currentScore)) {
        a->kind = Ahead::Kind::kRefused;
        a->score = it->second;
        a->board = std::move(next);
      } else {
        a->kind = Ahead::Kind::kStep;
        a->board = std::move(next);
        search(*a);
      }
    }
    line.ahead.push_back(std::move(a));
    return true;
  };
  // Whether `a`, drawn in `line` and decided, is taken.
  auto taken = [](const Line& line, const Ahead& a) {
    switch (a.kind) {
      case Ahead::Kind::kStart:
      case Ahead::Kind::kSame: return true;
      case Ahead::Kind::kRefused: return false;
      case Ahead::Kind::kStep: return a.score >= 0 && a.score >= line.currentScore;
    }
    return false;
  };
  // Where the climb stands once `line`'s k-th board ahead is taken after the ones before it were
  // not; the board's cluster moves to the new line.
  auto after = [&](Line& line, std::size_t k) {
    Ahead& a = *line.ahead[k];
    auto next = std::make_unique<Line>();
    next->rng = a.rng;
    if (a.kind == Ahead::Kind::kStart) {
      next->restart = line.restart + 1;
      next->current = a.board;
      std::swap(next->cluster, a.cluster);
      next->currentScore = a.score;
      if (next->currentScore >= 0) next->current = standAt(next->current, next->cluster.states[next->cluster.hardest]);
      next->stale = 0;
      next->step = 0;
    } else {
      next->restart = line.restart;
      const int stale = line.stale + static_cast<int>(k);
      next->stale = a.score > line.currentScore ? 0 : stale + 1;
      next->step = line.step + static_cast<int>(k) + 1;
      next->current = standAt(a.board, a.cluster.states[a.cluster.hardest]);
      std::swap(next->cluster, a.cluster);
      next->currentScore = a.score;
    }
    const bool climbing = next->step <= kClimbSteps && next->stale <= kStaleSteps;
    next->inBand = climbing && next->currentScore >= band.minMoves;
    drawFrom(*next, !climbing);
    return next;
  };
  // Opens a line behind the last one when a board ahead in it is decided and would be taken.
  auto branch = [&] {
    Line& last = *lines.back();
    if (last.branched || last.inBand) return false;
    for (std::size_t k = 0; k < last.ahead.size(); ++k) {
      const Ahead& a = *last.ahead[k];
      if (a.searched && !a.task.done()) continue;
      if (!taken(last, a)) continue;
      while (last.ahead.size() > k + 1) {
        callOff(std::move(last.ahead.back()));
        last.ahead.pop_back();
      }
      last.branched = true;
      lines.push_back(after(last, k));
      return true;
    }
    return false;
  };
  // Whether drawOne can draw in `line` now.
  auto canDraw = [&](const Line& line) {
    if (line.drawClosed || line.branched || line.inBand) return false;
    const bool start = line.drawStart || line.step + line.drawnSteps > kClimbSteps ||
                       line.stale + line.drawnSteps > kStaleSteps;
    return !start || line.restart + 1 < kRestarts;
  };
  // Fills the pool's threads with the draws likeliest to be needed: a line stands when the steps
  // before it are not taken and the one it starts from is; a step still searched is taken about
  // two times in five, one decided is known. The first line always has a step drawn, so that the
  // climb can go on.
  auto topUp = [&] {
    constexpr double kNotTaken = 0.6;
    if (lines.front()->ahead.empty()) drawOne(*lines.front());
    int free = window - running();
    while (free > 0) {
      Line* best = nullptr;
      double bestChance = 0;
      double stands = 1;  // the chance that the line stands
      for (auto& line : lines) {
        double chance = stands;  // that its next draw is needed
        double beforeLast = stands;
        for (std::size_t k = 0; k < line->ahead.size(); ++k) {
          const Ahead& a = *line->ahead[k];
          const double notTaken = a.searched && !a.task.done() ? kNotTaken : (taken(*line, a) ? 0.0 : 1.0);
          if (k + 1 < line->ahead.size()) beforeLast *= notTaken;
          chance *= notTaken;
        }
        if (chance > bestChance && canDraw(*line)) {
          best = line.get();
          bestChance = chance;
        }
        stands = beforeLast;
      }
      if (best == nullptr || !drawOne(*best)) break;
      if (best->ahead.back()->searched) --free;
    }
  };

  {
    auto first = std::make_unique<Line>();
    first->rng = rng_;
    drawFrom(*first, true);
    lines.push_back(std::move(first));
  }
  for (;;) {
    topUp();
    Line& line = *lines.front();
    if (line.inBand) {
      // In the band: a board of the cluster at a distance drawn from the band.
      callOffLines(1);
      rng_ = line.rng;
      const LevelCluster& cluster = line.cluster;
      const int target = rng_.Between(band.minMoves, std::min(band.maxMoves, cluster.maxDist));
      std::vector<std::size_t> at;
      for (std::size_t i = 0; i < cluster.dist.size(); ++i) {
        if (cluster.dist[i] == target) at.push_back(i);
      }
      const std::size_t pick = at[static_cast<std::size_t>(rng_.Below(static_cast<int>(at.size())))];
      CarDataList level = standAt(line.current, cluster.states[pick]).Level();
      Dress(level);
      if (static_cast<int>(level.steps.size()) != target) {  // cannot happen; never ship a doubt
        line.inBand = false;
        line.rng = rng_;
        drawFrom(line, true);
        continue;
      }
      callOffLines(0);
      for (std::unique_ptr<Ahead>& late : calledOff) pool.Wait(late->task);
      Remember(level);
      return level;
    }
    if (line.ahead.empty()) break;  // every climb made, none reached the band
    Ahead& a = *line.ahead.front();
    if (a.searched && !a.task.done() && !pool.TryRun(a.task)) {
      // Searched on another thread: meanwhile, open lines behind what is already decided, keep
      // the threads whose searches ended busy, and with few threads search too.
      for (int spin = 0; !a.task.done(); ++spin) {
        if (branch() || (spin & 31) == 31 || (helps && pool.RunQueued())) {
          topUp();
        } else {
          LevelJobs::Relax(spin);
        }
      }
    }
    std::unique_ptr<Ahead> decided = std::move(line.ahead.front());
    line.ahead.pop_front();
    if (decided->kind == Ahead::Kind::kStep) known[PiecesKey(decided->board)] = decided->score;
    if (!taken(line, *decided)) {
      line.rng = decided->rng;
      ++line.stale;
      ++line.step;
      --line.drawnSteps;
      spare.push_back(std::move(decided));
      continue;
    }
    if (line.branched && line.ahead.empty()) {
      // The line behind starts from this very board: it becomes where the climb stands.
      lines.pop_front();
    } else {
      callOffLines(1);
      for (std::unique_ptr<Ahead>& rest : line.ahead) callOff(std::move(rest));
      line.ahead.clear();
      line.ahead.push_back(std::move(decided));
      std::unique_ptr<Line> next = after(line, 0);
      line.ahead.clear();
      lines.front() = std::move(next);
      reap();
      continue;
    }
    spare.push_back(std::move(decided));
    reap();
  }
  callOffLines(0);
  for (std::unique_ptr<Ahead>& late : calledOff) pool.Wait(late->task);
  return std::nullopt;
}

std::optional<CarDataList> LevelGenerator::Hardest(const GenerateBand& band) {
  std::vector<CarDataList> levels = Climb(band);
  if (levels.empty()) return std::nullopt;
  return std::move(levels.front());
}

std::vector<CarDataList> LevelGenerator::Climb(const GenerateBand& band) {
  if (!ValidBand(band, nullptr)) return {};
  // A set of cars whose won boards reach more than this is too loose to be hard; give it up.
  constexpr std::size_t kMaxStates = 600'000;
  constexpr int kSteps = 1500;
  constexpr int kStale = 120;
  Shape shape = ShapeOf(band.side);
  if (band.side == 6) shape = {10, 15, 30};
  const Cell exit = LevelRules::ExitCell(band.side);

  auto randomPiece = [&](Board& b) { return AddRandomPiece(b, rng_, shape, band.side, exit); };
  struct Scored {
    int score = -1;
    SlideGraph::State hardest = 0;
    std::vector<int> along;  // per piece, where it stands on the hardest board
  };
  auto score = [&](const Board& b) {
    Scored out;
    const CarDataList level = b.Level();
    if (seen_.count(LinesKey(level))) return out;
    std::optional<LevelBoard> board = LevelBoard::Make(level, nullptr);
    if (!board) return out;
    std::optional<SlideGraph> graph = SlideGraph::Make(*board, nullptr);
    if (!graph) return out;
    const LevelCluster cluster = LevelCluster::FromWon(*graph, kMaxStates);
    if (cluster.truncated || cluster.maxDist < 0) return out;
    // Within the band: the farthest board no farther than its top.
    std::size_t at = cluster.hardest;
    if (cluster.maxDist > band.maxMoves) {
      for (std::size_t i = cluster.states.size(); i-- > 0;) {
        if (cluster.dist[i] <= band.maxMoves) {
          at = i;
          break;
        }
      }
    }
    out.score = cluster.dist[at];
    out.hardest = cluster.states[at];
    for (std::size_t i = 0; i < b.pieces.size(); ++i)
      out.along.push_back(SlideGraph::Offset(out.hardest, static_cast<int>(i)));
    return out;
  };
  auto standAt = [](Board b, const Scored& s) {
    for (std::size_t i = 0; i < b.pieces.size(); ++i) {
      Piece& p = b.pieces[i];
      (p.horizontal ? p.topLeft.x : p.topLeft.y) = s.along[i];
    }
    return b;
  };

  Board current;
  current.side = band.side;
  Piece main;
  main.topLeft = {0, exit.y};
  current.pieces.push_back(main);
  const int want = rng_.Between(shape.minCars, shape.maxCars);
  while (static_cast<int>(current.pieces.size()) - 1 < want && randomPiece(current)) {
  }
  // Every set of cars the climb meets whose hardest board is in the band, standing on that board:
  // most are met near the top of the climb, one car away from each other.
  std::vector<std::pair<Board, int>> met;
  std::set<std::string> metLines;
  auto meet = [&](const Board& b, const Scored& s) {
    if (s.score < band.minMoves) return;
    const Board at = standAt(b, s);
    if (metLines.insert(LinesKey(at.Level())).second) met.emplace_back(at, s.score);
  };
  Scored best = score(current);
  if (best.score >= 0) current = standAt(current, best);
  meet(current, best);
  int stale = 0;
  for (int step = 0; step < kSteps && stale < kStale; ++step) {
    // One car more, one fewer, or one moved to another line.
    Board next = current;
    const int others = static_cast<int>(next.pieces.size()) - 1;
    const int op = rng_.Below(3);
    if ((op == 0 || op == 2) && others > shape.minCars) next.pieces.erase(next.pieces.begin() + 1 + rng_.Below(others));
    if ((op == 1 || op == 2) && static_cast<int>(next.pieces.size()) - 1 < shape.maxCars) randomPiece(next);
    if (next.pieces == current.pieces) {
      ++stale;
      continue;
    }
    const Scored s = score(next);
    meet(next, s);
    if (s.score >= 0 && s.score >= best.score) {
      stale = s.score > best.score ? 0 : stale + 1;
      current = standAt(next, s);
      best = s;
    } else {
      ++stale;
    }
  }
  // The hardest first (the first met of that score), then the others in the order met.
  std::stable_sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<CarDataList> levels;
  for (auto& [board, moves] : met) {
    CarDataList level = board.Level();
    Dress(level);
    if (static_cast<int>(level.steps.size()) != moves) continue;  // cannot happen; never ship a doubt
    Remember(level);
    levels.push_back(std::move(level));
  }
  return levels;
}

std::vector<CarDataList> LevelGenerator::ManyHardest(std::uint64_t seed, const GenerateBand& band, int count, int jobs,
                                                     int maxClimbs, std::string* error,
                                                     const std::function<void(const CarDataList&)>& found) {
  std::vector<CarDataList> levels;
  if (error) error->clear();
  if (!ValidBand(band, error)) return levels;
  std::set<std::string> taken;
  const int batch = std::max(1, LevelJobs::Resolve(jobs)) * 2;
  for (int first = 0; first < maxClimbs && static_cast<int>(levels.size()) < count; first += batch) {
    const int n = std::min(batch, maxClimbs - first);
    std::vector<std::vector<CarDataList>> made(static_cast<std::size_t>(n));
    LevelJobs::ForEach(static_cast<std::size_t>(n), jobs, [&](std::size_t i) {
      LevelRandom mix(seed ^ (0x9e3779b97f4a7c15ull * (static_cast<std::uint64_t>(first) + i + 1)));
      LevelGenerator climb(mix.Next());
      made[i] = climb.Climb(band);
    });
    for (std::vector<CarDataList>& climbed : made) {
      for (CarDataList& level : climbed) {
        if (static_cast<int>(levels.size()) >= count) break;
        if (!taken.insert(LinesKey(level)).second) continue;  // two climbs met on one set of cars
        if (found) found(level);
        levels.push_back(std::move(level));
      }
    }
  }
  if (static_cast<int>(levels.size()) < count && error) {
    *error = "found only " + std::to_string(levels.size()) + " of " + std::to_string(count) + " levels of side " +
             std::to_string(band.side) + " with " + std::to_string(band.minMoves) + " to " +
             std::to_string(band.maxMoves) + " moves in " + std::to_string(maxClimbs) + " climbs";
  }
  std::stable_sort(levels.begin(), levels.end(),
                   [](const CarDataList& a, const CarDataList& b) { return a.steps.size() < b.steps.size(); });
  return levels;
}

std::vector<CarDataList> LevelGenerator::Around(const CarDataList& level, const GenerateBand& band, std::uint64_t seed,
                                                bool moves) {
  // A set of cars whose won boards reach more than this is too loose to be hard; give it up.
  constexpr std::size_t kMaxStates = 600'000;
  std::vector<CarDataList> found;
  LevelGenerator dresser(seed);
  auto tryCars = [&](CarDataList cars) {
    cars.steps.clear();
    const std::optional<LevelBoard> board = LevelBoard::Make(cars, nullptr);
    if (!board) return;
    const std::optional<SlideGraph> graph = SlideGraph::Make(*board, nullptr);
    if (!graph) return;
    const LevelCluster cluster = LevelCluster::FromWon(*graph, kMaxStates);
    if (cluster.truncated || cluster.maxDist < band.minMoves || cluster.maxDist > band.maxMoves) return;
    CarDataList hardest = graph->LevelAt(cluster.states[cluster.hardest]);
    dresser.Dress(hardest);
    if (static_cast<int>(hardest.steps.size()) != cluster.maxDist) return;  // never ship a doubt
    found.push_back(std::move(hardest));
  };
  // One car more: a car or a truck on each line, in each order among the cars already on that
  // line, standing on the first board of the set where it fits. Where it stands does not matter
  // (the search takes in every board of the new set), but a hard board is crowded: on it most
  // lines have no room, while on other boards of the same cars they do.
  const int side = level.wh;
  const Cell exit = LevelRules::ExitCell(side);
  auto addOne = [&](const CarDataList& base) {
    CarDataList plain = base;
    plain.steps.clear();
    const std::optional<LevelBoard> board = LevelBoard::Make(plain, nullptr);
    if (!board) return;
    const std::optional<SlideGraph> graph = SlideGraph::Make(*board, nullptr);
    if (!graph) return;
    const LevelCluster boards = LevelCluster::FromWon(*graph, kMaxStates);
    if (boards.truncated) return;
    const int n = graph->carCount();
    auto lineOf = [&](int car) {
      const CarRun& run = board->run(car);
      return std::pair<int, int>{run.horizontal ? 1 : 0, run.horizontal ? run.topLeft.y : run.topLeft.x};
    };
    auto cellsOf = [&](bool horizontal, int cross, int along, int size) {
      std::uint64_t mask = 0;
      for (int k = 0; k < size; ++k) {
        const int x = horizontal ? along + k : cross;
        const int y = horizontal ? cross : along + k;
        mask |= std::uint64_t{1} << (y * side + x);
      }
      return mask;
    };
    // The first board where each new car fits, by size, axis, line and order on its line.
    struct Place {
      bool found = false;
      SlideGraph::State state = 0;
      int along = 0;
    };
    constexpr int kOrders = 4;  // at most three cars share a line of six
    std::vector<Place> places(static_cast<std::size_t>(2 * 2 * side * kOrders));
    auto placeOf = [&](int size, int h, int cross, int order) -> Place& {
      return places[static_cast<std::size_t>((((size - 2) * 2 + h) * side + cross) * kOrders + order)];
    };
    int open = 0;
    for (int size = 2; size <= 3; ++size) {
      for (int h = 0; h < 2; ++h) {
        for (int cross = 0; cross < side; ++cross) {
          if (h && cross == exit.y) continue;
          int on = 0;
          for (int i = 0; i < n; ++i) on += lineOf(i) == std::pair<int, int>{h, cross} ? 1 : 0;
          open += on + 1;
        }
      }
    }
    // The won boards are where cars have the most room: the search lists them first.
    for (std::size_t b = 0; b < boards.states.size() && open > 0; ++b) {
      const SlideGraph::State s = boards.states[b];
      std::uint64_t occupied = 0;
      for (int i = 0; i < n; ++i) {
        const auto [h, cross] = lineOf(i);
        occupied |= cellsOf(h == 1, cross, SlideGraph::Offset(s, i), board->run(i).size);
      }
      for (int size = 2; size <= 3; ++size) {
        for (int h = 0; h < 2; ++h) {
          for (int cross = 0; cross < side; ++cross) {
            if (h && cross == exit.y) continue;
            for (int along = 0; along + size <= side; ++along) {
              if (cellsOf(h == 1, cross, along, size) & occupied) continue;
              int order = 0;
              for (int i = 0; i < n; ++i) {
                if (lineOf(i) == std::pair<int, int>{h, cross} && SlideGraph::Offset(s, i) < along) ++order;
              }
              Place& place = placeOf(size, h, cross, order);
              if (place.found) continue;
              place = Place{true, s, along};
              --open;
            }
          }
        }
      }
    }
    for (int size = 2; size <= 3; ++size) {
      for (int h = 0; h < 2; ++h) {
        for (int cross = 0; cross < side; ++cross) {
          for (int order = 0; order < kOrders; ++order) {
            const Place& place = placeOf(size, h, cross, order);
            if (!place.found) continue;
            CarDataList more = graph->LevelAt(place.state);
            CarData car;
            car.size = size;
            car.dir = static_cast<int>(h ? CarDir::Right : CarDir::Down);
            car.id = size == 2 ? 2 : 1;
            const Cell topLeft = h ? Cell{place.along, cross} : Cell{cross, place.along};
            const Cell anchor = LevelRules::AnchorFromTopLeft(topLeft, size, car.dir);
            car.pos = {static_cast<float>(anchor.x), static_cast<float>(anchor.y)};
            more.list.push_back(car);
            tryCars(std::move(more));
          }
        }
      }
    }
  };
  // One car fewer: each car but the main one left out in turn; with `moves`, also put on
  // another line.
  for (std::size_t leave = 0; leave < level.list.size(); ++leave) {
    if (LevelRules::IsMainCar(level.list[leave])) continue;
    CarDataList fewer = level;
    fewer.list.erase(fewer.list.begin() + static_cast<std::ptrdiff_t>(leave));
    if (moves) addOne(fewer);
    tryCars(std::move(fewer));
  }
  addOne(level);
  return found;
}

void LevelGenerator::Dress(CarDataList& level) {
  // The main car first, the others in reading order of their top-left cells, as on a board text.
  std::stable_sort(level.list.begin(), level.list.end(), [](const CarData& a, const CarData& b) {
    const bool am = LevelRules::IsMainCar(a);
    const bool bm = LevelRules::IsMainCar(b);
    if (am != bm) return am;
    const Cell ta =
        LevelRules::TopLeftFromAnchor({static_cast<int>(a.pos.x), static_cast<int>(a.pos.y)}, a.size, a.dir);
    const Cell tb =
        LevelRules::TopLeftFromAnchor({static_cast<int>(b.pos.x), static_cast<int>(b.pos.y)}, b.size, b.dir);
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
