#include "game/puzzle/model/LevelCodec.h"

#include "engine/core/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The fast path: the catalogue's events straight into records, with no tree at all. It takes only
// what a well-formed catalogue holds (members of the right kinds; unknown members are skipped
// whole) and gives up at anything else, leaving the file to the readers that name the problem.
class RecordSax {
 public:
  explicit RecordSax(std::vector<CarDataList>& levels) : levels_(levels) {}

  bool null() { return Scalar(Value{Value::Kind::Null}); }
  bool boolean(bool) { return Scalar(Value{Value::Kind::Other}); }
  bool number_integer(std::int64_t v) { return Scalar(Value{Value::Kind::Integer, v}); }
  bool number_unsigned(std::uint64_t v) {
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return Scalar(Value{Value::Kind::Other});
    return Scalar(Value{Value::Kind::Integer, static_cast<std::int64_t>(v)});
  }
  bool number_float(double v, const std::string&) { return Scalar(Value{Value::Kind::Float, 0, v}); }
  bool string(std::string&) { return Scalar(Value{Value::Kind::Other}); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& k) {
    if (skip_ > 0) return true;
    key_ = Field(k);
    if (key_ == F::Unknown) skipNext_ = true;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool done() const { return done_; }

 private:
  // Where the reader stands: the container it is in.
  enum class At { Start, Root, Cps, Level, List, Car, Pos, Steps, Step, End };
  enum class F { Unknown, Cps, List, Steps, Wh, Size, Pos, Id, Dir, X, Y, Index, TargetX, TargetY };
  struct Value {
    enum class Kind { Null, Integer, Float, Other } kind;
    std::int64_t i = 0;
    double d = 0;
  };

  static F Field(const std::string& k) {
    static const std::pair<const char*, F> names[] = {
        {"cps", F::Cps},     {"list", F::List},       {"steps", F::Steps},    {"wh", F::Wh}, {"size", F::Size},
        {"pos", F::Pos},     {"id", F::Id},           {"dir", F::Dir},        {"x", F::X},   {"y", F::Y},
        {"index", F::Index}, {"targetX", F::TargetX}, {"targetY", F::TargetY}};
    for (const auto& [name, f] : names)
      if (k == name) return f;
    return F::Unknown;
  }
  // Whether the key belongs to the object the reader is in; a known name in the wrong place is
  // skipped like an unknown member.
  bool KeyFits(At at) const {
    switch (at) {
      case At::Root:
        return key_ == F::Cps;
      case At::Level:
        return key_ == F::List || key_ == F::Steps || key_ == F::Wh;
      case At::Car:
        return key_ == F::Size || key_ == F::Pos || key_ == F::Id || key_ == F::Dir;
      case At::Pos:
        return key_ == F::X || key_ == F::Y;
      case At::Step:
        return key_ == F::Index || key_ == F::TargetX || key_ == F::TargetY;
      default:
        return false;
    }
  }
  static bool ToInt(const Value& v, int& out) {
    if (v.kind == Value::Kind::Null) return true;
    double d = 0;
    if (v.kind == Value::Kind::Integer)
      d = static_cast<double>(v.i);
    else if (v.kind == Value::Kind::Float && std::isfinite(v.d) && std::floor(v.d) == v.d)
      d = v.d;
    else
      return false;
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(d);
    return true;
  }
  static bool ToFloat(const Value& v, float& out) {
    if (v.kind == Value::Kind::Null) return true;
    const double d = v.kind == Value::Kind::Integer ? static_cast<double>(v.i) : v.d;
    if (v.kind == Value::Kind::Other || !std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
  }

  bool Scalar(const Value& v) {
    if (skip_ > 0) return true;
    const At at = stack_.empty() ? At::Start : stack_.back();
    // An element of "cps", "list" or "steps" must be an object; so must the whole file.
    if (at == At::Start || at == At::Cps || at == At::List || at == At::Steps) return false;
    if (skipNext_ || !KeyFits(at)) {
      skipNext_ = false;
      return true;  // an unknown member's value
    }
    if (v.kind == Value::Kind::Null && (key_ == F::Cps || key_ == F::List || key_ == F::Steps || key_ == F::Pos))
      return true;  // read as absent
    switch (at) {
      case At::Level:
        return key_ == F::Wh && ToInt(v, levels_.back().wh);
      case At::Car: {
        CarData& car = levels_.back().list.back();
        if (key_ == F::Size) return ToInt(v, car.size);
        if (key_ == F::Id) return ToInt(v, car.id);
        if (key_ == F::Dir) return ToInt(v, car.dir);
        return false;  // "pos" that is not an object
      }
      case At::Pos:
        return ToFloat(v, key_ == F::X ? levels_.back().list.back().pos.x : levels_.back().list.back().pos.y);
      case At::Step: {
        SolveData& step = levels_.back().steps.back();
        if (key_ == F::Index) return ToInt(v, step.index);
        if (key_ == F::TargetX) return ToInt(v, step.targetX);
        return ToInt(v, step.targetY);
      }
      default:
        return false;  // a level, car or step that is not an object; a "cps" of another kind
    }
  }

  bool Open(bool object) {
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    const At at = stack_.empty() ? At::Start : stack_.back();
    if (skipNext_ || (at != At::Start && at != At::Cps && at != At::List && at != At::Steps && !KeyFits(at))) {
      skipNext_ = false;
      skip_ = 1;
      return true;
    }
    At next = At::End;
    switch (at) {
      case At::Start:
        next = object ? At::Root : At::End;
        break;
      case At::Root:
        if (!object && !sawCps_) next = At::Cps;
        sawCps_ = true;
        break;
      case At::Cps:
        if (object) {
          levels_.emplace_back();
          next = At::Level;
        }
        break;
      case At::Level:
        if (!object && key_ == F::List) {
          levels_.back().list.clear();
          next = At::List;
        } else if (!object && key_ == F::Steps) {
          levels_.back().steps.clear();
          next = At::Steps;
        }
        break;
      case At::List:
        if (object) {
          levels_.back().list.emplace_back();
          next = At::Car;
        }
        break;
      case At::Car:
        if (object && key_ == F::Pos) next = At::Pos;
        break;
      case At::Steps:
        if (object) {
          levels_.back().steps.emplace_back();
          next = At::Step;
        }
        break;
      default:
        break;
    }
    if (next == At::End) return false;
    stack_.push_back(next);
    return true;
  }

  bool Close() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (stack_.empty()) return false;
    stack_.pop_back();
    if (stack_.empty()) done_ = sawCps_;
    return true;
  }

  std::vector<CarDataList>& levels_;
  std::vector<At> stack_;
  F key_ = F::Unknown;
  bool skipNext_ = false;
  int skip_ = 0;  // nesting inside a value being skipped
  bool sawCps_ = false;
  bool done_ = false;
};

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
  out.listed = true;
  out.models.cps.reserve(cps->size());
  for (std::size_t i = 0; i < cps->size(); ++i) ReadOneLevel(out, reader, (*cps)[i], i);
  return out;
}

}  // namespace

