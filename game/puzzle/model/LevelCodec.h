#pragma once
// Reads and writes the level catalogue file (resource "Models/models"):
//   {"cps":[{"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1}],
//            "steps":[{"index":0,"targetX":5,"targetY":2}],"wh":6}]}
// Members are written in declared order; a reader ignores members it does not know and keeps the
// default of a member that is absent (a level without "steps" has no stored solution).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/model/ModelList.h"

// What reading a catalogue gives: every level of the file in file order, and the levels that
// must not be put on the board, each with one line saying why.
struct CatalogueRead {
  ModelList models;
  std::vector<int> rejected;          // indices of levels a loader must refuse, ascending
  std::vector<std::string> problems;  // one line per rejected level: "index 2 (level 3) rejected: ..."
  // Rejected levels with a member of the wrong kind: they hold only what could be read of them,
  // so writing the catalogue back would lose the rest.
  std::vector<int> malformed;
  // The file as a whole is unusable (unreadable, not JSON, root not an object, "cps" not an
  // array); `models` is then empty. A root without "cps" is an empty catalogue, not an error.
  std::string error;
  // The root holds a "cps" array, which may be empty (a catalogue without levels).
  bool listed = false;

  bool IsRejected(int index) const;
  bool IsMalformed(int index) const;
  // The problem line of a rejected level; empty for a level that is not rejected.
  std::string ProblemOf(int index) const;
};

class LevelCodec {
 public:
  // A catalogue file may weigh this much at most: twenty thousand levels take about 40 MB.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

  enum class Layout {
    Compact,       // one line, as a plain record serialiser writes it (the shipped form)
    LevelPerLine,  // the same JSON with one level per line, for reading and diffs
  };

  // Parses catalogue text. Never throws. A level with a member of the wrong kind, a side the game
  // does not show or cars that do not stand on its board stays in its place but is rejected. A
  // number its record's field cannot hold (a step's index of 256, a look of 70000) is out of range,
  // as one past int is: the level is rejected as malformed, never kept with the number wrapped.
  static CatalogueRead Read(std::string_view text);
  // Read's answer on a file's text, read in pieces: a well-formed catalogue is parsed as its bytes
  // come, so its whole text is never held (any other file is read whole, as Read reads it). A file
  // that cannot be read leaves `unreadable` saying why, as eng::ReadLocalFile says it. With `stop`
  // set (from another thread) the read ends soon, with `error` set and no levels.
  static CatalogueRead ReadFileInPieces(const std::filesystem::path& path, std::uint64_t maxBytes,
                                        std::string& unreadable, const std::atomic<bool>* stop = nullptr);
  // The same answer as Read from the plain reader of a whole tree (slower, and the tree of the
  // whole file in memory): the reference that Read's faster paths are checked against.
  static CatalogueRead ReadAsTree(std::string_view text);
  static std::string Write(const ModelList& models, Layout layout = Layout::Compact);

  // File forms of the above. A file that cannot be read sets `error`. WriteFile creates missing
  // folders and replaces the file whole: it writes a sibling first and renames it over, so a
  // failed write never leaves half a catalogue.
  static CatalogueRead ReadFile(const std::filesystem::path& path);
  static bool WriteFile(const std::filesystem::path& path, const ModelList& models, Layout layout,
                        std::string* error);
};
