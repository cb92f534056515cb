/*
 * Decodes a catalogue text with the game's own decoder and stops with one error when that fails.
 * Otherwise it walks the rewritten JSON for wrong types, long strings and bad list texts, then
 * walks the decoded entries for links, ids, titles and icons. The helpers append to one findings
 * list through Report, so findings stand in the order the checks ran. The entry count and main
 * page ids come last, from the manager's own ordering, and stay at their defaults when decoding
 * failed.
 */
#include "game/outside/PromotionCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Font.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/Url.h"
#include "game/outside/InterpolateNew.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/InterpolateNewMgr.h"

using Kel::Extends::InterpolateNew;
using Kel::Extends::InterpolateNewList;
using nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxIconFileBytes = 2u << 20;  // what the game downloads at most

// Holds a reference to the caller's result and fills it in place, so it must not outlive that
// result.
struct Report {
  PromotionCheckResult& r;
  void Error(const std::string& where, const std::string& text) {
    r.findings.push_back({PromotionFinding::Level::Error, where, text});
  }
  void Warning(const std::string& where, const std::string& text) {
    r.findings.push_back({PromotionFinding::Level::Warning, where, text});
  }
};

// Names as they stand after the rewrite, hence "pos_str" and "filterApp_str"; the messages turn
// these two back into what the document's writer typed.
const char* kIntFields[] = {"id", "weight", "state", "adIcon"};
const char* kStringFields[] = {"web", "cn", "web_and", "en", "hant", "filterApp_str", "andID", "pos_str", "tapId"};

// Walks the document before the game's text rewrite and flags values the rewrite would change.
void CheckRewrite(const json& v, Report& rep, const std::string& where) {
  // Recursion hands the same label down, so a finding deep inside an entry still names the entry.
  // Only values are tested, since "pos" and "filterApp" are legitimate as keys.
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // A plain substring test: the value "compose" is flagged because it contains "pos".
    if (s.find("pos") != std::string::npos || s.find("filterApp") != std::string::npos)
      rep.Warning(where, "the value \"" + eng::EscapeForLog(s, 80) +
                             "\" holds \"pos\" or \"filterApp\"; the game rewrites those letters everywhere "
                             "(\"pos\" becomes \"pos_str\"), values included");
  } else if (v.is_object()) {
    for (const auto& [k, child] : v.items()) CheckRewrite(child, rep, where);
  } else if (v.is_array()) {
    for (const auto& child : v) CheckRewrite(child, rep, where);
  }
}

// The value is a string that itself holds JSON, so it is parsed a second time here. At most one
// warning comes out per call: a missing key, a wrong shape or too many numbers.
void CheckList(const json& entry, const char* key, const char* shown, const std::string& where, Report& rep,
               bool required) {
  auto it = entry.find(key);
  if (it == entry.end()) {
    if (required) rep.Warning(where, std::string("no \"") + shown + "\": the entry appears in no position");
    return;
  }
  if (!it->is_string()) return;  // reported as a wrong type
  const std::string& text = it->get_ref<const std::string&>();
  // With exceptions off, unreadable text gives a discarded value, which fails is_object() below
  // instead of throwing.
  const json inner = json::parse(text, nullptr, false);
  // The order matters: operator[] on a const object needs the key to exist, so contains() has to
  // come first. {"listInt": [1, 2]} passes, and so does an empty array, while a bare [1, 2] fails
  // the first test.
  const bool ok = inner.is_object() && inner.contains("listInt") && inner["listInt"].is_array() &&
                  std::all_of(inner["listInt"].begin(), inner["listInt"].end(),
                              [](const json& n) { return n.is_number_integer(); });
  if (!ok)
    rep.Warning(where, std::string("\"") + shown +
                           "\" is not the text of an object {\"listInt\": [whole numbers]}; the game reads it as "
                           "an empty list");
  else if (inner["listInt"].size() > InterpolateNewList::kMaxListInts)
    rep.Warning(where, std::string("\"") + shown + "\" lists more than " +
                           std::to_string(InterpolateNewList::kMaxListInts) + " numbers; the rest are ignored");
}

// The id alone names the file: id 12 is looked up as InterpolateIcon/12.jpg. Each failed step ends
// the check, so an icon yields one error at most.
void CheckIcon(const std::filesystem::path& dir, int id, Report& rep) {
  const std::string where = "icon " + std::to_string(id);
  const auto file = dir / "InterpolateIcon" / (std::to_string(id) + ".jpg");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    rep.Error(where, file.string() + " is missing");
    return;
  }
  // Tested before reading, so an oversized file is not loaded into memory. A file of exactly
  // 2,097,152 bytes still passes. If the size cannot be read, file_size returns the largest
  // uintmax_t value and the icon is refused here as well.
  if (std::filesystem::file_size(file, ec) > kMaxIconFileBytes) {
    rep.Error(where, file.string() + " is larger than " + std::to_string(kMaxIconFileBytes) + " bytes");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Uses the limits of the component that shows the icons, so both hold a picture to the same
  // bounds.
  const eng::DecodedImage d = eng::DecodeImage(bytes, InterpolateNewComponent::IconLimits());
  if (!d.ok()) rep.Error(where, file.string() + ": " + d.error);
}

