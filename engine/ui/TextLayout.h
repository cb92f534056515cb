#pragma once
// Line breaking for Text. Latin text breaks between words; CJK text (and any ideograph, kana or
// hangul inside Latin text) may break before any character; closing punctuation never starts a line.
// A word wider than the line is broken between characters. "\n" always breaks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TextLayout {
 public:
  // Width of a piece of text, in the same units as maxWidth.
  using Measure = std::function<float(std::string_view)>;
  // Lines of text wrapped to maxWidth (no wrapping when maxWidth <= 0). Spaces at a break are dropped.
  static std::vector<std::string> BreakLines(std::string_view text, float maxWidth, const Measure& measure);
  // True for characters a line may break before and after on their own (ideographs, kana, hangul,
  // full-width forms and CJK punctuation).
  static bool IsCjk(char32_t c);
  // Punctuation that must stay at the end of the previous line.
  static bool IsClosingPunctuation(char32_t c);
  // Decodes the code point at i and advances i; invalid bytes come back as U+FFFD, one byte each.
  static char32_t NextCodepoint(std::string_view s, std::size_t& i);
};

}  // namespace eng
