#include "game/puzzle/model/LevelCodec.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "game/puzzle/model/LevelCheck.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Walks the parsed tree into records; the first member of the wrong kind stops the walk.
class Reader {
 public:
  std::string error;

  bool ReadInt(const Json& obj, const char* name, const std::string& where, int& out) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return true;
    const std::string at = where + "." + name;
    if (it->is_number_integer()) {
      const auto v = it->get<std::int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return Fail(at + " is out of range");
      }
      out = static_cast<int>(v);
      return true;
    }
    if (it->is_number_unsigned()) return Fail(at + " is out of range");
    if (it->is_number_float()) {
      // Serialisers may write whole numbers as 2.0; anything else is not a count or an index.
      const double v = it->get<double>();
      if (!std::isfinite(v) || std::floor(v) != v) return Fail(at + " is not a whole number");
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return Fail(at + " is out of range");
      }
      out = static_cast<int>(v);
      return true;
    }
    return Fail(at + " is not a number");
  }

  bool ReadFloat(const Json& obj, const char* name, const std::string& where, float& out) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_number()) return Fail(where + "." + name + " is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return Fail(where + "." + name + " is out of range");
    out = static_cast<float>(v);
    return true;
  }

  // Finds an optional member that must be an array or an object when present.
  const Json* Member(const Json& obj, const char* name, const std::string& where, bool array) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (array ? !it->is_array() : !it->is_object()) {
      Fail(where + "." + name + (array ? " is not an array" : " is not an object"));
      return nullptr;
    }
    return &*it;
  }

  bool ReadCar(const Json& j, const std::string& where, CarData& car) {
    if (!j.is_object()) return Fail(where + " is not an object");
    if (!ReadInt(j, "size", where, car.size)) return false;
    if (const Json* pos = Member(j, "pos", where, false)) {
      if (!ReadFloat(*pos, "x", where + ".pos", car.pos.x)) return false;
      if (!ReadFloat(*pos, "y", where + ".pos", car.pos.y)) return false;
    } else if (!error.empty()) {
      return false;
    }
    if (!ReadInt(j, "id", where, car.id)) return false;
    return ReadInt(j, "dir", where, car.dir);
  }

  bool ReadStep(const Json& j, const std::string& where, SolveData& step) {
    if (!j.is_object()) return Fail(where + " is not an object");
    return ReadInt(j, "index", where, step.index) && ReadInt(j, "targetX", where, step.targetX) &&
           ReadInt(j, "targetY", where, step.targetY);
  }

  bool ReadLevel(const Json& j, const std::string& where, CarDataList& level) {
    if (!j.is_object()) return Fail(where + " is not an object");
    if (const Json* list = Member(j, "list", where, true)) {
      level.list.resize(list->size());
      for (std::size_t i = 0; i < list->size(); ++i) {
        if (!ReadCar((*list)[i], where + ".list[" + std::to_string(i) + "]", level.list[i])) return false;
      }
    } else if (!error.empty()) {
      return false;
    }
    if (const Json* steps = Member(j, "steps", where, true)) {
      level.steps.resize(steps->size());
      for (std::size_t i = 0; i < steps->size(); ++i) {
        if (!ReadStep((*steps)[i], where + ".steps[" + std::to_string(i) + "]", level.steps[i])) return false;
      }
    } else if (!error.empty()) {
      return false;
    }
    return ReadInt(j, "wh", where, level.wh);
  }

 private:
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
};

OrderedJson LevelToJson(const CarDataList& level) {
  OrderedJson list = OrderedJson::array();
  for (const CarData& car : level.list) {
    OrderedJson pos;
    pos["x"] = static_cast<double>(car.pos.x);
    pos["y"] = static_cast<double>(car.pos.y);
    OrderedJson c;
    c["size"] = car.size;
    c["pos"] = std::move(pos);
    c["id"] = car.id;
    c["dir"] = car.dir;
    list.push_back(std::move(c));
  }
  OrderedJson steps = OrderedJson::array();
  for (const SolveData& step : level.steps) {
    OrderedJson s;
    s["index"] = step.index;
    s["targetX"] = step.targetX;
    s["targetY"] = step.targetY;
    steps.push_back(std::move(s));
  }
  OrderedJson j;
  j["list"] = std::move(list);
  j["steps"] = std::move(steps);
  j["wh"] = level.wh;
  return j;
}

}  // namespace

