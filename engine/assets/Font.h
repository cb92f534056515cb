#pragma once
// A TrueType/OpenType font. Measures and rasterises UTF-8 lines at any pixel size (SDL_ttf); the
// faces for each size are opened on first use and kept.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace eng {

class Texture;

class Font : public Asset, public std::enable_shared_from_this<Font> {
 public:
  explicit Font(std::vector<std::uint8_t> bytes);
  ~Font() override;
  AssetKind kind() const override { return AssetKind::Font; }

  // False when the bytes are not a font this build can read.
  bool valid() const;
  // Line height (ascent + descent + gap) and ascent in pixels at a size.
  int LineHeight(int pixelSize) const;
  int Ascent(int pixelSize) const;
  // Advance width of a line in pixels.
  int Measure(std::string_view utf8, int pixelSize) const;
  // The line drawn in white on transparent (tint it when drawing); null for an empty line. A font
  // held by a shared_ptr gives lines that draw themselves again when their pixels were given up
  // (Texture::SetRedraw), so a renderer's upload is all that is kept of them.
  std::shared_ptr<Texture> RenderLine(std::string_view utf8, int pixelSize) const;
  bool HasGlyph(char32_t codepoint) const;

  // The game's font, "Fonts/zemlo" under the resources root, loaded on first use.
  static std::shared_ptr<Font> Default();
  // The same face with a wider character set for text from outside the game: the font
  // "<path>-outside" beside this one, loaded on first use; null when there is none (or while the
  // host still fetches it: see Resources::FetchLater).
  const Font* Outside() const;
  // True when every character of the text (spaces and controls aside) has a glyph.
  bool Covers(std::string_view utf8) const;

 private:
  void* Face(int pixelSize) const;
  std::vector<std::uint8_t> bytes_;
  mutable std::map<int, void*> faces_;
  mutable std::shared_ptr<Font> outside_;
  mutable bool outsideLooked_ = false;
  mutable bool outsideComing_ = false;  // asked for; not here at the last look
  mutable int outsideArrivals_ = 0;
};

}  // namespace eng