// The characters of a UTF-8 text; invalid bytes are skipped.
std::vector<char32_t> Codepoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE4 >> 4 is 14, so three;
    // 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80 matches none and gives 0.
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Also catches a sequence cut off by the end of the text. Stepping one byte keeps the loop
    // moving and lets it pick up at the next lead byte.
    if (n == 0 || i + n > s.size()) {
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte: for n = 3 it is 0xff >> 4 = 0x0f. E4 B8
    // AD starts as 4, then takes in 0x38 and 0x2D, six bits each, and ends as 0x4E2D.
    char32_t cp = n == 1 ? c : c & (0xff >> (n + 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += n;
  }
  return out;
}

void CheckGlyphs(const eng::Font& font, const std::string& title, const std::string& where, Report& rep) {
  std::string missing;
  std::set<char32_t> seen;
  for (char32_t cp : Codepoints(title)) {
    // Controls and the space need no glyph. The set insert comes last, so only missing characters
    // enter it and each is listed once however often the title repeats it.
    if (cp <= 0x20 || font.HasGlyph(cp) || !seen.insert(cp).second) continue;
    std::string utf8;
    // Encodes the code point back to UTF-8 for the message, the reverse of Codepoints: 0x4E2D
    // becomes E4 B8 AD.
    if (cp < 0x80) {
      utf8 = static_cast<char>(cp);
    } else if (cp < 0x800) {
      utf8 = {static_cast<char>(0xc0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3f))};
    } else if (cp < 0x10000) {
      utf8 = {static_cast<char>(0xe0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3f)),
              static_cast<char>(0x80 | (cp & 0x3f))};
    } else {
      utf8 = {static_cast<char>(0xf0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3f)),
              static_cast<char>(0x80 | ((cp >> 6) & 0x3f)), static_cast<char>(0x80 | (cp & 0x3f))};
    }
    missing += (missing.empty() ? "" : " ") + utf8;
  }
  if (!missing.empty())
    rep.Warning(where, "the title \"" + eng::EscapeForLog(title, 80) +
                           "\" has characters the game's font cannot draw (" + missing +
                           "); they show as boxes: add them to tools/fonts/extra.txt and run "
                           "tools/fonts/subset.sh, or choose other words");
}

}  // namespace

bool PromotionCheckResult::ok() const {
  // Warnings do not count, and a result without findings is ok.
  return std::none_of(findings.begin(), findings.end(),
                      [](const PromotionFinding& f) { return f.level == PromotionFinding::Level::Error; });
}

// Dot-separated identifiers, at least two, each a letter then letters, digits or '_' (written out:
// g++ 12 warns inside <regex> in sanitizer builds).
bool IsAndroidPackageName(const std::string& s) {
  // The loop below tracks whether an identifier must start next. "com.game" has two parts and
  // passes; "com" has one and fails; "a..b" fails at the second dot, where a letter is due.
  if (s.empty() || s.size() > 255) return false;
  int parts = 0;
  bool atStart = true;  // at the first character of an identifier
  for (char c : s) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (atStart) {
      if (!letter) return false;
      ++parts;
      atStart = false;
    } else if (c == '.') {
      atStart = true;
    } else if (!letter && !(c >= '0' && c <= '9') && c != '_') {
      return false;
    }
  }
  // A trailing dot leaves atStart set, so "com.game." is refused although it has two parts.
  return !atStart && parts >= 2;
}

