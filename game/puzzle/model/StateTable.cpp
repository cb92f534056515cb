/*
 * Hash storage for board states, with linear probing in arrays whose length is a power of two, so
 * that a mask picks the slot. StateTable tells live slots by their epoch, which makes clearing
 * cheap; StateSet tells them by a key other than kEmpty, so that key cannot be stored in it.
 */
#include "game/puzzle/model/StateTable.h"

#include <algorithm>

namespace {

// At least twice the expected entries, to keep probes short: 100 gives 256.
std::size_t CapacityFor(std::size_t expected) {
  std::size_t capacity = 16;
  while (capacity < expected * 2) capacity <<= 1;
  return capacity;
}

}  // namespace

StateTable::StateTable(std::size_t expected) {
  slots_.assign(CapacityFor(expected), Slot{kEmpty, kNone, 0});
  mask_ = slots_.size() - 1;
}

void StateTable::Clear() {
  size_ = 0;
  // Raising the epoch makes every filled slot stale without touching it.
  if (++epoch_ == 0) {
    // After four billion fillings the numbers come round again: really empty the slots once.
    std::fill(slots_.begin(), slots_.end(), Slot{kEmpty, kNone, 0});
    // Emptied slots carry epoch 0, so the live epoch must differ from it.
    epoch_ = 1;
  }
}

void StateTable::Reserve(std::size_t expected) {
  if (CapacityFor(expected) > slots_.size()) Rebuild(CapacityFor(expected));
}

void StateTable::Grow() { Rebuild(slots_.size() * 2); }

void StateTable::Rebuild(std::size_t capacity) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{kEmpty, kNone, 0});
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    // Entries left from before a Clear are dropped here.
    if (s.epoch != epoch_) continue;
    std::size_t slot = static_cast<std::size_t>(Hash(s.key)) & mask_;
    while (slots_[slot].epoch == epoch_) slot = (slot + 1) & mask_;
    slots_[slot] = s;
  }
}

StateSet::StateSet(std::size_t expected) {
  keys_.assign(CapacityFor(expected), StateTable::kEmpty);
  mask_ = keys_.size() - 1;
}

bool StateSet::Contains(std::uint64_t key) const {
  std::size_t slot = static_cast<std::size_t>(StateTable::Hash(key)) & mask_;
  // Ends at the first empty slot, so the array must never be full.
  while (keys_[slot] != StateTable::kEmpty) {
    if (keys_[slot] == key) return true;
    slot = (slot + 1) & mask_;
  }
  return false;
}

void StateSet::Grow() {
  std::vector<std::uint64_t> old = std::move(keys_);
  keys_.assign(old.size() * 2, StateTable::kEmpty);
  mask_ = keys_.size() - 1;
  for (std::uint64_t key : old) {
    if (key == StateTable::kEmpty) continue;
    std::size_t slot = static_cast<std::size_t>(StateTable::Hash(key)) & mask_;
    while (keys_[slot] != StateTable::kEmpty) slot = (slot + 1) & mask_;
    keys_[slot] = key;
  }
}
