/*
 * Computes a hash of what the UI would draw by running UIRenderer over a renderer that only
 * records. The order of the calls counts as well as their contents, so the same shapes drawn in
 * another order are expected to give another value.
 */
#include "engine/ui/FrameSignature.h"

#include <cstring>

#include "engine/assets/Texture.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

namespace {

// A renderer that draws nothing and mixes every call into a 64-bit hash.
class HashingRenderer : public Renderer {
 public:
  HashingRenderer(int width, int height) : width_(width), height_(height) {
    Mix(static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height));
  }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void BeginFrame(const Color&) override {}
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override {
    // The leading constant differs from the one in SetClipRect, so the two kinds of call mix
    // differently.
    Mix(0xd7a3ULL);
    Mix(texture != nullptr ? texture->version() : 0);
    Mix(texture != nullptr && texture->linearFilter ? 1 : 0);
    MixBytes(vertices, sizeof(Vertex) * static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0));
    MixBytes(indices, sizeof(int) * static_cast<std::size_t>(indexCount > 0 ? indexCount : 0));
  }
  void SetClipRect(const Rect* rect) override {
    Mix(0xc11fULL);
    if (rect != nullptr) MixBytes(rect, sizeof(Rect));
  }
  void EndFrame() override {}
  bool ReadPixels(Texture&) override { return false; }
  std::uint64_t value() const { return h_; }

 private:
  void Mix(std::uint64_t v) {
    h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdULL;
  }
  void MixBytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The length goes in first because the tail is padded with zeros: 11 bytes make one 8-byte
    // word and a 3-byte rest, and without the length, trailing zero bytes could go unnoticed.
    Mix(n);
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, p, n);
    Mix(rest);
  }
  int width_;
  int height_;
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t FrameSignature::Of(int width, int height) {
  HashingRenderer r(width, height);
  UIRenderer::Render(r);
  return r.value();
}

}  // namespace eng
