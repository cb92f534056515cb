#include "engine/assets/LinearStretch.h"

#include <algorithm>

namespace eng {

namespace {
constexpr int kOne = 128;  // a whole weight: 7 bits
}

std::vector<LinearStretch::Tap> LinearStretch::Taps(int src, int dst, bool rows) {
  // Source positions in 16.16 fixed point: a step per destination pixel, the first pixel's centre
  // half a step in (rounded as SDL rounds it), less half a source pixel.
  const int step = static_cast<int>((static_cast<std::uint32_t>(src) << 16) / static_cast<std::uint32_t>(dst));
  const int start = static_cast<int>((std::int64_t{step} * 0x8000 + 0x8000) >> 16) - 0x8000;
  int before = 0, after = 0;  // positions left of the first pixel, and past the last pair
  for (int i = 0; i < dst; ++i) {
    const int fp = start + i * step;
    if (fp < 0)
      ++before;
    else if ((fp >> 16) > src - 2)
      ++after;
  }
  std::vector<Tap> taps(static_cast<std::size_t>(dst));
  for (int i = 0; i < dst; ++i) {
    const int fp = start + i * step;
    Tap& t = taps[static_cast<std::size_t>(i)];
    if (i >= before && i < dst - after) {
      t = {fp >> 16, (fp >> 16) + 1, (fp >> 9) & (kOne - 1)};
    } else if (rows) {
      // Rows past either edge repeat the edge row.
      const int edge = i < before ? 0 : src - 1;
      t = {edge, edge, 0};
    } else {
      // Columns past either edge take the edge pair's near end.
      t = i < before ? Tap{0, 1, 0} : Tap{src - 2, src - 1, kOne};
    }
  }
  return taps;
}

LinearStretch::LinearStretch(int srcW, int srcH, int dstW, int dstH, std::uint8_t* dst, int dstPitch)
    : LinearStretch(srcW, srcH, dstW, dstH, 0, 0, dstW, dstH, dst, dstPitch) {}

LinearStretch::LinearStretch(int srcW, int srcH, int dstW, int dstH, int x, int y, int w, int h, std::uint8_t* dst,
                             int dstPitch)
    : srcW_(srcW), dstH_(y + h), firstRow_(y), dst_(dst), dstPitch_(dstPitch) {
  // Each destination pixel's taps depend on its own position alone, so a window of them is the
  // whole stretch's there.
  columns_ = Taps(srcW, dstW, false);
  columns_.erase(columns_.begin() + x + w, columns_.end());
  columns_.erase(columns_.begin(), columns_.begin() + x);
  rowTaps_ = Taps(srcH, dstH, true);
  rows_[0].resize(static_cast<std::size_t>(srcW) * 4);
  rows_[1].resize(static_cast<std::size_t>(srcW) * 4);
  mixed_.resize(static_cast<std::size_t>(srcW) * 4);
}

void LinearStretch::WriteRow(int i, const std::uint8_t* r0, const std::uint8_t* r1, int weight) {
  // Vertically first, kept at 128 times (no rounding yet), then across, rounded down once.
  const int w0 = kOne - weight;
  const std::size_t n = static_cast<std::size_t>(srcW_) * 4;
  for (std::size_t k = 0; k < n; ++k) mixed_[k] = static_cast<std::uint16_t>(r0[k] * w0 + r1[k] * weight);
  std::uint8_t* out = dst_ + static_cast<std::ptrdiff_t>(i - firstRow_) * dstPitch_;
  for (const Tap& c : columns_) {
    const std::uint16_t* a = &mixed_[static_cast<std::size_t>(c.index) * 4];
    const std::uint16_t* b = &mixed_[static_cast<std::size_t>(c.second) * 4];
    const int f1 = c.weight, f0 = kOne - c.weight;
    for (int ch = 0; ch < 4; ++ch) *out++ = static_cast<std::uint8_t>((a[ch] * f0 + b[ch] * f1) >> 14);
  }
}

void LinearStretch::RowDone(int y) {
  if (opaque_) {
    const std::uint8_t* row = RowBuffer(y);
    for (int x = 0; x < srcW_ && opaque_; ++x) opaque_ = row[x * 4 + 3] == 255;
  }
  // Rows are written as soon as the source rows they mix have come; those are then the last two.
  while (next_ < dstH_) {
    const Tap& t = rowTaps_[static_cast<std::size_t>(next_)];
    if (t.second > y) break;
    if (next_ >= firstRow_) WriteRow(next_, RowBuffer(t.index), RowBuffer(t.second), t.weight);
    ++next_;
  }
}

}  // namespace eng
