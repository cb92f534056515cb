#include "engine/backend/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/AllocatorSettings.h"
#include "engine/core/Log.h"

namespace eng {

// A vertex while a triangle is cut to the drawing area (SDL's top-left pixel space).
struct CutVertex {
  float x, y, u, v, r, g, b, a;
};

// A texture's copy scaled to the size it is drawn at: the software renderer would otherwise stretch
// the image into a temporary surface of that size on every draw.
struct SizedCopy {
  SDL_Texture* texture = nullptr;
  SDL_Rect src{0, 0, 0, 0};  // the texels it was stretched from
  int width = 0;  // of the copy: the part kept of a drawnW x drawnH stretch, from column cutX, row cutY
  int height = 0;
  int drawnW = 0;
  int drawnH = 0;
  int cutX = 0;
  int cutY = 0;
  std::uint64_t lastDrawn = 0;
  bool opaque = false;  // every pixel has full alpha
  int opaqueTop = 0;     // the longest band of rows of full alpha: rows opaqueTop..opaqueBottom-1
  int opaqueBottom = 0;
  std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// One texture on the renderer: its upload at full size (made when first needed, as a sized copy
// may be all that is ever drawn), and the copies kept at the sizes it is drawn at. The renderer
// frees all its textures when it goes, so an entry that outlives its renderer must not free its
// textures again.
struct TextureEntry {
  SDL_Texture* texture = nullptr;  // the upload at full size, or null
  bool stale = false;              // the texture changed since the upload
  std::vector<SizedCopy> sized;
  std::shared_ptr<bool> alive;
  int width = 0;
  int height = 0;
  std::uint64_t version = 0;         // the texture's version the textures above show
  std::uint64_t lastDrawn = 0;       // the renderer's frame number
  std::uint64_t originalUsed = 0;    // the frame the upload was last drawn or copied from
  int copiesMade = 0;
  std::uint64_t lastCopyFrame = 0;      // the frame a copy was last made in
  int copyStreak = 0;                   // frames in a row that made copies
  std::uint64_t copiesPausedUntil = 0;  // no copies before this frame
  ~TextureEntry() { Drop(); }
  void DropOriginal() {
    if (texture != nullptr && alive && *alive) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  void DropCopies() {
    for (SizedCopy& c : sized)
      if (c.texture != nullptr && alive && *alive) SDL_DestroyTexture(c.texture);
    sized.clear();
  }
  void Drop() {
    DropOriginal();
    DropCopies();
  }
  bool empty() const { return texture == nullptr && sized.empty(); }
  std::size_t originalBytes() const {
    return texture == nullptr ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  std::size_t bytes() const {
    std::size_t n = originalBytes();
    for (const SizedCopy& c : sized) n += c.bytes();
    return n;
  }
};

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

CutVertex FromSdl(const SDL_Vertex& s) {
  return {s.position.x,
          s.position.y,
          s.tex_coord.x,
          s.tex_coord.y,
          static_cast<float>(s.color.r),
          static_cast<float>(s.color.g),
          static_cast<float>(s.color.b),
          static_cast<float>(s.color.a)};
}

SDL_Vertex ToSdl(const CutVertex& c) {
  auto byte = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.f, 255.f))); };
  SDL_Vertex s;
  s.position = {c.x, c.y};
  s.tex_coord = {std::clamp(c.u, 0.f, 1.f), std::clamp(c.v, 0.f, 1.f)};
  s.color = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  return s;
}

