#include "game/puzzle/model/LevelCluster.h"

#include <algorithm>
#include <bit>

#include "game/puzzle/model/StateTable.h"

namespace {

// The boards a search has reached, each with its number (its place in the search's list of
// boards), packed in one word a slot: the number plus one above the board's bits, 0 for a free
// slot. One table per thread serves search after search: every search leaves it empty again by
// taking out its own boards, so the next starts without clearing a large table, and a small
// search touches only a few of its slots.
class BoardSlots {
 public:
  // Ready for boards of `keyBits` bits, starting with room for about `expected` boards; with
  // `numbered`, each board is filed under its place in the search's list, else under 0.
  BoardSlots(int keyBits, std::size_t expected, bool numbered) : storage_(Storage()), numbered_(numbered) {
    keyBits_ = keyBits;
    keyMask_ = (std::uint64_t{1} << keyBits) - 1;
    std::size_t capacity = std::size_t{1} << 12;
    while (capacity < 2 * std::min<std::size_t>(expected, std::size_t{1} << 16)) capacity <<= 1;
    Use(capacity);
  }
  // Whether boards of `keyBits` bits leave room beside them for numbers up to `maxNumber`.
  static bool Fits(int keyBits, std::size_t maxNumber) {
    return keyBits < 64 && maxNumber < StateTable::kNone && ((std::uint64_t{maxNumber} + 1) >> (64 - keyBits)) == 0;
  }

  // Where probing for `key` starts, fetched ahead so that the probes of several moves wait on
  // memory at once.
  std::size_t Home(std::uint64_t key) const {
    const std::size_t slot = Slot(key);
    __builtin_prefetch(slots_ + slot);
    return slot;
  }
  // The number filed under `key`, or kNone after filing it under `number`; `slot` is its Home.
  std::uint32_t Insert(std::uint64_t key, std::size_t slot, std::uint32_t number) {
    for (std::uint64_t s; (s = slots_[slot]) != 0; slot = (slot + 1) & mask_) {
      if ((s & keyMask_) == key) return static_cast<std::uint32_t>((s >> keyBits_) - 1);
    }
    slots_[slot] = ((std::uint64_t{number} + 1) << keyBits_) | key;
    return StateTable::kNone;
  }
  // To be told after each board filed: `boards` lists all `count` of them in the order filed.
  // True when the table grew, which moves every board's Home.
  bool Filed(const SlideGraph::State* boards, std::size_t count) {
    if (count <= limit_) return false;
    Grow(boards, count);
    return true;
  }
  // Takes the `count` boards of this search out again, newest first: each is then still where
  // probing from its home slot finds it.
  void Empty(const SlideGraph::State* boards, std::size_t count) {
    if (count > (mask_ + 1) / 8) {
      std::fill(slots_, slots_ + mask_ + 1, 0);
      return;
    }
    for (std::size_t i = count; i-- > 0;) {
      std::size_t slot = Slot(boards[i]);
      while (slots_[slot] == 0 || (slots_[slot] & keyMask_) != boards[i]) slot = (slot + 1) & mask_;
      slots_[slot] = 0;
    }
  }

 private:
  static std::vector<std::uint64_t>& Storage() {
    thread_local std::vector<std::uint64_t> slots;  // all free between searches
    return slots;
  }
  // Fibonacci hashing: the top bits of the product depend on every bit of the board.
  std::size_t Slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
  }
  void Use(std::size_t capacity) {
    if (storage_.size() < capacity) storage_.resize(capacity, 0);
    slots_ = storage_.data();
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    limit_ = capacity / 2;  // linear probing stays short up to half full
  }
  void Grow(const SlideGraph::State* boards, std::size_t count) {
    std::fill(slots_, slots_ + mask_ + 1, 0);
    Use((mask_ + 1) * 2);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t slot = Slot(boards[i]);
      while (slots_[slot] != 0) slot = (slot + 1) & mask_;
      slots_[slot] = ((std::uint64_t{numbered_ ? i : 0} + 1) << keyBits_) | boards[i];
    }
  }

  std::vector<std::uint64_t>& storage_;
  std::uint64_t* slots_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t limit_ = 0;
  std::uint64_t keyMask_ = 0;
  int keyBits_ = 0;
  int shift_ = 64;
  bool numbered_ = true;
};

// Big enough for the generator's clusters without growing; one per thread, emptied in constant
// time between searches. For boards too wide to share a word with their number.
StateTable& ScratchTable(std::size_t maxStates) {
  thread_local StateTable table(1 << 16);
  table.Clear();
  table.Reserve(std::min<std::size_t>(maxStates + 1, std::size_t{1} << 22));
  return table;
}

int KeyBits(const SlideGraph& graph) { return std::max(1, 3 * graph.carCount()); }

