#pragma once
// Two compact text codecs for lists and maps of integers kept as single store entries.
//   int list:     "3|0|12|"   each element then "|"
//   int,int map:  "0,12|5,7|" each entry "key,value|", in the order keys were first added
// Reading never fails: a number that does not parse reads as 0, a map piece without a comma is
// skipped, and the text after the last "|" is always dropped.
#include <map>
#include <string>
#include <utility>
#include <vector>

// A map that enumerates in the order its keys were first added (as the wallet needs for its text).
class IntIntMap {
 public:
  int& operator[](int key);
  bool Has(int key) const;
  // The value, or fallback when the key is absent.
  int Get(int key, int fallback = 0) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<std::pair<int, int>>& entries() const { return entries_; }
  bool operator==(const IntIntMap& o) const { return entries_ == o.entries_; }

 private:
  std::vector<std::pair<int, int>> entries_;
};

class UtilsTableData {
 public:
  static constexpr char token1 = '|';
  static constexpr char token2 = ',';

  // True when the text is stored durably (false with no store, or one that only keeps it in memory).
  static bool SaveDatas(const std::string& key, const IntIntMap& datas);
  static bool SaveDatas(const std::string& key, const std::vector<int>& list);
  static std::string ListToString(const std::vector<int>& list);
  static std::string MapToString(const IntIntMap& datas);
  static std::vector<int> GetIntListFromString(const std::string& str);
  static std::vector<int> GetIntListFromCache(const std::string& key);
  static IntIntMap GetIntIntDatasFromString(const std::string& str);
  static IntIntMap GetIntIntDatasFromCache(const std::string& key);

  // One number as the codecs read it: blanks around it and a sign allowed, 0 when it does not parse
  // as a 32-bit decimal integer.
  static int ParseInt(const std::string& text);

  // The same reading, saying how it went: a decimal number beyond 32 bits gives OutOfRange and
  // the nearest end in `value`; anything else that is not a number gives NotANumber and 0.
  enum class IntRead { Ok, OutOfRange, NotANumber };
  static IntRead ReadInt(const std::string& text, int& value);
  // An int,int map text read as GetIntIntDatasFromString does, for a caller that reports what it
  // could not read: every such part is one line in `problems` (naming the piece by its position,
  // never quoting the text), and a value beyond 32 bits stops at the nearest end instead of 0.
  static IntIntMap ReadIntIntDatas(const std::string& str, std::vector<std::string>& problems);
};