namespace {

// One level object of "cps" into its record at `index`; a malformed or unplayable level keeps its
// place, so that later levels keep their indices, but is rejected.
void ReadOneLevel(CatalogueRead& out, Reader& reader, const Json& j, std::size_t index) {
  reader.error.clear();
  if (out.models.cps.size() <= index) out.models.cps.resize(index + 1);
  CarDataList& level = out.models.cps[index];
  const int i = static_cast<int>(index);
  std::string problem;
  if (!reader.ReadLevel(j, "cps[" + std::to_string(index) + "]", level)) {
    problem = reader.error;
    out.malformed.push_back(i);
  } else {
    problem = LevelCheck::LoadProblem(level);
  }
  if (!problem.empty()) {
    out.rejected.push_back(i);
    out.problems.push_back(LevelCheck::Prefix(i) + " rejected: " + problem);
  }
}

// The whole file as one tree: the way every error of the file's shape is named.
CatalogueRead ReadTree(std::string_view text) {
  CatalogueRead out;
  // Parse without exceptions: a malformed file is ordinary outside input.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    out.error = "catalogue text is not valid JSON";
    return out;
  }
  if (!root.is_object()) {
    out.error = "catalogue root is not a JSON object";
    return out;
  }
  Reader reader;
  const Json* cps = reader.Member(root, "cps", "catalogue", true);
  if (!cps) {
    out.error = reader.error;  // empty when the root simply has no "cps"
    return out;
  }
  out.models.cps.reserve(cps->size());
  for (std::size_t i = 0; i < cps->size(); ++i) ReadOneLevel(out, reader, (*cps)[i], i);
  return out;
}

}  // namespace

// A level at a time: each level object of "cps" becomes its record as soon as the parser closes it
// and is dropped from the tree, so reading costs the records and one level's tree, never a tree of
// the whole file (a 20,000-level file used to take a few hundred megabytes at its peak). A file of
// any other shape is read again as one tree, so that its errors read as they always did.
CatalogueRead LevelCodec::Read(std::string_view text) {
  CatalogueRead out;
  Reader reader;
  std::string rootKey;
  int cpsArrays = 0;
  bool inCps = false;
  bool plain = true;
  std::size_t index = 0;
  const Json::parser_callback_t streamLevels = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    if (depth == 1) {
      // Events of the root's members: their keys, and the start and end of "cps".
      if (event == Event::key) {
        rootKey = parsed.is_string() ? parsed.get<std::string>() : std::string();
      } else if (rootKey == "cps") {
        if (event == Event::array_start) {
          inCps = true;
          ++cpsArrays;
        } else if (event == Event::array_end) {
          inCps = false;
        } else {
          plain = false;  // "cps" is not an array
        }
      }
      return true;
    }
    if (!inCps || depth != 2) return true;
    if (event == Event::object_end) {
      ReadOneLevel(out, reader, parsed, index++);
      return false;  // its record holds it now
    }
    if (event != Event::object_start) plain = false;  // an element that is not a level object
    return true;
  };
  const Json root = Json::parse(text.begin(), text.end(), streamLevels, false);
  if (!root.is_discarded() && root.is_object() && plain && cpsArrays == 1) return out;
  return ReadTree(text);
}

std::string LevelCodec::Write(const ModelList& models, Layout layout) {
  if (layout == Layout::Compact) {
    OrderedJson cps = OrderedJson::array();
    for (const CarDataList& level : models.cps) cps.push_back(LevelToJson(level));
    OrderedJson root;
    root["cps"] = std::move(cps);
    return root.dump();
  }
  std::string out = "{\"cps\":[";
  for (std::size_t i = 0; i < models.cps.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += LevelToJson(models.cps[i]).dump();
  }
  out += models.cps.empty() ? "]}\n" : "\n]}\n";
  return out;
}

CatalogueRead LevelCodec::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CatalogueRead out;
    out.error = "cannot read " + path.string();
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CatalogueRead out = Read(text.str());
  if (!out.error.empty()) out.error = path.string() + ": " + out.error;
  return out;
}

bool CatalogueRead::IsRejected(int index) const {
  return std::find(rejected.begin(), rejected.end(), index) != rejected.end();
}

bool CatalogueRead::IsMalformed(int index) const {
  return std::find(malformed.begin(), malformed.end(), index) != malformed.end();
}

std::string CatalogueRead::ProblemOf(int index) const {
  for (std::size_t i = 0; i < rejected.size(); ++i) {
    if (rejected[i] == index) return problems[i];
  }
  return {};
}

bool LevelCodec::WriteFile(const std::filesystem::path& path, const ModelList& models, Layout layout,
                           std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail("cannot create folder " + path.parent_path().string() + ": " + ec.message());
  }
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return fail("cannot write " + temp.string());
    file << Write(models, layout);
    file.flush();
    if (!file) return fail("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    const std::string reason = ec.message();
    std::filesystem::remove(temp, ec);
    return fail("cannot replace " + path.string() + ": " + reason);
  }
  if (error) error->clear();
  return true;
}
