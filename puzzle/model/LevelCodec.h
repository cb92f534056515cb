#pragma once
// Reads and writes the level catalogue file (resource "Models/models"):
//   {"cps":[{"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1}],
//            "steps":[{"index":0,"targetX":5,"targetY":2}],"wh":6}]}
// Members are written in declared order; a reader ignores members it does not know and keeps the
// default of a member that is absent (a level without "steps" has no stored solution).
#include <filesystem>
#include <string>
#include <string_view>

#include "puzzle/model/ModelList.h"

class LevelCodec {
 public:
  enum class Layout {
    Compact,       // one line, as a plain record serialiser writes it
    LevelPerLine,  // the same JSON with one level per line, for readable diffs
  };

  // Parses catalogue text. Text that is not JSON, or holds a member of the wrong kind, gives an
  // empty catalogue and a message in `error`; a root without "cps" is simply empty. Never throws.
  static ModelList Read(std::string_view text, std::string* error);
  static std::string Write(const ModelList& models, Layout layout = Layout::Compact);

  // File forms of the above. ReadFile fails (false, `error` set, `out` emptied) when the file cannot
  // be read or does not parse. WriteFile creates missing folders and replaces the file whole: it
  // writes a sibling first and renames it over, so a failed write never leaves half a catalogue.
  static bool ReadFile(const std::filesystem::path& path, ModelList& out, std::string* error);
  static bool WriteFile(const std::filesystem::path& path, const ModelList& models, Layout layout,
                        std::string* error);
};
