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
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

struct CutVertex;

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

  // A window keeps a copy of each finished frame for ReadPixels (costs a read-back per frame).
  void SetCaptureFrames(bool on) { captureFrames_ = on; }
  // Gives the offscreen surface a new size (a window's renderer follows its window by itself).
  bool ResizeOffscreen(int width, int height);

  bool offscreen() const { return surface_ != nullptr; }
  SDL_Renderer* sdl() const { return renderer_; }
  // Texture uploads so far (creations and updates), to see the cache work.
  int textureUploads() const { return uploads_; }

 private:
  SdlRenderer() = default;
  void* TextureFor(const Texture& t);
  // Draws six indices that make an axis-aligned rectangle of one colour as a blit; false otherwise.
  bool DrawRect(const Texture* texture, void* sdlTexture, const Vertex* v, const int* six);
  void FlushGeometry(void* sdlTexture);
  // Queues one triangle (three indices into vertices_) cut to the target and the clip rect and split
  // until SDL's software filler can take each piece (it reads outside its buffers on triangles that
  // leave the target or are large for their texture); pieces are new vertices.
  void CutTriangle(const int* three, float textureSize);
  static bool TooLarge(const CutVertex& a, const CutVertex& b, const CutVertex& c, float textureSize);
  void QueueSplit(const CutVertex& a, const CutVertex& b, const CutVertex& c, float textureSize, int depth);
  bool ReadBack(Texture& out);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target, owned
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> pending_;  // indices waiting for one SDL_RenderGeometry call
  bool software_ = false;     // SDL's software renderer: blits beat its triangle filler
  bool inFrame_ = false;
  bool clipEmpty_ = false;
  bool hasClip_ = false;
  int clip_[4] = {0, 0, 0, 0};  // x, y, w, h in SDL's top-left pixels, while hasClip_
  bool captureFrames_ = false;
  bool haveCapture_ = false;
  Texture capture_;
  int uploads_ = 0;
  int cachedW_ = 0;
  int cachedH_ = 0;
};

// Writes the renderer's last frame as a PNG; false (with an error line) when it cannot.
bool SaveScreenshot(Renderer& renderer, const std::filesystem::path& file);

}  // namespace eng
