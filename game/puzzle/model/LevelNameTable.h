#pragma once
// The level names table (resource "table/LvlNames"): one row per level in catalogue order, each
// with its number and its name in Simplified Chinese, Traditional Chinese and English, written as
// a JSON table {"list":[{"id":1,"cn":"第1关","hant":"第1關","en":"Level 1"}, ...]}.
#include <string>

struct LevelNameRow {
  int id = 0;  // the level number shown to the player: index + 1
  std::string cn;
  std::string hant;
  std::string en;
};

class LevelNameTable {
 public:
  static LevelNameRow NameOf(int index);
  // The table for a catalogue of `count` levels, one row per line.
  static std::string Write(int count);
};
