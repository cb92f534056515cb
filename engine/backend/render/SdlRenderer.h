#pragma once
// The renderer both front ends share, on SDL_Renderer: a window's accelerated renderer (vsync), or
// SDL's software renderer drawing into an RGBA surface for headless runs and screenshots.
//
// Triangles go through SDL_RenderGeometry with straight-alpha blending; on the software renderer an
// axis-aligned quad of one colour is blitted instead, which is exact where SDL's triangle filler
// samples textures a little off, and every other triangle is first cut to the target and the clip
// rect, as SDL's software filler reads outside its buffers on triangles that leave them. Textures are uploaded on
// first use and kept in Texture::rendererData until the texture's version changes. Our screen origin
// is the bottom-left, SDL's the top-left: positions and clip rects are flipped here.
//
// Uploaded textures are held within a budget, as a texture cache: at the end of a frame that leaves
// more than the budget uploaded, the copies drawn longest ago are given up (never one drawn in the
// last kTextureKeepFrames frames), and a texture given up is uploaded again from its pixels - an
// image file's are decoded from the file again - when it is next drawn. A hidden window's textures
// go that way while another screen is played, and before a new screen's images are decoded
// (MakeRoomForNewTextures) whatever was not drawn in the last frame goes at once, within the budget
// or not: a screen left holds nothing while the next one loads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Texture;

namespace eng {

struct CutVertex;
struct SizedCopy;
struct TextureEntry;

class SdlRenderer : public Renderer {
 public:
  // Accelerated with vsync when the system offers it, else SDL's software renderer on the window.
  // Null (with an error line) when neither works.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync = true);
  // An offscreen RGBA surface of that many pixels; needs no video subsystem.
  static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int width() const override;
  int height() const override;
  void BeginFrame(const Color& clear) override;
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void SetClipRect(const Rect* rect) override;
  void EndFrame() override;
  // Between BeginFrame and EndFrame: the frame drawn so far. After EndFrame: the finished frame
  // (offscreen always; on a window only while SetCaptureFrames is on, as presenting loses it).
  bool ReadPixels(Texture& out) override;
  void MakeRoomForNewTextures() override;

  // A window keeps a copy of each finished frame for ReadPixels (costs a read-back per frame).
  void SetCaptureFrames(bool on) { captureFrames_ = on; }
  // Gives the offscreen surface a new size (a window's renderer follows its window by itself).
  bool ResizeOffscreen(int width, int height);

  bool offscreen() const { return surface_ != nullptr; }
  SDL_Renderer* sdl() const { return renderer_; }
  // Texture uploads so far (creations and updates, sized copies among them), to see the cache work.
  int textureUploads() const { return uploads_; }

  // Bytes of uploaded texture pixels to keep at most (see above). The default is about what one
  // screen of a 720 x 1280 phone draws, so the textures of a screen left a second ago (the level
  // select's under the puzzle) go there too, not only on larger screens.
  static constexpr std::size_t kDefaultTextureBudget = std::size_t{8} << 20;
  // A texture drawn in this many recent frames is never given up (a second at 60 frames a second).
  static constexpr std::uint64_t kTextureKeepFrames = 60;
  // Pixels an image file decoded as it loaded are given up this many frames later if nothing drew
  // them by then (an animation's frames behind another screen, a screen's image shown only later);
  // they decode again when something draws them.
  static constexpr int kUndrawnPixelFrames = 2;
  void SetTextureBudget(std::size_t bytes);
  std::size_t textureBudget() const { return textureBudget_; }
  // Uploaded texture bytes as last counted (textures destroyed since may still be in it).
  std::size_t residentTextureBytes() const { return residentBytes_; }
  // Textures given up for the budget so far.
  int textureEvictions() const { return evictions_; }
  // Sized copies made so far (see SizedCopyFor).
  int sizedCopiesMade() const { return sizedCopies_; }
  // Sizes a texture is kept at, at most, beside its full-size upload.
  static constexpr std::size_t kSizedCopiesKept = 16;
  // A texture that needs new copies this many frames in a row is drawn without them for a while.
  static constexpr int kCopyStreakFrames = 3;

