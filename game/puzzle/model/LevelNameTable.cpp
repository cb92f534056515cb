/*
 * Builds the names table as JSON text, each row derived from its index alone.
 */
#include "game/puzzle/model/LevelNameTable.h"

#include <nlohmann/json.hpp>

LevelNameRow LevelNameTable::NameOf(int index) {
  const std::string number = std::to_string(index + 1);
  return LevelNameRow{index + 1, "第" + number + "关", "第" + number + "關", "Level " + number};
}

std::string LevelNameTable::Write(int count) {
  std::string out = "{\"list\":[";
  for (int i = 0; i < count; ++i) {
    const LevelNameRow row = NameOf(i);
    // An ordered object keeps the keys in the order they are set; plain json would sort them and
    // put cn first.
    nlohmann::ordered_json j;
    j["id"] = row.id;
    j["cn"] = row.cn;
    j["hant"] = row.hant;
    j["en"] = row.en;
    out += i == 0 ? "\n" : ",\n";
    out += j.dump();
  }
  out += count == 0 ? "]}\n" : "\n]}\n";
  return out;
}
