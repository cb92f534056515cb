/*
 * Stores keys and values in two parallel arrays with linear probing. The capacity is a power of
 * two, so masking a hash gives its slot, and at most half the slots are filled, so every probe
 * meets an empty one and ends.
 */
#include "puzzle/model/StateTable.h"

#include <algorithm>

// Room for twice the expected count: 4096 gives 8192 slots.
StateTable::StateTable(std::size_t expected) {
  std::size_t capacity = 16;
  while (capacity < expected * 2) capacity <<= 1;
  keys_.assign(capacity, kEmpty);
  values_.assign(capacity, kNone);
  mask_ = capacity - 1;
}

std::uint64_t StateTable::Hash(std::uint64_t key) {
  // The finaliser of splitmix64: packed states differ in a few low bits, so mix them all.
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ull;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebull;
  key ^= key >> 31;
  return key;
}

std::pair<std::uint32_t, bool> StateTable::Insert(std::uint64_t key, std::uint32_t value) {
  // With 16 slots the ninth key makes the table grow first.
  if ((size_ + 1) * 2 > keys_.size()) Grow();
  std::size_t slot = static_cast<std::size_t>(Hash(key)) & mask_;
  while (keys_[slot] != kEmpty) {
    if (keys_[slot] == key) return {values_[slot], false};
    slot = (slot + 1) & mask_;
  }
  keys_[slot] = key;
  values_[slot] = value;
  ++size_;
  return {value, true};
}

std::uint32_t StateTable::Find(std::uint64_t key) const {
  std::size_t slot = static_cast<std::size_t>(Hash(key)) & mask_;
  // Single keys are never removed, so the first empty slot proves that the key is absent.
  while (keys_[slot] != kEmpty) {
    if (keys_[slot] == key) return values_[slot];
    slot = (slot + 1) & mask_;
  }
  return kNone;
}

void StateTable::Clear() {
  std::fill(keys_.begin(), keys_.end(), kEmpty);
  std::fill(values_.begin(), values_.end(), kNone);
  size_ = 0;
}

// The new mask changes the slots, so every key is placed again. Keys are already distinct, so only
// an empty slot is sought.
void StateTable::Grow() {
  std::vector<std::uint64_t> oldKeys = std::move(keys_);
  std::vector<std::uint32_t> oldValues = std::move(values_);
  keys_.assign(oldKeys.size() * 2, kEmpty);
  values_.assign(oldKeys.size() * 2, kNone);
  mask_ = keys_.size() - 1;
  for (std::size_t i = 0; i < oldKeys.size(); ++i) {
    if (oldKeys[i] == kEmpty) continue;
    std::size_t slot = static_cast<std::size_t>(Hash(oldKeys[i])) & mask_;
    while (keys_[slot] != kEmpty) slot = (slot + 1) & mask_;
    keys_[slot] = oldKeys[i];
    values_[slot] = oldValues[i];
  }
}
