// The game's fonts are subsets of Noto Sans CJK (tools/fonts/subset.sh). A text table that gains a
// character the subset lacks would draw a blank box on a phone, so every character of every file
// under resources/table/ must be in the font's cmap. The cmap is read here directly (formats 4 and
// 12, the two that map Unicode in practice), without FreeType, so the check does not depend on the
// renderer under test. The -outside fonts, for text from outside the game, must also hold the common
// Chinese sets.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kSourceDir{ZEMLO_SOURCE_DIR};
const char* const kFonts[] = {"zemlo.otf", "zemlo-bold.otf"};

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Big-endian reads that report running off the end instead of reading past it.
struct Reader {
  const Bytes& b;
  bool ok = true;
  std::uint32_t u16(std::size_t at) {
    if (at + 2 > b.size()) {
      ok = false;
      return 0;
    }
    return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]);
  }
  std::uint32_t u32(std::size_t at) {
    if (at + 4 > b.size()) {
      ok = false;
      return 0;
    }
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
  }
};

void ReadFormat4(Reader& r, std::size_t t, std::set<char32_t>& out) {
  const std::size_t segs = r.u16(t + 6) / 2;
  const std::size_t ends = t + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                    rangeOffsets = deltas + 2 * segs;
  for (std::size_t i = 0; i < segs && r.ok; ++i) {
    const std::uint32_t end = r.u16(ends + 2 * i), start = r.u16(starts + 2 * i);
    const std::uint32_t delta = r.u16(deltas + 2 * i), rangeOffset = r.u16(rangeOffsets + 2 * i);
    for (std::uint32_t c = start; c <= end && c != 0xFFFF && r.ok; ++c) {
      std::uint32_t glyph;
      if (rangeOffset == 0) {
        glyph = (c + delta) & 0xFFFF;
      } else {
        glyph = r.u16(rangeOffsets + 2 * i + rangeOffset + 2 * (c - start));
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      if (glyph != 0) out.insert(static_cast<char32_t>(c));
    }
  }
}

void ReadFormat12(Reader& r, std::size_t t, std::set<char32_t>& out) {
  const std::uint32_t groups = r.u32(t + 12);
  for (std::uint32_t g = 0; g < groups && r.ok; ++g) {
    const std::size_t at = t + 16 + 12 * static_cast<std::size_t>(g);
    const std::uint32_t start = r.u32(at), end = r.u32(at + 4), glyph = r.u32(at + 8);
    if (end < start || end > 0x10FFFF) {
      r.ok = false;
      return;
    }
    for (std::uint32_t c = start; c <= end; ++c)
      if (glyph + (c - start) != 0) out.insert(static_cast<char32_t>(c));
  }
}

// The code points that the font's Unicode cmap subtables map to a real glyph; none when the file is
// not an OpenType font or its cmap is cut short.
std::optional<std::set<char32_t>> ReadCmap(const Bytes& font) {
  Reader r{font};
  const std::uint32_t tables = r.u16(4);
  std::size_t cmap = 0;
  for (std::uint32_t i = 0; i < tables && r.ok; ++i)
    if (r.u32(12 + 16 * i) == 0x636D6170u) cmap = r.u32(12 + 16 * i + 8);  // 'cmap'
  if (!r.ok || cmap == 0) return std::nullopt;
  std::set<char32_t> out;
  bool any = false;
  const std::uint32_t subtables = r.u16(cmap + 2);
  for (std::uint32_t i = 0; i < subtables && r.ok; ++i) {
    const std::size_t rec = cmap + 4 + 8 * i;
    const std::uint32_t platform = r.u16(rec), encoding = r.u16(rec + 2);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode) continue;
    const std::size_t t = cmap + r.u32(rec + 4);
    const std::uint32_t format = r.u16(t);
    if (format == 4) ReadFormat4(r, t, out);
    if (format == 12) ReadFormat12(r, t, out);
    any = any || format == 4 || format == 12;
  }
  if (!r.ok || !any) return std::nullopt;
  return out;
}