PromotionCheckResult CheckPromotionCatalogue(const std::string& text, const std::filesystem::path& iconDir, int appId,
                                             const eng::Font* titleFont) {
  PromotionCheckResult result;
  Report rep{result};
  InterpolateNewList decoded;
  // Gates everything below: the later code indexes "list" in a const document, which is valid only
  // when the key is there.
  switch (InterpolateNewList::Decode(text, decoded)) {
    case InterpolateNewList::DecodeResult::NotJson:
      // NotJson also covers text over the size limit, so the length decides which message is true.
      rep.Error("document", text.size() > InterpolateNewList::kMaxTextBytes
                                ? "larger than " + std::to_string(InterpolateNewList::kMaxTextBytes) +
                                      " bytes; the game does not download it"
                                : "not valid JSON; the game ignores it");
      return result;
    case InterpolateNewList::DecodeResult::NoList:
      rep.Error("document", "no \"list\" array at the top; the game shows no entries");
      return result;
    case InterpolateNewList::DecodeResult::Ok:
      break;
  }
  // Two parses of one text: raw still has the values as written, for CheckRewrite, while doc has
  // the key names the game looks up. Entries are paired between them by index.
  const json raw = json::parse(text, nullptr, false);
  const json doc = json::parse(InterpolateNewList::Rewrite(text), nullptr, false);
  const json& list = doc["list"];
  if (list.empty()) rep.Warning("document", "the list is empty");
  if (list.size() > InterpolateNewList::kMaxEntries)
    rep.Error("document", "more than " + std::to_string(InterpolateNewList::kMaxEntries) +
                              " entries; the game keeps only the first ones");
  // Ordered by id, so duplicate warnings come out in ascending id order.
  std::map<int, int> idCount;
  std::size_t index = 0;
  for (const json& e : list) {
    const std::string where = "entry " + std::to_string(index + 1);
    if (index < raw["list"].size()) CheckRewrite(raw["list"][index], rep, where);
    // Advanced before the continue below, so an entry that is not an object still uses up its
    // number and later labels match the document.
    ++index;
    if (!e.is_object()) {
      rep.Error(where, "not an object; the game skips it");
      continue;
    }
    // Only a wrong type is reported here, 12.0 and "12" included; a missing field passes, apart
    // from "id", which is tested further down.
    for (const char* k : kIntFields) {
      auto it = e.find(k);
      if (it != e.end() && !it->is_number_integer())
        rep.Warning(where, std::string("\"") + k + "\" is not a whole number; the game uses 0");
    }
    for (const char* k : kStringFields) {
      auto it = e.find(k);
      const std::string shown = std::string(k) == "pos_str"         ? "pos"
                                : std::string(k) == "filterApp_str" ? "filterApp"
                                                                    : k;
      if (it == e.end()) continue;
      if (!it->is_string())
        rep.Warning(where, "\"" + shown + "\" is not a string; the game uses \"\"");
      else if (it->get_ref<const std::string&>().size() > InterpolateNewList::kMaxStringBytes)
        rep.Warning(where, "\"" + shown + "\" is longer than " + std::to_string(InterpolateNewList::kMaxStringBytes) +
                               " bytes; the game uses \"\"");
    }
    // An error rather than a warning, since CheckIcon and the duplicate count both work from the
    // id.
    if (!e.contains("id")) rep.Error(where, "no \"id\": the entry cannot name its icon");
    CheckList(e, "pos_str", "pos", where, rep, true);
    CheckList(e, "filterApp_str", "filterApp", where, rep, false);
  }
  // What the game keeps of each entry, checked as the game's buttons use it.
  for (std::size_t i = 0; i < decoded.list.size(); ++i) {
    // The number in this label counts decoded entries, which need not equal the position in the
    // document; the id beside it tells which entry is meant.
    const InterpolateNew& e = decoded.list[i];
    const std::string where = "entry " + std::to_string(i + 1) + " (id " + std::to_string(e.id) + ")";
    ++idCount[e.id];
    if (e.en.empty()) rep.Warning(where, "no English title \"en\"");
    if (e.cn.empty()) rep.Warning(where, "no Chinese title \"cn\" (shown in both Chinese languages)");
    if (!eng::IsHttpUrl(e.web_and))
      rep.Warning(where, "\"web_and\" is not an http(s) link with a host; the Google build's button opens nothing");
    if (!IsAndroidPackageName(e.andID))
      rep.Warning(where, "\"andID\" is not an Android package name; the other Android stores' buttons open nothing");
    // all_of is true for an empty string, so emptiness needs its own test.
    if (e.tapId.empty() || !std::all_of(e.tapId.begin(), e.tapId.end(), [](char c) { return c >= '0' && c <= '9'; }))
      rep.Warning(where, "\"tapId\" is not decimal digits; the TapTap build opens app id 0");
    if (e.state < 0 || e.state > 2) rep.Warning(where, "\"state\" is not 0, 1 (New) or 2 (Hot); no badge is shown");
    if (titleFont != nullptr)
      for (const std::string* title : {&e.en, &e.cn}) CheckGlyphs(*titleFont, *title, where, rep);
    if (!iconDir.empty()) CheckIcon(iconDir, e.id, rep);
  }
  // One warning per repeated id: three entries with id 7 give a single "used by 3 entries".
  for (const auto& [id, n] : idCount)
    if (n > 1) rep.Warning("document", "id " + std::to_string(id) + " is used by " + std::to_string(n) + " entries");

  // The manager's own filter and order are used, so mainPageIds keeps that order and is never
  // longer than entries.
  const auto kept = InterpolateNewMgr::Ordered(decoded.list, appId);
  result.entries = static_cast<int>(kept.size());
  for (const InterpolateNew& e : kept)
    if (e.pos.Contains(static_cast<int>(InterpolateNewMgr::PosType::MainPage))) result.mainPageIds.push_back(e.id);
  return result;
}
