#pragma once
// Bilinear scaling of an RGBA picture by rows as they arrive (a PNG as it decodes), so a large
// image drawn small is never held at full size. The arithmetic is SDL_SoftStretchLinear's as SDL
// 2.26 computes it on x86-64 and ARM (16.16 positions, 7-bit weights, both directions rounded down
// once at the end; edge pixels clamped), so the bytes are those of SDL's own stretch of the whole
// picture; tests/engine/backend/LinearStretchTest.cpp holds it to that.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class LinearStretch {
 public:
  // Source srcW x srcH (both at least 2) into dstW x dstH pixels at dst, rows dstPitch bytes apart.
  LinearStretch(int srcW, int srcH, int dstW, int dstH, std::uint8_t* dst, int dstPitch);
  // Only the window of the dstW x dstH stretch that starts at column x, row y and is w x h pixels
  // (within it), written to dst from its top-left: the same bytes the whole stretch has there.
  LinearStretch(int srcW, int srcH, int dstW, int dstH, int x, int y, int w, int h, std::uint8_t* dst, int dstPitch);
  static bool Supports(int srcW, int srcH, int dstW, int dstH) {
    return srcW >= 2 && srcH >= 2 && dstW >= 1 && dstH >= 1 && srcW <= 32767 && srcH <= 32767;
  }
  // Where source row y (from the top, taken in order) is to be written: srcW * 4 bytes.
  std::uint8_t* RowBuffer(int y) { return rows_[static_cast<std::size_t>(y & 1)].data(); }
  // Source row y is in its buffer: the destination rows it completes are written.
  void RowDone(int y);
  // Whether every source pixel so far had full alpha.
  bool opaque() const { return opaque_; }
  // Every destination row has been written.
  bool finished() const { return next_ >= dstH_; }

 private:
  struct Tap {
    int index;   // first source pixel (or row) of the pair
    int second;  // the other: index + 1, or index itself at a clamped edge
    int weight;  // of the second, out of 128
  };
  static std::vector<Tap> Taps(int src, int dst, bool rows);
  void WriteRow(int i, const std::uint8_t* r0, const std::uint8_t* r1, int weight);

  int srcW_, dstH_;
  int firstRow_ = 0;  // of the window
  std::uint8_t* dst_;
  int dstPitch_;
  std::vector<Tap> columns_, rowTaps_;
  std::vector<std::uint8_t> rows_[2];
  std::vector<std::uint16_t> mixed_;  // one row of vertically mixed channels, 128x
  int next_ = 0;                      // next destination row to write
  bool opaque_ = true;
};

}  // namespace eng