// A list kept by hand: written through a pointer, grown only on request, never shrunk, so that
// search after search on a thread runs in memory it already has.
template <class T>
struct Scratch {
  std::vector<T> data;
  T* Room(std::size_t size) {
    if (data.size() < size) data.resize(std::max(size, data.size() * 2));
    return data.data();
  }
};

}  // namespace

LevelCluster LevelCluster::Explore(const SlideGraph& graph, std::size_t maxStates) {
  LevelCluster c;
  Explore(graph, maxStates, c);
  return c;
}

void LevelCluster::Explore(const SlideGraph& graph, std::size_t maxStates, LevelCluster& c,
                           const std::atomic<bool>* stop) {
  auto stopped = [stop](std::size_t head) {
    return stop != nullptr && (head & 255) == 0 && stop->load(std::memory_order_relaxed);
  };
  c.maxDist = -1;
  c.hardest = 0;
  c.truncated = false;
  c.states.clear();
  c.dist.clear();
  c.first.clear();
  c.edges.clear();
  const int keyBits = KeyBits(graph);
  if (!BoardSlots::Fits(keyBits, maxStates)) {
    // Boards too wide for the packed table: the same search on the general one.
    StateTable& index = ScratchTable(maxStates);
    c.states.push_back(graph.start());
    index.Insert(graph.start(), 0);
    SlideGraph::State moves[SlideGraph::kMovesRoom];
    for (std::size_t head = 0; head < c.states.size() && !c.truncated; ++head) {
      if (stopped(head)) {
        c.truncated = true;
        break;
      }
      c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
      const int count = graph.Moves(c.states[head], moves);
      for (int m = 0; m < count && !c.truncated; ++m) {
        const auto [at, added] = index.Insert(moves[m], static_cast<std::uint32_t>(c.states.size()));
        c.edges.push_back(at);
        if (added) {
          c.states.push_back(moves[m]);
          if (c.states.size() > maxStates) c.truncated = true;
        }
      }
    }
    if (c.truncated) {
      c.first.clear();
      c.edges.clear();
      return;
    }
    c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
  } else {
    thread_local Scratch<SlideGraph::State> boardList;
    thread_local Scratch<std::uint32_t> firstList;
    thread_local Scratch<std::uint32_t> edgeList;
    BoardSlots index(keyBits, maxStates + 1, true);
    // Room is made before each board's moves for all the moves it can have, so the loop below
    // writes without checking.
    std::size_t boardRoom = std::min<std::size_t>(maxStates + 1, 1024) + SlideGraph::kMovesRoom;
    std::size_t edgeRoom = 8 * boardRoom;
    SlideGraph::State* boards = boardList.Room(boardRoom);
    std::uint32_t* first = firstList.Room(boardRoom + 1);
    std::uint32_t* edges = edgeList.Room(edgeRoom);
    std::size_t count = 1;
    std::size_t edgeCount = 0;
    boards[0] = graph.start();
    index.Insert(graph.start(), index.Home(graph.start()), 0);
    bool truncated = false;
    // The moves out of one board are made first and their slots fetched together; then they are
    // looked up in the order the moves came, which keeps the numbering of the boards the same.
    SlideGraph::State next[SlideGraph::kMovesRoom];
    for (std::size_t head = 0; head < count && !truncated; ++head) {
      if (stopped(head)) {
        truncated = true;
        break;
      }
      if (count + SlideGraph::kMovesRoom > boardRoom) {
        boardRoom = 2 * (count + SlideGraph::kMovesRoom);
        boards = boardList.Room(boardRoom);
        first = firstList.Room(boardRoom + 1);
      }
      if (edgeCount + SlideGraph::kMovesRoom > edgeRoom) {
        edgeRoom = 2 * (edgeCount + SlideGraph::kMovesRoom);
        edges = edgeList.Room(edgeRoom);
      }
      first[head] = static_cast<std::uint32_t>(edgeCount);
      const int made = graph.Moves(boards[head], next);
      std::size_t home[SlideGraph::kMovesRoom];
      for (int m = 0; m < made; ++m) home[m] = index.Home(next[m]);
      for (int m = 0; m < made; ++m) {
        const std::uint32_t at = index.Insert(next[m], home[m], static_cast<std::uint32_t>(count));
        if (at != StateTable::kNone) {
          edges[edgeCount++] = at;
          continue;
        }
        edges[edgeCount++] = static_cast<std::uint32_t>(count);
        boards[count++] = next[m];
        if (index.Filed(boards, count)) {
          for (int k = m + 1; k < made; ++k) home[k] = index.Home(next[k]);
        }
        if (count > maxStates) {
          truncated = true;
          break;
        }
      }
    }
    index.Empty(boards, count);
    if (truncated) {
      c.truncated = true;
      c.states.assign(boards, boards + count);
      return;
    }
    first[count] = static_cast<std::uint32_t>(edgeCount);
    c.states.assign(boards, boards + count);
    c.first.assign(first, first + count + 1);
    c.edges.assign(edges, edges + edgeCount);
  }
  std::vector<char> won(c.states.size());
  for (std::size_t i = 0; i < c.states.size(); ++i) won[i] = graph.IsGoal(c.states[i]) ? 1 : 0;
  c.Measure(won);
}

