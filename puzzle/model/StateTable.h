#pragma once
// A set of packed board states with one number per state (the state's node in a search), kept in
// one flat open-addressing table: no allocation per state, which is what makes a breadth-first
// search over hundreds of thousands of boards cheap.
#include <cstdint>
#include <vector>

class StateTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  explicit StateTable(std::size_t expected = 1024);

  // Adds `key` with `value` unless it is there already; returns the value stored under the key
  // (the new one, or the earlier one) and whether it was added. `key` must not be all ones.
  std::pair<std::uint32_t, bool> Insert(std::uint64_t key, std::uint32_t value);
  // The value stored under `key`, or kNone.
  std::uint32_t Find(std::uint64_t key) const;
  std::size_t size() const { return size_; }
  void Clear();

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static std::uint64_t Hash(std::uint64_t key);
  void Grow();

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> values_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};
