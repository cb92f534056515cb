#pragma once
// Records of the cross-promotion catalogue: one entry per app of the maker, and the document that
// lists them. The server writes the keys "filterApp" and "pos" as strings holding a nested object
// {"listInt": [...]}; decoding rewrites those keys to filterApp_str/pos_str (in the whole text, as
// the server's documents expect) and then reads the nested lists.
// The document comes from outside: anything of the wrong type or over the limits below is
// dropped, never trusted.
#include <string>
#include <vector>

namespace Kel::Extends {

struct InterpolateNewTemp {
  std::vector<int> listInt;
  bool Contains(int value) const;
};

struct InterpolateNew {
  int id = 0;
  std::string web;
  std::string cn;
  std::string web_and;
  std::string en;
  std::string hant;
  int weight = 0;
  std::string filterApp_str;
  InterpolateNewTemp filterApp;
  int state = 0;
  std::string andID;
  int adIcon = 0;
  std::string pos_str;
  InterpolateNewTemp pos;
  std::string tapId;
  // Not from the server: a picture the game carries for an app it ships with (a sprite path), shown
  // instead of a downloaded icon.
  std::string localIcon;
};

class InterpolateNewList {
 public:
  // Limits on a decoded document.
  static constexpr std::size_t kMaxTextBytes = 1u << 20;
  static constexpr std::size_t kMaxEntries = 256;
  static constexpr std::size_t kMaxStringBytes = 2048;
  static constexpr std::size_t kMaxListInts = 64;

  enum class DecodeResult { NotJson, NoList, Ok };

  std::vector<InterpolateNew> list;

  // The whole-text rewrite: "filterApp" -> "filterApp_str", then "pos" -> "pos_str".
  static std::string Rewrite(const std::string& text);
  // Rewrites and decodes a document, nested lists included. NotJson: the text does not parse (or
  // is too large); NoList: it parses but holds no object with a "list" array; out.list stays empty.
  static DecodeResult Decode(const std::string& text, InterpolateNewList& out);
  // {"listInt": [...]} from the text of a nested list; empty for anything else.
  static InterpolateNewTemp DecodeTemp(const std::string& text);

  // The shipped copy, the text resource "table/InterpolateNew", read once; empty when it is missing.
  static InterpolateNewList& inst();
};

}  // namespace Kel::Extends
