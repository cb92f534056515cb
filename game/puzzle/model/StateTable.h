#pragma once
// Sets of packed board states kept in one flat open-addressing table each: no allocation per
// state, which is what makes a breadth-first search over hundreds of thousands of boards cheap.
// StateTable keeps one number per state (its node in a search); StateSet only whether it was seen,
// in half the memory, so that a whole 6x6 search stays in the processor's cache.
#include <cstdint>
#include <utility>
#include <vector>

class StateTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  explicit StateTable(std::size_t expected = 1024);

  // Adds `key` with `value` unless it is there already; returns the value stored under the key
  // (the new one, or the earlier one) and whether it was added. `key` must not be all ones.
  // Inline: a search probes once per move it looks at, and a call per probe costs as much as
  // the probe itself.
  std::pair<std::uint32_t, bool> Insert(std::uint64_t key, std::uint32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    std::size_t slot = static_cast<std::size_t>(Hash(key)) & mask_;
    while (slots_[slot].epoch == epoch_) {
      if (slots_[slot].key == key) return {slots_[slot].value, false};
      slot = (slot + 1) & mask_;
    }
    slots_[slot] = Slot{key, value, epoch_};
    ++size_;
    return {value, true};
  }
  // Asks the processor to fetch the slot `key` starts probing at, so that probes for several
  // keys wait on memory at once rather than one after another.
  void Prefetch(std::uint64_t key) const { __builtin_prefetch(&slots_[static_cast<std::size_t>(Hash(key)) & mask_]); }
  // The value stored under `key`, or kNone.
  std::uint32_t Find(std::uint64_t key) const {
    std::size_t slot = static_cast<std::size_t>(Hash(key)) & mask_;
    while (slots_[slot].epoch == epoch_) {
      if (slots_[slot].key == key) return slots_[slot].value;
      slot = (slot + 1) & mask_;
    }
    return kNone;
  }
  std::size_t size() const { return size_; }
  // Empties the table in constant time (the slots stay, marked as of an older filling), so one
  // table sized for the largest search serves many small ones.
  void Clear();
  // Makes room for `expected` states without growing on the way.
  void Reserve(std::size_t expected);

  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static std::uint64_t Hash(std::uint64_t key) {
    // The finaliser of splitmix64: packed states differ in a few low bits, so mix them all.
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebull;
    key ^= key >> 31;
    return key;
  }

 private:
  // Key and value side by side: one cache line read per probe. A slot is taken when it carries
  // the table's current filling number.
  struct Slot {
    std::uint64_t key;
    std::uint32_t value;
    std::uint32_t epoch;
  };
  void Grow();
  void Rebuild(std::size_t capacity);

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
  std::uint32_t epoch_ = 1;
};

class StateSet {
 public:
  explicit StateSet(std::size_t expected = 1024);
  // Adds `key`; false when it was there already. `key` must not be all ones.
  bool Insert(std::uint64_t key) {
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    std::size_t slot = static_cast<std::size_t>(StateTable::Hash(key)) & mask_;
    while (keys_[slot] != StateTable::kEmpty) {
      if (keys_[slot] == key) return false;
      slot = (slot + 1) & mask_;
    }
    keys_[slot] = key;
    ++size_;
    return true;
  }
  bool Contains(std::uint64_t key) const;
  std::size_t size() const { return size_; }

 private:
  void Grow();

  std::vector<std::uint64_t> keys_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};
