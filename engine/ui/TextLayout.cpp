/*
 * Wraps UTF-8 text into lines, using widths that the caller's measure function supplies.
 * BreakLines cuts the text at each newline and passes the paragraphs in order to BreakParagraph,
 * which has Tokenize split them into words, single CJK characters and runs of spaces and then
 * fills lines greedily from those tokens. Token and character cuts fall where NextCodepoint stops,
 * so a valid multi-byte character is not split. Nothing is kept between calls.
 */
#include "engine/ui/TextLayout.h"

namespace eng {

// Needs i < s.size(), since the first byte is read unchecked. Its high bits give the length and
// the remaining bits start the value; each following byte adds six more. For E3 80 80 the length
// is 3 and c goes 0x3, 0xC0, 0x3000.
char32_t TextLayout::NextCodepoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  // A stray continuation byte or a sequence cut off by the end of the string. Moving on one byte
  // guarantees that the callers' loops end.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b >> 6) != 0x2) {
      // Skip only the lead byte, so the byte that broke the sequence is decoded on its own: E3 41
      // 42 gives U+FFFD, then 'A', then 'B'.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += len;
  return c;
}

bool TextLayout::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool TextLayout::IsClosingPunctuation(char32_t c) {
  switch (c) {
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
    case U'}':
    case U'%':
    case U'\u2019':
    case U'\u201D':
    case U'\u2026':
    case U'\u3001':
    case U'\u3002':
    case U'\u300D':
    case U'\u300F':
    case U'\u3011':
    case U'\u300B':
    case U'\u3009':
    case U'\uFF01':
    case U'\uFF09':
    case U'\uFF0C':
    case U'\uFF1A':
    case U'\uFF1B':
    case U'\uFF1F':
    case U'\uFF0E':
    case U'\u30FC':
      return true;
    default:
      return false;
  }
}

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

struct Token {
  std::string_view text;
  bool space = false;
  bool closing = false;  // may not start a line
};

// Words (with no spaces), single CJK characters, and runs of spaces.
void Tokenize(std::string_view line, std::vector<Token>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = i;
    char32_t c = TextLayout::NextCodepoint(line, i);
    // Tested before IsCjk because U+3000 also lies in the CJK range and would otherwise become a
    // visible token.
    if (IsSpace(c)) {
      std::size_t j = i;
      while (j < line.size()) {
        std::size_t k = j;
        if (!IsSpace(TextLayout::NextCodepoint(line, k))) break;
        j = k;
      }
      i = j;
      out.push_back({line.substr(start, i - start), true, false});
      continue;
    }
    if (TextLayout::IsCjk(c)) {
      out.push_back({line.substr(start, i - start), false, TextLayout::IsClosingPunctuation(c)});
      continue;
    }
    // The first character alone decides. A comma inside or after a Latin word is part of that
    // word's token and needs no flag.
    const bool closing = TextLayout::IsClosingPunctuation(c);
    std::size_t j = i;
    while (j < line.size()) {
      std::size_t k = j;
      char32_t d = TextLayout::NextCodepoint(line, k);
      if (IsSpace(d) || TextLayout::IsCjk(d)) break;
      j = k;
    }
    i = j;
    out.push_back({line.substr(start, i - start), false, closing});
  }
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // A trailing ideographic space (E3 80 80).
  while (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") s.remove_suffix(3);
  return s;
}

void BreakParagraph(std::string_view para, float maxWidth, const TextLayout::Measure& measure,
                    std::vector<std::string>& out) {
  // Without a limit the paragraph is kept exactly as it is, including leading and trailing spaces.
  if (maxWidth <= 0) {
    out.emplace_back(para);
    return;
  }
  std::vector<Token> tokens;
  Tokenize(para, tokens);
  std::string line;
  auto flush = [&] {
    out.emplace_back(TrimRight(line));
    line.clear();
  };
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& tok = tokens[t];
    // Spaces are held on the line until a later token shows whether they are needed. At the start
    // of a line they are dropped, so the paragraph's own indentation goes too.
    if (tok.space) {
      if (!line.empty()) line.append(tok.text);
      continue;
    }
    std::string candidate = line;
    candidate.append(tok.text);
    // With a limit of 10 and characters 1 wide, "hello world" measures 11, so "hello" is flushed
    // without its space and "world" starts the next line.
    if (measure(TrimRight(candidate)) <= maxWidth) {
      line = std::move(candidate);
      continue;
    }
    // Closing punctuation stays with what it closes, even past the edge.
    if (tok.closing && !TrimRight(line).empty()) {
      line = std::move(candidate);
      continue;
    }
    if (!TrimRight(line).empty()) flush();
    if (measure(tok.text) <= maxWidth) {
      line.assign(tok.text);
      continue;
    }
    // A word longer than a line: break it between characters.
    std::size_t i = 0;
    while (i < tok.text.size()) {
      std::size_t j = i;
      TextLayout::NextCodepoint(tok.text, j);
      std::string next = line;
      next.append(tok.text.substr(i, j - i));
      // The empty-line test lets a single character wider than maxWidth through; without it an
      // empty line would be flushed first. The last piece stays in line, so following tokens can
      // still join it.
      if (!line.empty() && measure(next) > maxWidth) {
        flush();
        line.assign(tok.text.substr(i, j - i));
      } else {
        line = std::move(next);
      }
      i = j;
    }
  }
  // Runs for an empty or blank paragraph too, which therefore yields one empty line.
  flush();
}

}  // namespace

std::vector<std::string> TextLayout::BreakLines(std::string_view text, float maxWidth, const Measure& measure) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    BreakParagraph(para, maxWidth, measure, out);
    // Checked after the paragraph is added, so text ending in a newline gets a final empty line:
    // "a\n" gives "a" and "".
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace eng