// Reading never builds a tree of the whole file (a 20,000-level file used to take a few hundred
// megabytes at its peak). A well-formed file is read by events straight into its records. A file
// with a member of the wrong kind is read a level at a time: each level object of "cps" becomes its
// record as soon as the parser closes it and is dropped from the tree, and the level's problem is
// named as before. A file of any other shape is read again as one tree, so that its errors read as
// they always did.
CatalogueRead LevelCodec::Read(std::string_view text) {
  CatalogueRead out;
  {
    // A well-formed catalogue goes straight into its records; only the checks of each level remain.
    RecordSax sax(out.models.cps);
    if (Json::sax_parse(text.begin(), text.end(), &sax) && sax.done()) {
      out.listed = true;
      for (std::size_t i = 0; i < out.models.cps.size(); ++i) {
        std::string problem = LevelCheck::LoadProblem(out.models.cps[i]);
        if (problem.empty()) continue;
        out.rejected.push_back(static_cast<int>(i));
        out.problems.push_back(LevelCheck::Prefix(static_cast<int>(i)) + " rejected: " + problem);
      }
      return out;
    }
    out = CatalogueRead{};
  }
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
  if (!root.is_discarded() && root.is_object() && plain && cpsArrays == 1) {
    out.listed = true;
    return out;
  }
  return ReadTree(text);
}

CatalogueRead LevelCodec::ReadAsTree(std::string_view text) { return ReadTree(text); }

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
  std::string text, problem;
  if (!eng::ReadLocalFile(path, kMaxFileBytes, text, problem)) {
    CatalogueRead out;
    out.error = "cannot read " + path.string() + ": it " + problem;
    return out;
  }
  CatalogueRead out = Read(text);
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
