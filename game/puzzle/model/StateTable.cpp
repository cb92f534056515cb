#include "game/puzzle/model/StateTable.h"

#include <algorithm>

namespace {

std::size_t CapacityFor(std::size_t expected) {
  std::size_t capacity = 16;
  while (capacity < expected * 2) capacity <<= 1;
  return capacity;
}

}  // namespace

StateTable::StateTable(std::size_t expected) {
  slots_.assign(CapacityFor(expected), Slot{kEmpty, kNone});
  mask_ = slots_.size() - 1;
}

std::pair<std::uint32_t, bool> StateTable::Insert(std::uint64_t key, std::uint32_t value) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  std::size_t slot = static_cast<std::size_t>(Hash(key)) & mask_;
  while (slots_[slot].key != kEmpty) {
    if (slots_[slot].key == key) return {slots_[slot].value, false};
    slot = (slot + 1) & mask_;
  }
  slots_[slot] = Slot{key, value};
  ++size_;
  return {value, true};
}

std::uint32_t StateTable::Find(std::uint64_t key) const {
  std::size_t slot = static_cast<std::size_t>(Hash(key)) & mask_;
  while (slots_[slot].key != kEmpty) {
    if (slots_[slot].key == key) return slots_[slot].value;
    slot = (slot + 1) & mask_;
  }
  return kNone;
}

void StateTable::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{kEmpty, kNone});
  size_ = 0;
}

void StateTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{kEmpty, kNone});
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.key == kEmpty) continue;
    std::size_t slot = static_cast<std::size_t>(Hash(s.key)) & mask_;
    while (slots_[slot].key != kEmpty) slot = (slot + 1) & mask_;
    slots_[slot] = s;
  }
}

StateSet::StateSet(std::size_t expected) {
  keys_.assign(CapacityFor(expected), StateTable::kEmpty);
  mask_ = keys_.size() - 1;
}

bool StateSet::Contains(std::uint64_t key) const {
  std::size_t slot = static_cast<std::size_t>(StateTable::Hash(key)) & mask_;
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