// UTF-8 text to code points; none on a malformed sequence. In JSON text, \uXXXX escapes (surrogate
// pairs joined) count as the characters they stand for.
std::optional<std::vector<char32_t>> DecodeText(const Bytes& b, bool json) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) i = 3;
  auto hex4 = [&](std::size_t at) -> std::optional<char32_t> {
    if (at + 4 > b.size()) return std::nullopt;
    char32_t v = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
      const int c = b[k];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<char32_t>(d);
    }
    return v;
  };
  while (i < b.size()) {
    const std::uint8_t c = b[i];
    if (json && c == '\\' && i + 1 < b.size()) {
      if (b[i + 1] != 'u') {
        out.push_back(b[i + 1]);
        i += 2;
        continue;
      }
      auto hi = hex4(i + 2);
      if (!hi) return std::nullopt;
      i += 6;
      if (*hi >= 0xD800 && *hi <= 0xDBFF && i + 1 < b.size() && b[i] == '\\' && b[i + 1] == 'u') {
        auto lo = hex4(i + 2);
        if (!lo || *lo < 0xDC00 || *lo > 0xDFFF) return std::nullopt;
        out.push_back(0x10000 + ((*hi - 0xD800) << 10) + (*lo - 0xDC00));
        i += 6;
      } else {
        out.push_back(*hi);
      }
      continue;
    }
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > b.size()) return std::nullopt;
    char32_t v = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len; ++k) {
      if ((b[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) return std::nullopt;
      v = v << 6 | (b[i + static_cast<std::size_t>(k)] & 0x3F);
    }
    out.push_back(v);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Characters that are never drawn as glyphs.
bool NotDrawn(char32_t c) { return c < 0x20 || c == 0x7F || c == 0xFEFF || c == 0x200B; }

std::string Describe(char32_t c) {
  std::ostringstream s;
  s << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c);
  return s.str();
}

// --- the cmap reader itself, on a hand-built font, so that a reader fault cannot make the coverage
// test pass vacuously.
Bytes TinyFont() {
  Bytes b;
  auto u16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8)), b.push_back(static_cast<std::uint8_t>(v));
  };
  auto u32 = [&](std::uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); };
  u32(0x4F54544F), u16(1), u16(16), u16(0), u16(0);  // 'OTTO', one table
  u32(0x636D6170), u32(0), u32(28), u32(0);          // 'cmap' at 28
  // cmap header: two subtables, (3,1) format 4 at 20 and (3,10) format 12 at 64
  u16(0), u16(2), u16(3), u16(1), u32(20), u16(3), u16(10), u32(64);
  // format 4, three segments: 'A'..'C' by delta; U+4E00..U+4E01 through the glyph array (U+4E01 is
  // glyph 0, unmapped); and the closing 0xFFFF segment.
  u16(4), u16(44), u16(0), u16(6), u16(0), u16(0), u16(0);
  u16(0x43), u16(0x4E01), u16(0xFFFF), u16(0);  // end codes, pad
  u16(0x41), u16(0x4E00), u16(0xFFFF);          // start codes
  u16(0xFFC0), u16(0), u16(1);                  // deltas: 'A' -> glyph 1
  u16(0), u16(4), u16(0);                       // range offsets: segment 1 reads glyph ids 2 past the table
  u16(7), u16(0);                               // glyph ids for U+4E00, U+4E01
  // format 12, one group: U+1F600..U+1F601 -> glyphs 9, 10
  u16(12), u16(0), u32(28), u32(0), u32(1), u32(0x1F600), u32(0x1F601), u32(9);
  return b;
}

TEST(FontCoverage, CmapReaderFollowsFormats4And12) {
  auto cmap = ReadCmap(TinyFont());
  ASSERT_TRUE(cmap.has_value());
  const struct {
    char32_t c;
    bool in;
  } cases[] = {{U'A', true},    {U'C', true},    {U'@', false},   {U'D', false},    {0x4E00, true},
               {0x4E01, false}, {0x1F600, true}, {0x1F601, true}, {0x1F602, false}, {0xFFFF, false}};
  for (const auto& k : cases) EXPECT_EQ(cmap->count(k.c) == 1, k.in) << Describe(k.c);
  Bytes cut = TinyFont();
  ASSERT_GT(cut.size(), 10u);
  cut.erase(cut.end() - 10, cut.end());
  EXPECT_FALSE(ReadCmap(cut).has_value()) << "a truncated cmap must not read as a font";
}

TEST(FontCoverage, TextDecoderReadsUtf8AndJsonEscapes) {
  const std::string text = "a\xE5\x85\xB3\\u95dc\\ud83d\\ude00\\\\u";
  const Bytes b(text.begin(), text.end());
  auto json = DecodeText(b, true);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(*json, (std::vector<char32_t>{U'a', 0x5173, 0x95DC, 0x1F600, U'\\', U'u'}));
  const std::string bad = "ok\xE5\x85";
  EXPECT_FALSE(DecodeText(Bytes(bad.begin(), bad.end()), false).has_value());
}

