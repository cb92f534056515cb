#pragma once
// The local list of promoted apps "table/Interpolate", shown one at a time by a small cycling
// promotion component: id names the picture folder "Sprite/<id>/0"; web_and is the address opened
// on a tap; web is kept but unused.
#include <string>
#include <vector>

struct Interpolate {
  int id = 0;
  std::string web;
  std::string cn;
  std::string web_and;
  std::string en;
  std::string hant;
};

class InterpolateList {
 public:
  static constexpr const char* Path = "table/Interpolate";
  std::vector<Interpolate> list;

  static InterpolateList& inst();
  static InterpolateList FromText(const std::string& text, const std::string& path);
};
