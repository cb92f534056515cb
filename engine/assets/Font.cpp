/*
 * Opens an in-memory font with SDL_ttf at the pixel sizes asked for and answers measuring, drawing
 * and glyph questions from those faces. The size-taking methods go through Face, which caches one
 * SDL_ttf face per size. RenderLine gives its texture a way to repeat the drawing later, and
 * Outside finds a companion font by path, possibly one that arrives later.
 */
#include "engine/assets/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SdlSurface.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace eng {

namespace {
bool EnsureTtf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    return false;
  }
  return true;
}
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
}  // namespace

Font::Font(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

Font::~Font() {
  // Faces cannot be closed once SDL_ttf has shut down, so they are left alone then.
  if (TTF_WasInit() == 0) return;
  for (auto& [size, face] : faces_)
    if (face) TTF_CloseFont(static_cast<TTF_Font*>(face));
}

void* Font::Face(int pixelSize) const {
  // Clamping comes before the lookup, so sizes 600 and 512 share one face.
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  auto it = faces_.find(pixelSize);
  if (it != faces_.end()) return it->second;
  void* face = nullptr;
  if (!bytes_.empty() && EnsureTtf()) {
    // SDL reads the bytes in place, so bytes_ must stay unchanged while a face is open. The 1
    // below hands the stream to SDL_ttf to close, even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (face == nullptr) Log::Error("font " + path() + ": cannot be read (" + TTF_GetError() + ")");
  }
  // A failure is stored as null too, so it is logged once per size and not tried again.
  faces_[pixelSize] = face;
  return face;
}

bool Font::valid() const { return Face(16) != nullptr; }

int Font::LineHeight(int pixelSize) const {
  auto* f = static_cast<TTF_Font*>(Face(pixelSize));
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int Font::Ascent(int pixelSize) const {
  auto* f = static_cast<TTF_Font*>(Face(pixelSize));
  return f ? TTF_FontAscent(f) : pixelSize;
}

int Font::Measure(std::string_view utf8, int pixelSize) const {
  auto* f = static_cast<TTF_Font*>(Face(pixelSize));
  if (f == nullptr || utf8.empty()) return 0;
  int w = 0, h = 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  const std::string s(utf8);
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

namespace {
// A line's pixels drawn again from its font, for a line texture whose pixels were given up.
class LineRedraw : public Texture::Redraw {
 public:
  LineRedraw(std::shared_ptr<const Font> font, std::string text, int pixelSize)
      : font_(std::move(font)), text_(std::move(text)), pixelSize_(pixelSize) {}
  bool Into(std::vector<std::uint8_t>& rgba, int width, int height) const override {
    auto line = font_->RenderLine(text_, pixelSize_);
    // The texture keeps its dimensions, so a redraw of another size is refused.
    if (!line || line->width() != width || line->height() != height) return false;
    rgba = line->pixels();
    return true;
  }

 private:
  std::shared_ptr<const Font> font_;
  std::string text_;
  int pixelSize_;
};
}  // namespace

std::shared_ptr<Texture> Font::RenderLine(std::string_view utf8, int pixelSize) const {
  auto* f = static_cast<TTF_Font*>(Face(pixelSize));
  if (f == nullptr || utf8.empty()) return nullptr;
  std::string s(utf8);
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (surf == nullptr) return nullptr;
  auto t = TextureFromSurface(surf);
  SDL_FreeSurface(surf);
  if (t) {
    // Without a shared_ptr owner the lock gives null and the line simply has no redraw. With one,
    // the redraw keeps the font alive.
    if (auto self = weak_from_this().lock()) t->SetRedraw(std::make_shared<LineRedraw>(self, std::move(s), pixelSize));
  }
  return t;
}

bool Font::HasGlyph(char32_t codepoint) const {
  auto* f = static_cast<TTF_Font*>(Face(16));
  return f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) != 0;
}

std::shared_ptr<Font> Font::Default() { return Resources::Load<Font>("Fonts/zemlo"); }

const Font* Font::Outside() const {
  // Looked up once; again only when a face that was on its way may have come.
  if (!outsideLooked_ || (outsideComing_ && outsideArrivals_ != Resources::arrivals())) {
    outsideLooked_ = true;
    // Noted before the lookup, so a later arrival changes the count and brings another look.
    outsideArrivals_ = Resources::arrivals();
    const std::string wide = path() + "-outside";
    outsideComing_ = false;
    if (!path().empty() && Resources::Locate(AssetKind::Font, wide))
      outside_ = Resources::Load<Font>(wide);
    else if (!path().empty())
      outsideComing_ = Resources::FetchLater(AssetKind::Font, wide);
  }
  return outside_.get();
}

bool Font::Covers(std::string_view utf8) const {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = TextLayout::NextCodepoint(utf8, i);
    // Spaces, control characters, zero-width space and byte order mark need no glyph.
    if (c <= 0x20 || c == 0x7F || c == 0x3000 || c == 0x200B || c == 0xFEFF) continue;
    if (!HasGlyph(c)) return false;
  }
  return true;
}

}  // namespace eng