TEST(FontCoverage, FontsMapPrintableAsciiAndCommonChinese) {
  for (const char* name : kFonts) {
    const fs::path path = kSourceDir / "resources/Fonts" / name;
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " missing: run tools/fonts/subset.sh";
    auto cmap = ReadCmap(ReadAll(path));
    ASSERT_TRUE(cmap.has_value()) << path << " has no readable Unicode cmap";
    std::string missing;
    for (char32_t c = 0x20; c < 0x7F; ++c)
      if (!cmap->count(c)) missing += " " + Describe(c);
    for (char32_t c : std::u32string(U"第关關金币幣提示设置設置"))
      if (!cmap->count(c)) missing += " " + Describe(c);
    EXPECT_TRUE(missing.empty()) << name << " lacks" << missing;
  }
}

TEST(FontCoverage, EveryCharacterOfEveryTableIsInTheFonts) {
  const fs::path tables = kSourceDir / "resources/table";
  if (!fs::is_directory(tables)) GTEST_SKIP() << "no " << tables << " yet";
  std::vector<std::set<char32_t>> cmaps;
  for (const char* name : kFonts) {
    auto cmap = ReadCmap(ReadAll(kSourceDir / "resources/Fonts" / name));
    ASSERT_TRUE(cmap.has_value()) << name << " missing or unreadable: run tools/fonts/subset.sh";
    cmaps.push_back(std::move(*cmap));
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(tables))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const Bytes b = ReadAll(file);
    const bool json = file.extension() == ".json" || (!b.empty() && (b[0] == '{' || b[0] == '['));
    auto text = DecodeText(b, json);
    ASSERT_TRUE(text.has_value()) << file << " is not valid UTF-8";
    std::set<char32_t> missing;
    for (char32_t c : *text) {
      if (NotDrawn(c)) continue;
      for (const auto& cmap : cmaps)
        if (!cmap.count(c)) missing.insert(c);
    }
    std::string list;
    for (char32_t c : missing) list += " " + Describe(c);
    EXPECT_TRUE(missing.empty()) << fs::relative(file, kSourceDir).string() << ": " << missing.size()
                                 << " characters not in the fonts (run tools/fonts/subset.sh):" << list;
  }
}

}  // namespace

namespace {

// The characters of a double-byte range of a legacy encoding, decoded by the C library's iconv (an
// independent table from the one the font script reads).
std::set<char32_t> Decoded(const char* encoding, int leadFrom, int leadTo, const std::vector<int>& trails, int last) {
  std::set<char32_t> out;
  iconv_t cd = iconv_open("UTF-32LE", encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  for (int lead = leadFrom; lead <= leadTo; ++lead)
    for (int trail : trails) {
      if ((lead << 8 | trail) > last) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char32_t c = 0;
      char* ip = in;
      char* op = reinterpret_cast<char*>(&c);
      std::size_t il = 2, ol = sizeof c;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && il == 0 && ol == 0) out.insert(c);
    }
  iconv_close(cd);
  return out;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

}  // namespace

// Names from the cross-promotion server can be any common Chinese or Latin text: the -outside fonts
// map GB2312 level 1 (3,755 simplified characters), Big5's common set (5,401 traditional ones),
// Latin-1 and the UI fonts' own characters.
TEST(FontCoverage, OutsideFontsMapTheCommonChineseSetsAndLatin1) {
  std::set<char32_t> want = Decoded("GB2312", 0xB0, 0xD7, Range(0xA1, 0xFE), 0xFFFF);
  ASSERT_EQ(want.size(), 3755u) << "iconv's GB2312 level 1";
  std::vector<int> big5Trails = Range(0x40, 0x7E);
  for (int t : Range(0xA1, 0xFE)) big5Trails.push_back(t);
  const std::set<char32_t> big5 = Decoded("BIG5", 0xA4, 0xC6, big5Trails, 0xC67E);
  ASSERT_EQ(big5.size(), 5401u) << "iconv's Big5 common set";
  want.insert(big5.begin(), big5.end());
  for (char32_t c = 0xA0; c <= 0xFF; ++c) want.insert(c);
  const std::pair<const char*, const char*> fonts[] = {{"zemlo.otf", "zemlo-outside.otf"},
                                                       {"zemlo-bold.otf", "zemlo-bold-outside.otf"}};
  for (const auto& [ui, outside] : fonts) {
    auto small = ReadCmap(ReadAll(kSourceDir / "resources/Fonts" / ui));
    auto wide = ReadCmap(ReadAll(kSourceDir / "resources/Fonts" / outside));
    ASSERT_TRUE(small.has_value() && wide.has_value()) << outside << ": run tools/fonts/subset.sh";
    std::string missing;
    int count = 0;
    for (char32_t c : want)
      if (!wide->count(c) && ++count <= 20) missing += " " + Describe(c);
    for (char32_t c : *small)
      if (!wide->count(c) && ++count <= 20) missing += " " + Describe(c);
    EXPECT_EQ(count, 0) << outside << " lacks" << missing;
  }
}
