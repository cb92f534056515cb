#pragma once
// Null-safe walking, lookup, slicing and shuffling of lists and maps. "Missing" containers are null
// pointers; a bad index or an absent key gives the element type's default instead of failing.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class UtilsCollections {
 public:
  // Reads the count once; the action must not remove elements of the list it walks.
  template <class T, class F>
  static void ListDoSomething(const std::vector<T>* list, F&& action) {
    if (list == nullptr) return;
    const std::size_t count = list->size();
    for (std::size_t i = 0; i < count; ++i) action((*list)[i], static_cast<int>(i));
  }
  template <class K, class V, class F>
  static void DicDoSomething(const std::map<K, V>* dic, F&& action) {
    if (dic == nullptr) return;
    for (const auto& [k, v] : *dic) action(k, v);
  }
  template <class T>
  static T GetByIndex(const std::vector<T>* list, int index) {
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size()) return T{};
    return (*list)[static_cast<std::size_t>(index)];
  }
  template <class K, class V>
  static V GetByKey(const std::map<K, V>* dic, const K& key) {
    if (dic == nullptr) return V{};
    auto it = dic->find(key);
    return it == dic->end() ? V{} : it->second;
  }
  template <class K, class V>
  static std::vector<V> DicToList(const std::map<K, V>* dic) {
    std::vector<V> out;
    if (dic != nullptr)
      for (const auto& kv : *dic) out.push_back(kv.second);
    return out;
  }
  static std::vector<int> GetSortIntArray(int len) {
    std::vector<int> out;
    for (int i = 0; i < len; ++i) out.push_back(i);
    return out;
  }
  // For each index i, swaps with an index drawn from the whole range (not i..n-1), in place.
  template <class T>
  static std::vector<T>& getRandomFromArray(std::vector<T>& arr) {
    const int n = static_cast<int>(arr.size());
    for (int i = 0; i < n; ++i) {
      const int j = eng::Random::Range(0, n);
      std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(j)]);
    }
    return arr;
  }
  // The first min(n, len) elements; empty for a missing list or a negative len.
  template <class T>
  static std::vector<T> InciseArray(const std::vector<T>* arr, int len) {
    std::vector<T> out;
    if (arr == nullptr || len <= 0) return out;
    const std::size_t n = std::min(arr->size(), static_cast<std::size_t>(len));
    out.assign(arr->begin(), arr->begin() + static_cast<std::ptrdiff_t>(n));
    return out;
  }
};
