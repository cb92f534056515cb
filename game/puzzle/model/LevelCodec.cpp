#include "game/puzzle/model/LevelCodec.h"

#include "engine/core/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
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

  // A whole number into a field of type T: a value T cannot hold is out of range, as one past
  // int is, and never wrapped.
  template <class T>
  bool ReadInt(const Json& obj, const char* name, const std::string& where, T& out) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return true;
    const std::string at = where + "." + name;
    if (it->is_number_integer()) {
      const auto v = it->get<std::int64_t>();
      if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
        return Fail(at + " is out of range");
      }
      out = static_cast<T>(v);
      return true;
    }
    if (it->is_number_unsigned()) return Fail(at + " is out of range");
    if (it->is_number_float()) {
      // Serialisers may write whole numbers as 2.0; anything else is not a count or an index.
      const double v = it->get<double>();
      if (!std::isfinite(v) || std::floor(v) != v) return Fail(at + " is not a whole number");
      if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
        return Fail(at + " is out of range");
      }
      out = static_cast<T>(v);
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
    c["size"] = static_cast<int>(car.size);
    c["pos"] = std::move(pos);
    c["id"] = static_cast<int>(car.id);
    c["dir"] = static_cast<int>(car.dir);
    list.push_back(std::move(c));
  }
  OrderedJson steps = OrderedJson::array();
  for (const SolveData& step : level.steps) {
    OrderedJson s;
    s["index"] = static_cast<int>(step.index);
    s["targetX"] = static_cast<int>(step.targetX);
    s["targetY"] = static_cast<int>(step.targetY);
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

// The fast path: a reader of the catalogue's own shape that fills the records straight from the
// text, with no tree and no events. It takes only what it can read exactly as the tree reader
// would (strict JSON; members of the right kinds, each named once where it counts; names and
// skipped strings of plain ASCII without escapes; unknown members skipped whole) and gives up at
// anything else, leaving the file to the readers that name the problem.
class FastReader {
 public:
  // What a reader of pieces keeps ahead of a level's start.
  static constexpr std::ptrdiff_t kAhead = 256 * 1024;

  // More text, for a reader of a file in pieces: given the unread rest [p, end), it moves it and
  // appends what comes next, and says whether anything came.
  using Refill = std::function<bool(const char*& p, const char*& end)>;

  FastReader(std::string_view text, std::vector<CarDataList>& levels, const std::atomic<bool>* stop,
             Refill refill = nullptr)
      : p_(text.data()), end_(text.data() + text.size()), levels_(levels), stop_(stop), refill_(std::move(refill)) {}

  bool stopped() const { return stopped_; }

  // True when the whole text is a catalogue with a "cps" list, read into `levels`.
  bool Read() {
    bool sawCps = false;
    const bool ok = ReadObject([&](std::string_view key) {
      if (!Is(key, "cps")) return Skip(1);
      // A second "cps", or one written as null, is left to the tree reader's rules.
      if (sawCps || !Next('[')) return false;
      sawCps = true;
      return ReadArray([&] { return Level(); });
    });
    if (!ok || !sawCps) return false;
    // Nothing but white space to the end.
    while (true) {
      Space();
      if (p_ != end_) return false;
      if (!refill_ || !refill_(p_, end_)) return true;
    }
  }

 private:
  enum class Kind { Null, Integer, Float, Other };
  struct Value {
    Kind kind = Kind::Other;
    std::int64_t i = 0;
    double d = 0;
  };

  void Space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  // Whether the next character after white space is c (not taken).
  bool Next(char c) {
    Space();
    return p_ < end_ && *p_ == c;
  }
  bool Take(char c) {
    if (!Next(c)) return false;
    ++p_;
    return true;
  }
  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // A string of printable ASCII without escapes; its text between the quotes.
  bool String(std::string_view& out) {
    if (!Take('"')) return false;
    const char* start = p_;
    while (p_ < end_) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (c < 0x20 || c >= 0x80 || c == '\\') return false;
      ++p_;
    }
    return false;
  }

  // A member's name against one the reader knows (a compare of known length, done in place).
  template <std::size_t N>
  static bool Is(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
  }

  // The members of the object that comes next; member(key) reads each value.
  template <class Member>
  bool ReadObject(Member&& member) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string_view key;
      if (!String(key) || !Take(':') || !member(key)) return false;
    } while (Take(','));
    return Take('}');
  }
  template <class Element>
  bool ReadArray(Element&& element) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      if (!element()) return false;
    } while (Take(','));
    return Take(']');
  }

  // A JSON number, classed as the tree reader classes it: integers without a fraction or an
  // exponent, floats with one. Integers of more than 18 digits are left to the other readers.
  bool Number(Value& v) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
    if (!digit()) return false;
    std::uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    auto run = [&](bool counted) {
      while (digit()) {
        if (digits < 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p_ - '0');
        ++digits;
        if (counted) ++fraction;
        ++p_;
      }
    };
    if (*p_ == '0') {
      ++p_;
      digits = 1;
    } else {
      run(false);
    }
    bool exponent = false, isFloat = false;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      isFloat = true;
      if (!digit()) return false;
      run(true);
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      isFloat = exponent = true;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digit()) return false;
      while (digit()) ++p_;
    }
    if (!isFloat) {
      if (digits > 18) {
        // Read as a float, which a few hundred digits overflow: a file the other readers refuse.
        v.kind = Kind::Other;
        return bigOk_ && digits < 300;
      }
      v.kind = Kind::Integer;
      v.i = negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
      return true;
    }
    v.kind = Kind::Float;
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!exponent && digits <= 15) {
      // Both exactly representable, so the one division rounds as a full conversion does.
      const double d = static_cast<double>(mantissa) / kTens[fraction];
      v.d = negative ? -d : d;
      return true;
    }
    char buffer[64];
    const auto length = static_cast<std::size_t>(p_ - start);
    if (length >= sizeof buffer) return false;
    std::copy(start, p_, buffer);
    buffer[length] = '\0';
    v.d = std::strtod(buffer, nullptr);
    return std::isfinite(v.d);  // a number past the largest double is no JSON number to the others
  }

  // A value that is no object and no array.
  bool Scalar(Value& v) {
    Space();
    if (p_ == end_) return false;
    switch (*p_) {
      case 'n':
        v.kind = Kind::Null;
        return Word("null");
      case 't':
        v.kind = Kind::Other;
        return Word("true");
      case 'f':
        v.kind = Kind::Other;
        return Word("false");
      case '"': {
        std::string_view ignored;
        v.kind = Kind::Other;
        return String(ignored);
      }
      default:
        return (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) && Number(v);
    }
  }

  // Any value, checked and passed over.
  bool Skip(int depth) {
    if (depth > 64) return false;
    if (Next('{')) return ReadObject([&](std::string_view) { return Skip(depth + 1); });
    if (Next('[')) return ReadArray([&] { return Skip(depth + 1); });
    Value ignored;
    bigOk_ = true;
    const bool ok = Scalar(ignored);
    bigOk_ = false;
    return ok;
  }

  // A count or an index: a whole number that T holds; null reads as absent. Anything else is left
  // to the tree reader, which names it.
  template <class T>
  bool Int(T& out) {
    Value v;
    if (!Scalar(v)) return false;
    if (v.kind == Kind::Null) {
      out = 0;
      return true;
    }
    if (v.kind == Kind::Integer) {
      if (v.i < std::numeric_limits<T>::min() || v.i > std::numeric_limits<T>::max()) return false;
      out = static_cast<T>(v.i);
      return true;
    }
    if (v.kind != Kind::Float || !std::isfinite(v.d) || std::floor(v.d) != v.d) return false;
    const double d = v.d;
    if (d < std::numeric_limits<T>::min() || d > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(d);
    return true;
  }
  bool Float(float& out) {
    Value v;
    if (!Scalar(v)) return false;
    if (v.kind == Kind::Null) {
      out = 0.0f;
      return true;
    }
    if (v.kind != Kind::Integer && v.kind != Kind::Float) return false;
    const double d = v.kind == Kind::Integer ? static_cast<double>(v.i) : v.d;
    if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
  }

  // An array member read into `out` at its exact length (null reads as absent, so empty).
  template <class T, class Element>
  bool List(std::vector<T>& scratch, std::vector<T>& out, Element&& element) {
    if (Next('n')) {
      out.clear();
      return Word("null");
    }
    if (!Next('[')) return false;
    scratch.clear();
    if (!ReadArray([&] { return Next('{') && element(scratch.emplace_back()); })) return false;
    out.assign(scratch.begin(), scratch.end());
    return true;
  }

  bool Car(CarData& car) {
    return ReadObject([&](std::string_view key) {
      if (Is(key, "size")) return Int(car.size);
      if (Is(key, "id")) return Int(car.id);
      if (Is(key, "dir")) return Int(car.dir);
      if (!Is(key, "pos")) return Skip(1);
      car.pos = CarData{}.pos;
      if (Next('n')) return Word("null");
      if (!Next('{')) return false;
      return ReadObject([&](std::string_view k) {
        if (Is(k, "x")) return Float(car.pos.x);
        if (Is(k, "y")) return Float(car.pos.y);
        return Skip(1);
      });
    });
  }

  bool Step(SolveData& step) {
    return ReadObject([&](std::string_view key) {
      if (Is(key, "index")) return Int(step.index);
      if (Is(key, "targetX")) return Int(step.targetX);
      if (Is(key, "targetY")) return Int(step.targetY);
      return Skip(1);
    });
  }

  bool Level() {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
      stopped_ = true;
      return false;
    }
    // A reader of pieces tops its text up between levels; a level longer than what it keeps ahead
    // runs into the end of the piece and is left to the readers of the whole text.
    if (refill_ && end_ - p_ < kAhead) refill_(p_, end_);
    if (!Next('{')) return false;
    CarDataList& level = levels_.emplace_back();
    return ReadObject([&](std::string_view key) {
      if (Is(key, "list")) return List(cars_, level.list, [&](CarData& car) { return Car(car); });
      if (Is(key, "steps")) return List(steps_, level.steps, [&](SolveData& step) { return Step(step); });
      if (Is(key, "wh")) return Int(level.wh);
      return Skip(1);
    });
  }

  const char* p_;
  const char* end_;
  std::vector<CarDataList>& levels_;
  // One level's cars and steps as they are read, copied into the record at their exact length.
  std::vector<CarData> cars_;
  std::vector<SolveData> steps_;
  const std::atomic<bool>* stop_;
  Refill refill_;
  bool stopped_ = false;
  bool bigOk_ = false;  // a skipped value may be an integer of any length
};

