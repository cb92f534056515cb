/*
 * Decodes a JSON table into a bounded list of entries, tolerating bad fields by leaving their
 * defaults. Decode renames two keys in the raw text, parses it, and builds each entry with
 * ReadEntry, which decodes two of the strings again as nested JSON. inst() loads the shipped table
 * on first use and keeps it until a process reset.
 */
#include "game/outside/InterpolateNew.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ProcessState.h"

namespace Kel::Extends {

namespace {

using nlohmann::json;

void ReadInt(const json& o, const char* key, int& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return;
  // Read wide first so the range test works: 3000000000 is refused and out keeps its value.
  const auto v = it->get<long long>();
  if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
}

void ReadString(const json& o, const char* key, std::string& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return;
  const auto& s = it->get_ref<const std::string&>();
  // An overlong string is ignored, not truncated.
  if (s.size() <= InterpolateNewList::kMaxStringBytes) out = s;
}

InterpolateNew ReadEntry(const json& o) {
  InterpolateNew e;
  ReadInt(o, "id", e.id);
  ReadString(o, "web", e.web);
  ReadString(o, "cn", e.cn);
  ReadString(o, "web_and", e.web_and);
  ReadString(o, "en", e.en);
  ReadString(o, "hant", e.hant);
  ReadInt(o, "weight", e.weight);
  ReadString(o, "filterApp_str", e.filterApp_str);
  ReadInt(o, "state", e.state);
  ReadString(o, "andID", e.andID);
  ReadInt(o, "adIcon", e.adIcon);
  ReadString(o, "pos_str", e.pos_str);
  ReadString(o, "tapId", e.tapId);
  // Needs filterApp_str already read above; an empty or malformed string gives an empty list.
  e.filterApp = InterpolateNewList::DecodeTemp(e.filterApp_str);
  e.pos = InterpolateNewList::DecodeTemp(e.pos_str);
  return e;
}

std::unique_ptr<InterpolateNewList>& Shipped() {
  static std::unique_ptr<InterpolateNewList> held;
  // Registered once, on first use. The reset frees the list, so references obtained from inst()
  // must not be kept across it.
  static const bool registered = (eng::RegisterProcessReset([] { held.reset(); }), true);
  (void)registered;
  return held;
}

}  // namespace

bool InterpolateNewTemp::Contains(int value) const {
  return std::find(listInt.begin(), listInt.end(), value) != listInt.end();
}

// Turns {"pos":"x"} into {"pos_str":"x"}. Apply it once per text, since a second pass would give
// "pos_str_str".
std::string InterpolateNewList::Rewrite(const std::string& text) {
  // One pass, the same result as replacing "filterApp" everywhere and then "pos": neither name
  // can start inside the other, and no replacement creates a new occurrence.
  static constexpr std::string_view kFilter = "filterApp", kPos = "pos";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  const std::string_view in(text);
  for (std::size_t i = 0; i < in.size();) {
    // compare clamps at the end of the text, so a short tail such as "po" simply differs and is
    // copied.
    if (in.compare(i, kFilter.size(), kFilter) == 0) {
      out += "filterApp_str";
      i += kFilter.size();
    } else if (in.compare(i, kPos.size(), kPos) == 0) {
      out += "pos_str";
      i += kPos.size();
    } else {
      out += in[i++];
    }
  }
  return out;
}

InterpolateNewTemp InterpolateNewList::DecodeTemp(const std::string& text) {
  InterpolateNewTemp t;
  if (text.empty() || text.size() > kMaxStringBytes) return t;
  // Exceptions are off: malformed text yields a discarded value, which fails the object test
  // below.
  const json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) return t;
  auto it = doc.find("listInt");
  if (it == doc.end() || !it->is_array()) return t;
  for (const json& v : *it) {
    if (t.listInt.size() >= kMaxListInts) break;
    // Unusable elements are skipped without using up the limit: [1,"a",2.5,7] gives 1 and 7.
    if (!v.is_number_integer()) continue;
    const auto n = v.get<long long>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
      t.listInt.push_back(static_cast<int>(n));
  }
  return t;
}

InterpolateNewList::DecodeResult InterpolateNewList::Decode(const std::string& text, InterpolateNewList& out) {
  // Cleared first, so a failed decode leaves an empty list and not the previous entries.
  out.list.clear();
  if (text.size() > kMaxTextBytes) return DecodeResult::NotJson;
  const json doc = json::parse(Rewrite(text), nullptr, false);
  if (doc.is_discarded()) return DecodeResult::NotJson;
  if (!doc.is_object()) return DecodeResult::NoList;
  auto it = doc.find("list");
  if (it == doc.end() || !it->is_array()) return DecodeResult::NoList;
  for (const json& entry : *it) {
    if (out.list.size() >= kMaxEntries) break;
    if (entry.is_object()) out.list.push_back(ReadEntry(entry));
  }
  return DecodeResult::Ok;
}

InterpolateNewList& InterpolateNewList::inst() {
  auto& held = Shipped();
  if (!held) {
    // Stored before loading, so a missing or malformed table leaves an empty list that is not
    // loaded again until the reset.
    held = std::make_unique<InterpolateNewList>();
    if (auto text = eng::Resources::Load<eng::TextAsset>("table/InterpolateNew"); text && !text->text().empty())
      Decode(text->text(), *held);
  }
  return *held;
}

}  // namespace Kel::Extends
