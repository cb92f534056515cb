#pragma once
// The picture a frame of the UI would draw, as one number: every graphic's triangles, textures
// (by version: a version names one picture of one texture) and clip rects, walked as UIRenderer
// draws them, and the target's size. Two frames with the same signature draw the same pixels, so
// a frame whose signature is the last drawn one's need not be drawn at all: the window keeps it.
#include <cstdint>

namespace eng {

class FrameSignature {
 public:
  // Walks the UI without drawing anything.
  static std::uint64_t Of(int width, int height);
};

}  // namespace eng