LevelCluster LevelCluster::FromWon(const SlideGraph& graph, std::size_t maxStates) {
  LevelCluster c;
  // Only whether a board was reached matters here; numbers beside them would not fit for the
  // widest boards, so every board is filed under 0.
  BoardSlots index(KeyBits(graph), maxStates, false);
  thread_local Scratch<SlideGraph::State> boardList;
  std::size_t boardRoom = 1024 + SlideGraph::kMovesRoom;
  SlideGraph::State* boards = boardList.Room(boardRoom);
  std::size_t count = 0;
  bool truncated = false;
  // True when the table grew, which moves every board's Home.
  auto add = [&](SlideGraph::State s, std::size_t home) {
    if (index.Insert(s, home, 0) != StateTable::kNone) return false;
    boards[count++] = s;
    if (count > maxStates) truncated = true;
    return index.Filed(boards, count);
  };
  graph.ForEachWon([&](SlideGraph::State s) {
    if (truncated) return;
    if (count + 1 > boardRoom) {
      boardRoom *= 2;
      boards = boardList.Room(boardRoom);
    }
    add(s, index.Home(s));
  });
  // Breadth first, one distance at a time: layer[d] is where the boards d moves from a win start.
  std::vector<std::size_t> layer{0, count};
  SlideGraph::State moves[SlideGraph::kMovesRoom];
  std::size_t home[SlideGraph::kMovesRoom];
  for (std::size_t head = 0; head < count && !truncated; ++head) {
    if (head == layer.back()) layer.push_back(count);
    if (count + SlideGraph::kMovesRoom > boardRoom) {
      boardRoom = 2 * (count + SlideGraph::kMovesRoom);
      boards = boardList.Room(boardRoom);
    }
    const int made = graph.Moves(boards[head], moves);
    for (int m = 0; m < made; ++m) home[m] = index.Home(moves[m]);
    for (int m = 0; m < made && !truncated; ++m) {
      if (add(moves[m], home[m])) {
        for (int k = m + 1; k < made; ++k) home[k] = index.Home(moves[k]);
      }
    }
  }
  index.Empty(boards, count);
  if (truncated) {
    c.truncated = true;
    return c;
  }
  c.states.assign(boards, boards + count);
  c.dist.resize(count);
  layer.back() = count;
  for (std::size_t d = 0; d + 1 < layer.size(); ++d) {
    std::fill(c.dist.begin() + static_cast<std::ptrdiff_t>(layer[d]),
              c.dist.begin() + static_cast<std::ptrdiff_t>(layer[d + 1]), static_cast<int>(d));
  }
  if (count > 0) {
    c.hardest = count - 1;
    c.maxDist = c.dist.back();
  }
  return c;
}

LevelCluster LevelCluster::Reroot(std::size_t start) const {
  // A breadth-first walk over the known moves numbers the boards exactly as a new search from
  // that board would: the order of the moves out of a board depends on the board alone.
  LevelCluster c;
  std::vector<std::uint32_t> renumber(states.size(), StateTable::kNone);
  std::vector<std::uint32_t> order;
  order.reserve(states.size());
  order.push_back(static_cast<std::uint32_t>(start));
  renumber[start] = 0;
  c.first.reserve(states.size() + 1);
  c.edges.reserve(edges.size());
  for (std::size_t head = 0; head < order.size(); ++head) {
    const std::uint32_t from = order[head];
    c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
    for (std::uint32_t e = first[from]; e < first[from + 1]; ++e) {
      const std::uint32_t to = edges[e];
      if (renumber[to] == StateTable::kNone) {
        renumber[to] = static_cast<std::uint32_t>(order.size());
        order.push_back(to);
      }
      c.edges.push_back(renumber[to]);
    }
  }
  c.first.push_back(static_cast<std::uint32_t>(c.edges.size()));
  c.states.resize(order.size());
  std::vector<char> won(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    c.states[i] = states[order[i]];
    won[i] = dist[order[i]] == 0 ? 1 : 0;
  }
  c.Measure(won);
  return c;
}

void LevelCluster::Measure(const std::vector<char>& won) {
  dist.assign(states.size(), -1);
  std::vector<std::uint32_t> queue;
  queue.reserve(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (won[i]) {
      dist[i] = 0;
      queue.push_back(static_cast<std::uint32_t>(i));
    }
  }
  maxDist = -1;
  hardest = 0;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t at = queue[head];
    const int d = dist[at] + 1;
    for (std::uint32_t e = first[at]; e < first[at + 1]; ++e) {
      const std::uint32_t n = edges[e];
      if (dist[n] < 0) {
        dist[n] = d;
        queue.push_back(n);
      }
    }
    maxDist = dist[at];
    hardest = at;
  }
}