 private:
  SdlRenderer() = default;
  // The texture's entry on this renderer, made when missing (uploads nothing).
  TextureEntry* EntryFor(const Texture& t);
  // The texture at full size, uploaded when missing or changed; null when it cannot be made.
  void* Upload(TextureEntry& entry, const Texture& t);
  // On the software renderer, a scaled draw of the source texels `src` to width x height pixels
  // blits a copy kept at that size (made on its first draw) instead of having SDL stretch the image
  // into a temporary surface on every draw. `visible` is the part of the width x height stretch on
  // the target; a copy decoded straight from its file keeps only that part. Null when it cannot be
  // made; valid until the next copy is made.
  const SizedCopy* SizedCopyFor(TextureEntry& entry, const Texture& t, const SDL_Rect& src, int width, int height,
                                const SDL_Rect& visible);
  // Gives up the entry's sized copies this frame has not drawn.
  void DropCopiesNotDrawn(TextureEntry& entry);
  // Whether a sized copy drawn at x, y (top-left pixels) gives exactly the pixels SDL's own scaled
  // copy would there.
  bool SizedCopyMatches(int x, int y, int w, int h, bool linear) const;
  // Draws six indices that make an axis-aligned rectangle of one colour as a blit; false otherwise.
  // sdlTexture is the full-size upload, made here when the draw needs it.
  bool DrawRect(const Texture* texture, TextureEntry* entry, void*& sdlTexture, const Vertex* v, const int* six);
  // On the offscreen target, blends the texels src of a texture tinted by r, g, b and faded by a
  // into the target at x, y (top-left pixels, within the clip rect) as SDL would, only faster; false
  // when the texture cannot be read.
  bool BlitTinted(SDL_Texture* texture, const SDL_Rect& src, int x, int y, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, std::uint8_t a);
  // Gives up sized copies not drawn in the last keepFrames frames, and full-size uploads that only
  // sized copies were made from and that nothing drew or copied from in that time.
  void ReleaseUnusedSizes(std::uint64_t keepFrames);
  void FlushGeometry(void* sdlTexture);
  // Queues one triangle (three indices into vertices_) cut to the target and the clip rect and split
  // until SDL's software filler can take each piece (it reads outside its buffers on triangles that
  // leave the target or are large for their texture); pieces are new vertices.
  void CutTriangle(const int* three, float textureSize);
  static bool TooLarge(const CutVertex& a, const CutVertex& b, const CutVertex& c, float textureSize);
  void QueueSplit(const CutVertex& a, const CutVertex& b, const CutVertex& c, float textureSize, int depth);
  bool ReadBack(Texture& out);
  // Clears the target to this frame's clear colour if nothing has yet.
  void ApplyClear();
  void TrimTextures(std::uint64_t keepFrames);
  // Gives up textures not drawn in the last keepFrames frames, oldest first, until at most budget
  // bytes are left.
  void TrimTextures(std::uint64_t keepFrames, std::size_t budget);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target, owned
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> pending_;  // indices waiting for one SDL_RenderGeometry call
  bool software_ = false;     // SDL's software renderer: blits beat its triangle filler
  bool inFrame_ = false;
  bool clearPending_ = false;  // the frame's clear not yet made
  std::uint8_t clear_[4] = {0, 0, 0, 0};
  bool clipEmpty_ = false;
  bool hasClip_ = false;
  int clip_[4] = {0, 0, 0, 0};  // x, y, w, h in SDL's top-left pixels, while hasClip_
  bool captureFrames_ = false;
  bool haveCapture_ = false;
  Texture capture_;
  int uploads_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t textureBudget_ = kDefaultTextureBudget;
  std::size_t residentBytes_ = 0;
  std::uint64_t nextTrim_ = 0;
  int evictions_ = 0;
  int sizedCopies_ = 0;
  std::vector<std::weak_ptr<TextureEntry>> resident_;
  std::vector<std::shared_ptr<TextureEntry>> trimScratch_;
  // Textures whose pixels were read for sized copies this frame, given up again at its end.
  std::vector<std::pair<const Texture*, std::shared_ptr<TextureEntry>>> pixelsToRelease_;
  int cachedW_ = 0;
  int cachedH_ = 0;
};

// Writes the renderer's last frame as a PNG; false (with an error line) when it cannot.
bool SaveScreenshot(Renderer& renderer, const std::filesystem::path& file);

}  // namespace eng