// Keeps the part of a convex polygon on one side of an axis-aligned line (Sutherland-Hodgman).
// Crossings land exactly on the line so no kept vertex strays past it by a rounding error.
int CutPolygon(const CutVertex* in, int n, CutVertex* out, bool alongX, float bound, bool keepAbove) {
  auto coord = [alongX](const CutVertex& c) { return alongX ? c.x : c.y; };
  auto keep = [&](const CutVertex& c) { return keepAbove ? coord(c) >= bound : coord(c) <= bound; };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const CutVertex& a = in[i];
    const CutVertex& b = in[(i + 1) % n];
    const bool ka = keep(a), kb = keep(b);
    if (ka) out[m++] = a;
    if (ka != kb) {
      const float t = (bound - coord(a)) / (coord(b) - coord(a));
      CutVertex c{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
                  a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
      (alongX ? c.x : c.y) = bound;
      out[m++] = c;
    }
  }
  return m;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  r->renderer_ = SDL_CreateRenderer(window, -1, flags);
  if (r->renderer_ == nullptr) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (r->renderer_ == nullptr) {
    Log::Error(std::string("SDL could not create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Offscreen renderer: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  if (!r->ResizeOffscreen(width, height)) return nullptr;
  return r;
}

bool SdlRenderer::ResizeOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) {
    Log::Error(std::string("Offscreen renderer: no surface: ") + SDL_GetError());
    return false;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (r == nullptr) {
    Log::Error(std::string("Offscreen renderer: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return false;
  }
  // Textures belong to the old renderer: retire them all.
  if (renderer_ != nullptr) {
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
    SDL_DestroyRenderer(renderer_);
  }
  resident_.clear();
  residentBytes_ = 0;
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  renderer_ = r;
  surface_ = s;
  software_ = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

SdlRenderer::~SdlRenderer() {
  *alive_ = false;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
  if (surface_ != nullptr) return surface_->w;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  if (surface_ != nullptr) return surface_->h;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::BeginFrame(const Color& clear) {
  inFrame_ = true;
  ++frame_;
  clipEmpty_ = false;
  hasClip_ = false;
  cachedW_ = width();
  cachedH_ = height();
  SDL_RenderSetClipRect(renderer_, nullptr);
  clear_[0] = ToByte(clear.r);
  clear_[1] = ToByte(clear.g);
  clear_[2] = ToByte(clear.b);
  clear_[3] = ToByte(clear.a);
  clearPending_ = true;
  // In software the clear waits for the first draw, which may cover the whole target anyway.
  if (!software_) ApplyClear();
}

void SdlRenderer::ApplyClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_SetRenderDrawColor(renderer_, clear_[0], clear_[1], clear_[2], clear_[3]);
  // Clearing replaces; it does not blend, and it fills the whole target whatever the clip.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

TextureEntry* SdlRenderer::EntryFor(const Texture& t) {
  if (t.width() <= 0 || t.height() <= 0) return nullptr;
  TextureEntry* entry = nullptr;
  if (t.rendererOwner == this && t.rendererData) {
    entry = static_cast<TextureEntry*>(t.rendererData.get());
    if (entry->alive != alive_) entry = nullptr;  // left by an earlier renderer at this address
  }
  if (entry == nullptr || entry->width != t.width() || entry->height != t.height()) {
    auto fresh = std::make_shared<TextureEntry>();
    fresh->alive = alive_;
    fresh->width = t.width();
    fresh->height = t.height();
    fresh->version = t.version();
    entry = fresh.get();
    resident_.push_back(fresh);
    t.rendererData = std::move(fresh);
    t.rendererOwner = this;
    t.rendererVersion = t.version();
  }
  if (entry->version != t.version()) {
    // Changed in memory: the copies show the old pixels; the upload is refreshed when next needed.
    residentBytes_ -= std::min(residentBytes_, entry->bytes() - entry->originalBytes());
    entry->DropCopies();
    entry->copiesMade = 0;
    entry->stale = true;
    entry->version = t.version();
    t.rendererVersion = t.version();
  }
  entry->lastDrawn = frame_;
  return entry;
}

void* SdlRenderer::Upload(TextureEntry& entry, const Texture& t) {
  entry.originalUsed = frame_;
  if (entry.texture != nullptr && !entry.stale) return entry.texture;
  if (entry.texture == nullptr) {
    // The software renderer's textures stay readable (streaming), so sized copies can be made from them.
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, t.width(),
                                      t.height());
    if (entry.texture == nullptr) {
      Log::Error("Renderer: no texture of " + std::to_string(t.width()) + "x" + std::to_string(t.height()) + " (" +
                 t.path() + "): " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    residentBytes_ += entry.originalBytes();
  }
  SDL_SetTextureScaleMode(entry.texture, t.linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const std::vector<std::uint8_t>& px = t.pixels();
  // An image file that could not be decoded leaves the texture blank (its error is logged).
  if (px.size() == static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4)
    SDL_UpdateTexture(entry.texture, nullptr, px.data(), t.width() * 4);
  // Our copy now lives in the SDL texture; one read from a file can be read again when needed.
  t.ReleasePixels();
  entry.stale = false;
  ++uploads_;
  return entry.texture;
}

void SdlRenderer::DropCopiesNotDrawn(TextureEntry& entry) {
  for (auto it = entry.sized.begin(); it != entry.sized.end();) {
    if (it->lastDrawn < frame_) {
      residentBytes_ -= std::min(residentBytes_, it->bytes());
      SDL_DestroyTexture(it->texture);
      it = entry.sized.erase(it);
    } else {
      ++it;
    }
  }
}

const SizedCopy* SdlRenderer::SizedCopyFor(TextureEntry& entry, const Texture& t, const SDL_Rect& src, int width,
                                           int height, const SDL_Rect& visible) {
  for (SizedCopy& c : entry.sized) {
    if (c.drawnW == width && c.drawnH == height && c.src.x == src.x && c.src.y == src.y && c.src.w == src.w &&
        c.src.h == src.h && c.cutX <= visible.x && c.cutY <= visible.y && c.cutX + c.width >= visible.x + visible.w &&
        c.cutY + c.height >= visible.y + visible.h) {
      c.lastDrawn = frame_;
      return &c;
    }
  }
  // A texture whose size changes frame after frame (scaled by an animation) is drawn by SDL's own
  // stretch for a while: a copy a frame would cost more than it saves.
  if (frame_ < entry.copiesPausedUntil) return nullptr;
  if (entry.lastCopyFrame != frame_) entry.copyStreak = entry.lastCopyFrame + 1 == frame_ ? entry.copyStreak + 1 : 1;
  entry.lastCopyFrame = frame_;
  if (entry.copyStreak > kCopyStreakFrames) {
    entry.copiesPausedUntil = frame_ + kTextureKeepFrames;
    entry.copyStreak = 0;
    // The sizes the animation has left are not drawn again: they go now, not a second later.
    DropCopiesNotDrawn(entry);
    return nullptr;
  }
  // A copy cut to another part of the same stretch: the image moves (slides in, scrolls), and is
  // kept whole from now on rather than cut again each frame.
  const bool moved = std::any_of(entry.sized.begin(), entry.sized.end(), [&](const SizedCopy& c) {
    return c.drawnW == width && c.drawnH == height && c.src.x == src.x && c.src.y == src.y && c.src.w == src.w &&
           c.src.h == src.h && (c.width != width || c.height != height);
  });
  // A new size replaces the copies this frame has not drawn (the image's last screen's), before
  // anything is decoded or made for it.
  DropCopiesNotDrawn(entry);
  // The pixels to stretch: the upload when there is one, else the texture's own (an image file's
  // are decoded for it and given up again once the copy is made, or at the end of the frame for an
  // image drawn in slices, so an image drawn only scaled is never held at full size). An image file
  // drawn whole whose pixels are not in memory is decoded straight at the size drawn, where our
  // stretch is SDL's (its SSE2 and NEON paths; its plain C one rounds otherwise).
  const bool whole = src.x == 0 && src.y == 0 && src.w == t.width() && src.h == t.height();
  const bool fromUpload = entry.texture != nullptr && !entry.stale;
  static const bool stretchIsSdls = SDL_HasSSE2() == SDL_TRUE || SDL_HasNEON() == SDL_TRUE;
  bool streamed = !fromUpload && whole && t.linearFilter && stretchIsSdls && t.pixelsPending() &&
                  (width != t.width() || height != t.height());
  SizedCopy copy;
  copy.src = src;
  copy.drawnW = width;
  copy.drawnH = height;
  copy.lastDrawn = frame_;
  // Decoded straight at the size drawn, only the part on the target is kept (a background wider
  // than the screen): the stretch of each pixel does not depend on the others.
  SDL_Rect window{0, 0, width, height};
  if (streamed && !moved) window = visible;
  void* dstPixels = nullptr;
  int dstPitch = 0;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    copy.cutX = window.x;
    copy.cutY = window.y;
    copy.width = window.w;
    copy.height = window.h;
    copy.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, window.w, window.h);
    ok = copy.texture != nullptr && SDL_LockTexture(copy.texture, nullptr, &dstPixels, &dstPitch) == 0;
    if (!ok || !streamed) break;
    streamed = t.DecodeScaledInto(width, height, window.x, window.y, window.w, window.h,
                                  static_cast<std::uint8_t*>(dstPixels), dstPitch);
    if (streamed || (window.w == width && window.h == height)) break;
    // Not decoded that way after all: the whole stretch, made as SDL makes it.
    SDL_UnlockTexture(copy.texture);
    SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    dstPixels = nullptr;
    window = SDL_Rect{0, 0, width, height};
    ok = false;
  }
  void* srcPixels = nullptr;
  int srcPitch = 0;
  if (ok && !streamed) {
    if (fromUpload) {
      auto* original = static_cast<SDL_Texture*>(Upload(entry, t));
      ok = original != nullptr && SDL_LockTexture(original, nullptr, &srcPixels, &srcPitch) == 0;
    } else {
      const std::vector<std::uint8_t>& px = t.pixels();
      ok = px.size() == static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4;
      srcPixels = const_cast<std::uint8_t*>(px.data());
      srcPitch = t.width() * 4;
    }
    // The same stretch SDL makes into its temporary surface, so the pixels come out the same.
    SDL_Surface* from = ok ? SDL_CreateRGBSurfaceWithFormatFrom(srcPixels, t.width(), t.height(), 32, srcPitch,
                                                                SDL_PIXELFORMAT_RGBA32)
                           : nullptr;
    SDL_Surface* to = ok ? SDL_CreateRGBSurfaceWithFormatFrom(dstPixels, width, height, 32, dstPitch,
                                                              SDL_PIXELFORMAT_RGBA32)
                         : nullptr;
    SDL_Rect all{0, 0, width, height};
    ok = from != nullptr && to != nullptr &&
         (t.linearFilter ? SDL_SoftStretchLinear(from, &src, to, &all) : SDL_SoftStretch(from, &src, to, &all)) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (fromUpload && srcPixels != nullptr) SDL_UnlockTexture(entry.texture);
  }
  if (ok) {
    int runStart = 0;
    for (int y = 0; y <= copy.height; ++y) {
      bool full = y < copy.height;
      const auto* row = static_cast<const std::uint8_t*>(dstPixels) + static_cast<std::ptrdiff_t>(y) * dstPitch;
      for (int x = 0; x < copy.width && full; ++x) full = row[x * 4 + 3] == 255;
      if (full) continue;
      if (y - runStart > copy.opaqueBottom - copy.opaqueTop) {
        copy.opaqueTop = runStart;
        copy.opaqueBottom = y;
      }
      runStart = y + 1;
    }
    copy.opaque = copy.opaqueTop == 0 && copy.opaqueBottom == copy.height;
  }
  if (dstPixels != nullptr) SDL_UnlockTexture(copy.texture);
  if (streamed || fromUpload) {
    // Nothing of the image itself was decoded, or it came from the upload.
  } else if (whole) {
    t.ReleasePixels();  // drawn in one piece: nothing else in this frame needs them
  } else if (std::none_of(pixelsToRelease_.begin(), pixelsToRelease_.end(),
                          [&](const auto& held) { return held.first == &t; })) {
    pixelsToRelease_.emplace_back(&t, std::static_pointer_cast<TextureEntry>(t.rendererData));
  }
  if (!ok) {
    if (copy.texture != nullptr) SDL_DestroyTexture(copy.texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  // At most a few sizes at a time: a new one replaces the one drawn longest ago.
  if (entry.sized.size() >= kSizedCopiesKept) {
    auto oldest = std::min_element(entry.sized.begin(), entry.sized.end(),
                                   [](const SizedCopy& a, const SizedCopy& b) { return a.lastDrawn < b.lastDrawn; });
    residentBytes_ -= std::min(residentBytes_, oldest->bytes());
    SDL_DestroyTexture(oldest->texture);
    entry.sized.erase(oldest);
  }
  entry.sized.push_back(copy);
  residentBytes_ += copy.bytes();
  ++entry.copiesMade;
  ++sizedCopies_;
  ++uploads_;
  return &entry.sized.back();
}

void SdlRenderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (clipEmpty_ || vertices == nullptr || vertexCount <= 0) return;
  TextureEntry* entry = nullptr;
  void* tex = nullptr;  // the full-size upload; on the software renderer only once something needs it
  if (texture != nullptr) {
    entry = EntryFor(*texture);
    if (entry == nullptr) return;
    if (!software_) {
      tex = Upload(*entry, *texture);
      if (tex == nullptr) return;
    }
  }
  const float h = static_cast<float>(inFrame_ ? cachedH_ : height());
  vertices_.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& o = vertices_[static_cast<size_t>(i)];
    o.position = {v.position.x, h - v.position.y};
    o.tex_coord = {v.uv.x, v.uv.y};
    o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
  }
  const int count = indices ? indexCount : vertexCount;
  pending_.clear();
  int six[6];
  for (int i = 0; i < count; i += 6) {
    const int n = std::min(6, count - i);
    bool valid = true;
    for (int k = 0; k < n; ++k) {
      six[k] = indices ? indices[i + k] : i + k;
      if (six[k] < 0 || six[k] >= vertexCount) valid = false;
    }
    if (!valid) continue;  // a bad index drops its triangles, not the whole draw
    if (software_ && n == 6 && DrawRect(texture, entry, tex, vertices, six)) continue;
    for (int k = 0; k + 3 <= n; k += 3) {
      if (software_)
        CutTriangle(six + k, texture ? static_cast<float>(std::max(texture->width(), texture->height())) : 0.f);
      else
        pending_.insert(pending_.end(), six + k, six + k + 3);
    }
  }
  if (!pending_.empty() && texture != nullptr && tex == nullptr) {
    tex = Upload(*entry, *texture);
    if (tex == nullptr) {
      pending_.clear();
      return;
    }
  }
  FlushGeometry(tex);
}

void SdlRenderer::CutTriangle(const int* three, float textureSize) {
  // The drawing area: the target, narrowed by the clip rect.
  float x0 = 0, y0 = 0;
  float x1 = static_cast<float>(inFrame_ ? cachedW_ : width());
  float y1 = static_cast<float>(inFrame_ ? cachedH_ : height());
  if (hasClip_) {
    x0 = std::max(x0, static_cast<float>(clip_[0]));
    y0 = std::max(y0, static_cast<float>(clip_[1]));
    x1 = std::min(x1, static_cast<float>(clip_[0] + clip_[2]));
    y1 = std::min(y1, static_cast<float>(clip_[1] + clip_[3]));
  }
  if (x1 <= x0 || y1 <= y0) return;
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    const SDL_FPoint& p = vertices_[static_cast<size_t>(three[k])].position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    inside = inside && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }
  CutVertex a[8], b[8];
  for (int k = 0; k < 3; ++k) a[k] = FromSdl(vertices_[static_cast<size_t>(three[k])]);
  if (inside && !TooLarge(a[0], a[1], a[2], textureSize)) {
    pending_.insert(pending_.end(), three, three + 3);
    return;
  }
  // A triangle cut by four lines has at most seven corners.
  int n = 3;
  if (!inside) {
    n = CutPolygon(a, n, b, true, x0, true);
    n = CutPolygon(b, n, a, true, x1, false);
    n = CutPolygon(a, n, b, false, y0, true);
    n = CutPolygon(b, n, a, false, y1, false);
  }
  for (int k = 1; k + 1 < n; ++k) QueueSplit(a[0], a[k], a[k + 1], textureSize, 0);
}

bool SdlRenderer::TooLarge(const CutVertex& a, const CutVertex& b, const CutVertex& c, float textureSize) {
  // SDL 2.26 interpolates across a triangle in 32-bit integers: twice the area in pixels, times four,
  // times the texture's side (or a colour's 255 steps) must stay below 2^31 or the texture is read
  // outside its pixels. Keep a margin of four.
  const float twiceArea = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  return twiceArea * 4.f * std::max(textureSize, 256.f) >= 536870912.f;  // 2^29
}

void SdlRenderer::QueueSplit(const CutVertex& a, const CutVertex& b, const CutVertex& c, float textureSize, int depth) {
  if (depth < 16 && TooLarge(a, b, c, textureSize)) {
    // Halve at the longest edge: its midpoint, interpolated exactly, keeps the mapping affine.
    auto len = [](const CutVertex& p, const CutVertex& q) {
      return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    };
    auto mid = [](const CutVertex& p, const CutVertex& q) {
      return CutVertex{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.u + q.u) / 2, (p.v + q.v) / 2,
                       (p.r + q.r) / 2, (p.g + q.g) / 2, (p.b + q.b) / 2, (p.a + q.a) / 2};
    };
    const float ab = len(a, b), bc = len(b, c), ca = len(c, a);
    if (ab >= bc && ab >= ca) {
      const CutVertex m = mid(a, b);
      QueueSplit(a, m, c, textureSize, depth + 1);
      QueueSplit(m, b, c, textureSize, depth + 1);
    } else if (bc >= ca) {
      const CutVertex m = mid(b, c);
      QueueSplit(a, b, m, textureSize, depth + 1);
      QueueSplit(a, m, c, textureSize, depth + 1);
    } else {
      const CutVertex m = mid(c, a);
      QueueSplit(a, b, m, textureSize, depth + 1);
      QueueSplit(m, b, c, textureSize, depth + 1);
    }
    return;
  }
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back(ToSdl(a));
  vertices_.push_back(ToSdl(b));
  vertices_.push_back(ToSdl(c));
  pending_.push_back(base);
  pending_.push_back(base + 1);
  pending_.push_back(base + 2);
}

void SdlRenderer::FlushGeometry(void* sdlTexture) {
  if (pending_.empty()) return;
  ApplyClear();
  auto* tex = static_cast<SDL_Texture*>(sdlTexture);
  const int n = static_cast<int>(vertices_.size());
  int failures = 0;
  if (software_) {
    // One triangle a call: SDL's software path takes some pairs of triangles for a rectangle and
    // then mirrors quads that are turned by a quarter.
    for (size_t i = 0; i + 3 <= pending_.size(); i += 3)
      failures += SDL_RenderGeometry(renderer_, tex, vertices_.data(), n, pending_.data() + i, 3) != 0;
  } else {
    failures = SDL_RenderGeometry(renderer_, tex, vertices_.data(), n, pending_.data(),
                                  static_cast<int>(pending_.size())) != 0;
  }
  if (failures > 0) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      Log::Error(std::string("Renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
    }
  }
  pending_.clear();
}

bool SdlRenderer::DrawRect(const Texture* texture, TextureEntry* entry, void*& sdlTexture, const Vertex* v,
                           const int* six) {
  // Four distinct corners, the two triangles meeting on a diagonal, one colour.
  int corner[4];
  int corners = 0;
  for (int k = 0; k < 6; ++k) {
    bool seen = false;
    for (int c = 0; c < corners; ++c) seen = seen || corner[c] == six[k];
    if (!seen) {
      if (corners == 4) return false;
      corner[corners++] = six[k];
    }
  }
  if (corners != 4) return false;
  const Color& c0 = v[corner[0]].color;
  for (int c = 1; c < 4; ++c)
    if (!(v[corner[c]].color == c0)) return false;
  const glm::vec2 p0 = v[corner[0]].position;
  float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
  for (int c = 1; c < 4; ++c) {
    const glm::vec2 p = v[corner[c]].position;
    if (p.x != x0 && p.x != x1) {
      if (x0 != x1) return false;
      (p.x < x0 ? x0 : x1) = p.x;
    }
    if (p.y != y0 && p.y != y1) {
      if (y0 != y1) return false;
      (p.y < y0 ? y0 : y1) = p.y;
    }
  }
  if (x0 == x1 || y0 == y1) return false;
  // Each corner once, and texture coordinates that follow x and y alone (checked below).
  float uAtX0 = 0, uAtX1 = 0, vAtY0 = 0, vAtY1 = 0;
  int seenMask = 0;
  for (int c = 0; c < 4; ++c) {
    const Vertex& q = v[corner[c]];
    const bool right = q.position.x == x1;
    const bool top = q.position.y == y1;
    const int bit = 1 << ((right ? 1 : 0) + (top ? 2 : 0));
    if (seenMask & bit) return false;
    seenMask |= bit;
    (right ? uAtX1 : uAtX0) = q.uv.x;
    (top ? vAtY1 : vAtY0) = q.uv.y;
  }
  for (int c = 0; c < 4; ++c) {
    const Vertex& q = v[corner[c]];
    if (q.uv.x != (q.position.x == x1 ? uAtX1 : uAtX0) || q.uv.y != (q.position.y == y1 ? vAtY1 : vAtY0)) return false;
  }
  // The shared edge of the two triangles is a diagonal.
  int shared = 0;
  int sharedIdx[3];
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (six[a] == six[b] && shared < 3) sharedIdx[shared++] = six[a];
  if (shared != 2) return false;
  const glm::vec2 s0 = v[sharedIdx[0]].position, s1 = v[sharedIdx[1]].position;
  if (s0.x == s1.x || s0.y == s1.y) return false;

  const float h = static_cast<float>(inFrame_ ? cachedH_ : height());
  // Snap the edges (not the size) to whole pixels: the software renderer truncates position and size
  // separately, which leaves a one-pixel seam between neighbours that share a fractional edge.
  const float left = std::round(x0), right = std::round(x1);
  const float top = std::round(h - y1), bottom = std::round(h - y0);
  if (right <= left || bottom <= top) return true;  // thinner than a pixel: nothing to draw
  const SDL_FRect dst{left, top, right - left, bottom - top};
  const Uint8 r = ToByte(c0.r), g = ToByte(c0.g), b = ToByte(c0.b), a = ToByte(c0.a);
  if (texture == nullptr) {
    FlushGeometry(nullptr);
    ApplyClear();
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  // Blits take whole texels: anything finer goes through the triangles.
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float su0 = std::min(uAtX0, uAtX1) * tw, su1 = std::max(uAtX0, uAtX1) * tw;
  const float sv0 = std::min(vAtY0, vAtY1) * th, sv1 = std::max(vAtY0, vAtY1) * th;
  auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
  if (!whole(su0) || !whole(su1) || !whole(sv0) || !whole(sv1) || su1 <= su0 || sv1 <= sv0) return false;
  const SDL_Rect src{static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)),
                     static_cast<int>(std::lround(su1 - su0)), static_cast<int>(std::lround(sv1 - sv0))};
  int flip = SDL_FLIP_NONE;
  if (uAtX0 > uAtX1) flip |= SDL_FLIP_HORIZONTAL;
  if (vAtY1 > vAtY0) flip |= SDL_FLIP_VERTICAL;  // texture v grows downwards, our y upwards
  // Triangles queued before this draw go first, with the texture they need.
  if (!pending_.empty() && sdlTexture == nullptr) sdlTexture = Upload(*entry, *texture);
  FlushGeometry(sdlTexture);
  const int dx = static_cast<int>(left), dy = static_cast<int>(top);
  const int dw = static_cast<int>(right - left), dh = static_cast<int>(bottom - top);
  SDL_Texture* t = nullptr;
  const SDL_Rect* from = &src;
  bool opaque = false;
  const SizedCopy* copy = nullptr;
  SDL_FRect to = dst;  // where the texture drawn goes: a copy cut to the target covers only its part
  if (flip == SDL_FLIP_NONE && (dw != src.w || dh != src.h) && SizedCopyMatches(dx, dy, dw, dh, texture->linearFilter)) {
    const int W = inFrame_ ? cachedW_ : width(), H = inFrame_ ? cachedH_ : height();
    const int vx = std::max(0, -dx), vy = std::max(0, -dy);
    const SDL_Rect visible{vx, vy, std::min(dw, W - dx) - vx, std::min(dh, H - dy) - vy};
    if (visible.w <= 0 || visible.h <= 0) {
      ApplyClear();
      return true;  // nothing of it on the target
    }
    copy = SizedCopyFor(*entry, *texture, src, dw, dh, visible);
    if (copy != nullptr) {
      t = copy->texture;
      opaque = copy->opaque;
      to = SDL_FRect{dst.x + static_cast<float>(copy->cutX), dst.y + static_cast<float>(copy->cutY),
                     static_cast<float>(copy->width), static_cast<float>(copy->height)};
    }
    from = nullptr;
  }
  if (t == nullptr) {
    if (sdlTexture == nullptr) sdlTexture = Upload(*entry, *texture);
    t = static_cast<SDL_Texture*>(sdlTexture);
    from = &src;
    opaque = texture->opaque();
  }
  if (t == nullptr) return true;  // no texture: the error is logged, nothing drawn
  // SDL's blend of a pixel of full alpha is a plain copy of it: opaque pixels, neither tinted nor
  // faded, are copied without blending, a row at a time, to the same bytes.
  const bool copyOnly = opaque && r == 255 && g == 255 && b == 255 && a == 255;
  SDL_SetTextureBlendMode(t, copyOnly ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Such a copy over the whole target replaces every pixel the clear would have set.
  const int W = inFrame_ ? cachedW_ : width(), H = inFrame_ ? cachedH_ : height();
  const bool clipsNothing =
      !hasClip_ || (clip_[0] <= 0 && clip_[1] <= 0 && clip_[0] + clip_[2] >= W && clip_[1] + clip_[3] >= H);
  if (copyOnly && clipsNothing && dx <= 0 && dy <= 0 && dx + dw >= W && dy + dh >= H)
    clearPending_ = false;
  else
    ApplyClear();
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  const bool plain = r == 255 && g == 255 && b == 255 && a == 255;
  if (!plain && surface_ != nullptr && flip == SDL_FLIP_NONE && (from == nullptr || (src.w == dw && src.h == dh))) {
    const SDL_Rect whole = copy != nullptr ? SDL_Rect{0, 0, copy->width, copy->height} : SDL_Rect{0, 0, dw, dh};
    const int x = copy != nullptr ? dx + copy->cutX : dx, y = copy != nullptr ? dy + copy->cutY : dy;
    if (BlitTinted(t, from == nullptr ? whole : src, x, y, r, g, b, a)) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      return true;
    }
  }
  if (copy != nullptr && !copyOnly && plain && (copy->opaqueBottom - copy->opaqueTop) * 4 >= copy->height) {
    // A copy with a band of opaque rows (a panel with soft edges): the band is copied, the rows
    // above and below it blended, to the same bytes as one blended copy.
    const int bands[4] = {0, copy->opaqueTop, copy->opaqueBottom, copy->height};
    for (int i = 0; i < 3; ++i) {
      if (bands[i + 1] <= bands[i]) continue;
      const SDL_Rect part{0, bands[i], copy->width, bands[i + 1] - bands[i]};
      const SDL_FRect band{to.x, to.y + static_cast<float>(bands[i]), to.w, static_cast<float>(part.h)};
      SDL_SetTextureBlendMode(t, i == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopyF(renderer_, t, &part, &band);
    }
  } else {
    SDL_RenderCopyExF(renderer_, t, from, copy != nullptr ? &to : &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  return true;
}

bool SdlRenderer::BlitTinted(SDL_Texture* texture, const SDL_Rect& src, int x, int y, Uint8 r, Uint8 g, Uint8 b,
                             Uint8 a) {
  // The drawn part: the target, narrowed by the clip rect.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + src.w, surface_->w), y1 = std::min(y + src.h, surface_->h);
  if (hasClip_) {
    x0 = std::max(x0, clip_[0]);
    y0 = std::max(y0, clip_[1]);
    x1 = std::min(x1, clip_[0] + clip_[2]);
    y1 = std::min(y1, clip_[1] + clip_[3]);
  }
  if (x1 <= x0 || y1 <= y0) return true;
  void* pixels = nullptr;
  int pitch = 0;
  // Locking draws what is queued, so the target holds everything drawn before this.
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  SDL_RenderFlush(renderer_);
  // SDL's own blend of a tinted or faded image into a target of this format (its generic blitter),
  // step for step, so the bytes come out the same, without unpacking each pixel through its format.
  for (int row = y0; row < y1; ++row) {
    const auto* s = static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(src.y + row - y) * pitch +
                    static_cast<std::ptrdiff_t>(src.x + x0 - x) * 4;
    auto* d = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(row) * surface_->pitch +
              static_cast<std::ptrdiff_t>(x0) * 4;
    for (int col = x0; col < x1; ++col, s += 4, d += 4) {
      std::uint32_t sr = s[0] * std::uint32_t{r} / 255, sg = s[1] * std::uint32_t{g} / 255,
                    sb = s[2] * std::uint32_t{b} / 255;
      const std::uint32_t sa = s[3] * std::uint32_t{a} / 255;
      if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
      }
      const std::uint32_t keep = 255 - sa;
      d[0] = static_cast<std::uint8_t>(sr + keep * d[0] / 255);
      d[1] = static_cast<std::uint8_t>(sg + keep * d[1] / 255);
      d[2] = static_cast<std::uint8_t>(sb + keep * d[2] / 255);
      d[3] = static_cast<std::uint8_t>(sa + keep * d[3] / 255);
    }
  }
  SDL_UnlockTexture(texture);
  return true;
}

bool SdlRenderer::SizedCopyMatches(int x, int y, int w, int h, bool linear) const {
  // SDL stretches a copy that reaches past the target into a temporary of its whole size and blits
  // that, clipped: a sized copy gives the same pixels. One inside the target it stretches straight
  // to the clip rect, from source texels rounded to the clipped part (linear filtering through a
  // temporary again, nearest without one): a sized copy is the same only where nothing is clipped.
  const int W = inFrame_ ? cachedW_ : width();
  const int H = inFrame_ ? cachedH_ : height();
  if (x < 0 || y < 0 || x + w > W || y + h > H) return true;
  if (!linear) return false;
  if (!hasClip_) return true;
  return x >= clip_[0] && y >= clip_[1] && x + w <= clip_[0] + clip_[2] && y + h <= clip_[1] + clip_[3];
}

void SdlRenderer::SetClipRect(const Rect* rect) {
  hasClip_ = false;
  if (rect == nullptr) {
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const float h = static_cast<float>(inFrame_ ? cachedH_ : height());
  const int x0 = static_cast<int>(std::floor(rect->x));
  const int x1 = static_cast<int>(std::ceil(rect->x + rect->width));
  const int top = static_cast<int>(std::floor(h - (rect->y + rect->height)));
  const int bottom = static_cast<int>(std::ceil(h - rect->y));
  clipEmpty_ = x1 <= x0 || bottom <= top;
  if (clipEmpty_) return;
  const SDL_Rect r{x0, top, x1 - x0, bottom - top};
  SDL_RenderSetClipRect(renderer_, &r);
  hasClip_ = true;
  clip_[0] = r.x;
  clip_[1] = r.y;
  clip_[2] = r.w;
  clip_[3] = r.h;
}

bool SdlRenderer::ReadBack(Texture& out) {
  ApplyClear();
  const int w = inFrame_ ? cachedW_ : width();
  const int h = inFrame_ ? cachedH_ : height();
  if (w <= 0 || h <= 0) return false;
  // A texture of this size already (the copy a window keeps of each frame) is read into in place.
  if (out.width() == w && out.height() == h && out.pixelsResident()) {
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0) {
      Log::Error(std::string("Renderer: cannot read the frame back: ") + SDL_GetError());
      return false;
    }
    out.Touch();
    return true;
  }
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
    Log::Error(std::string("Renderer: cannot read the frame back: ") + SDL_GetError());
    return false;
  }
  out.SetPixels(w, h, std::move(px));
  return true;
}

void SdlRenderer::EndFrame() {
  ApplyClear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (surface_ != nullptr) {
    SDL_RenderFlush(renderer_);
  } else {
    if (captureFrames_) haveCapture_ = ReadBack(capture_);
    SDL_RenderPresent(renderer_);
  }
  inFrame_ = false;
  clipEmpty_ = false;
  hasClip_ = false;
  // Pixels decoded again for this frame's sized copies; a texture gone since holds the only other
  // reference to its entry no more.
  for (auto& [texture, entry] : pixelsToRelease_)
    if (entry.use_count() > 1) texture->ReleasePixels();
  pixelsToRelease_.clear();
  if (residentBytes_ > textureBudget_ && frame_ >= nextTrim_) TrimTextures(kTextureKeepFrames);
  // Looked at four times a second, so what went out of use (an image's full-size upload once an
  // animation that scaled it has ended) goes about a second after, not up to two; the heap's freed
  // pages go back too.
  if (frame_ % (kTextureKeepFrames / 4) == 0) {
    if (software_) ReleaseUnusedSizes(kTextureKeepFrames);
    ReturnFreedMemory();
  }
  Resources::ReleaseUndrawnPixels(kUndrawnPixelFrames);
}

void SdlRenderer::ReleaseUnusedSizes(std::uint64_t keepFrames) {
  for (const auto& weak : resident_) {
    const std::shared_ptr<TextureEntry> e = weak.lock();
    if (!e || e->sized.empty()) continue;
    const std::size_t before = e->bytes();
    auto& copies = e->sized;
    for (auto it = copies.begin(); it != copies.end();) {
      if (it->lastDrawn + keepFrames <= frame_) {
        SDL_DestroyTexture(it->texture);
        it = copies.erase(it);
      } else {
        ++it;
      }
    }
    if (!copies.empty() && e->originalUsed + keepFrames <= frame_) e->DropOriginal();
    residentBytes_ -= std::min(residentBytes_, before - e->bytes());
  }
}

void SdlRenderer::SetTextureBudget(std::size_t bytes) {
  textureBudget_ = bytes;
  if (!inFrame_ && residentBytes_ > textureBudget_) TrimTextures(kTextureKeepFrames);
}

void SdlRenderer::MakeRoomForNewTextures() {
  // The screen being left is not drawn any more: its textures go whatever the budget, before the
  // new screen's images are decoded beside them.
  if (!inFrame_) TrimTextures(1, 0);
}

void SdlRenderer::TrimTextures(std::uint64_t keepFrames) { TrimTextures(keepFrames, textureBudget_); }

void SdlRenderer::TrimTextures(std::uint64_t keepFrames, std::size_t budget) {
  // Forget the entries of textures that are gone, then give up the copies drawn longest ago, never
  // one drawn in the last few frames (what is on screen stays, even over the budget). An entry given
  // up stays listed: its texture may be drawn, and so uploaded, again.
  std::vector<std::shared_ptr<TextureEntry>>& live = trimScratch_;
  live.clear();
  residentBytes_ = 0;
  for (const auto& weak : resident_) {
    std::shared_ptr<TextureEntry> e = weak.lock();
    if (!e) continue;
    residentBytes_ += e->bytes();
    live.push_back(std::move(e));
  }
  std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a->lastDrawn < b->lastDrawn; });
  resident_.clear();
  for (const auto& e : live) {
    if (!e->empty() && residentBytes_ > budget && e->lastDrawn + keepFrames <= frame_) {
      residentBytes_ -= e->bytes();
      e->Drop();
      e->copiesMade = 0;
      ++evictions_;
    }
    resident_.push_back(e);
  }
  // Still over with only recent textures left: look again when the oldest of them may go.
  const auto oldest = std::find_if(live.begin(), live.end(), [](const auto& e) { return !e->empty(); });
  nextTrim_ = residentBytes_ > textureBudget_ && oldest != live.end() ? (*oldest)->lastDrawn + kTextureKeepFrames : 0;
  live.clear();
}

bool SdlRenderer::ReadPixels(Texture& out) {
  if (inFrame_ || surface_ != nullptr) return ReadBack(out);
  if (!haveCapture_) {
    Log::Error("Renderer: the window's last frame was not kept (frame capture is off)");
    return false;
  }
  std::vector<std::uint8_t> px = capture_.pixels();
  out.SetPixels(capture_.width(), capture_.height(), std::move(px));
  return true;
}

bool SaveScreenshot(Renderer& renderer, const std::filesystem::path& file) {
  Texture frame;
  if (!renderer.ReadPixels(frame)) return false;
  return frame.SavePng(file);  // names the file when it fails
}

}  // namespace eng