CatalogueRead ReadText(std::string_view text, const std::atomic<bool>* stop);

// The checks of levels read whole: each level that may not be put on the board, with its line.
void CheckLevels(CatalogueRead& out) {
  out.listed = true;
  for (std::size_t i = 0; i < out.models.cps.size(); ++i) {
    std::string problem = LevelCheck::LoadProblem(out.models.cps[i]);
    if (problem.empty()) continue;
    out.rejected.push_back(static_cast<int>(i));
    out.problems.push_back(LevelCheck::Prefix(static_cast<int>(i)) + " rejected: " + problem);
  }
}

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
// megabytes at its peak). A well-formed file is read by the catalogue's own reader straight into its
// records, in one pass over the text. A file
// with a member of the wrong kind is read a level at a time: each level object of "cps" becomes its
// record as soon as the parser closes it and is dropped from the tree, and the level's problem is
// named as before. A file of any other shape is read again as one tree, so that its errors read as
// they always did.
CatalogueRead LevelCodec::Read(std::string_view text) { return ReadText(text, nullptr); }

namespace {
CatalogueRead ReadText(std::string_view text, const std::atomic<bool>* stop) {
  CatalogueRead out;
  {
    // A well-formed catalogue goes straight into its records; only the checks of each level remain.
    FastReader fast(text, out.models.cps, stop);
    const bool read = fast.Read();
    if (fast.stopped()) {
      out = CatalogueRead{};
      out.error = "the read was called off";
      return out;
    }
    if (read) {
      CheckLevels(out);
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
}  // namespace

CatalogueRead LevelCodec::ReadAsTree(std::string_view text) { return ReadTree(text); }

CatalogueRead LevelCodec::ReadFileInPieces(const std::filesystem::path& path, std::uint64_t maxBytes,
                                           std::string& unreadable, const std::atomic<bool>* stop) {
  unreadable.clear();
  auto whole = [&] {
    std::string text;
    if (!eng::ReadLocalFile(path, maxBytes, text, unreadable)) return CatalogueRead{};
    return stop ? ReadText(text, stop) : Read(text);
  };
  // Only a plain file within the cap is read in pieces; the whole-file read refuses the rest with
  // its reasons.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return whole();
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > maxBytes) return whole();
  std::ifstream in(path, std::ios::binary);
  if (!in) return whole();
  constexpr std::size_t kPiece = 1024 * 1024;
  std::vector<char> buffer(kPiece);
  std::uint64_t total = 0;
  bool over = false;
  auto refill = [&](const char*& p, const char*& end) {
    const auto rest = static_cast<std::size_t>(end - p);
    std::copy(p, end, buffer.data());  // the ranges may overlap only with p after the start
    in.read(buffer.data() + rest, static_cast<std::streamsize>(buffer.size() - rest));
    const auto got = static_cast<std::size_t>(in.gcount());
    total += got;
    if (total > maxBytes) over = true;
    p = buffer.data();
    end = buffer.data() + rest + (over ? 0 : got);
    return got > 0 && !over;
  };
  CatalogueRead out;
  const char* p = buffer.data();
  const char* end = p;
  refill(p, end);
  FastReader fast(std::string_view(p, static_cast<std::size_t>(end - p)), out.models.cps, stop, refill);
  const bool read = fast.Read();
  if (fast.stopped()) {
    out = CatalogueRead{};
    out.error = "the read was called off";
    return out;
  }
  if (read && !over && !in.bad()) {
    out.models.cps.shrink_to_fit();  // the list is kept for the whole run
    CheckLevels(out);
    return out;
  }
  // Any other file, or one that changed while it was read, is read again whole.
  in.close();
  return whole();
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
  std::string problem;
  CatalogueRead out = ReadFileInPieces(path, kMaxFileBytes, problem);
  if (!problem.empty()) {
    out = CatalogueRead{};
    out.error = "cannot read " + path.string() + ": it " + problem;
    return out;
  }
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
