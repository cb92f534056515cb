/*
 * Breaks a string into lines, draws one texture per line and reports preferred sizes to layout.
 * Relayout stores the lines under a Key of the inputs that affect breaking, so Draw, LayoutLines
 * and ShownLayout share one result until an input changes. PreferredSizes has its own cache,
 * because it must answer independently of the rect's height. Text is measured in whole pixel sizes
 * at the canvas scale, and dividing by that scale brings the results back to design units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

Text::Text() = default;
Text::~Text() = default;

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("font", font);
  v("fontSize", fontSize);
  v("lineSpacing", lineSpacing);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("resizeTextForBestFit", resizeTextForBestFit);
  v("resizeTextMinSize", resizeTextMinSize);
  v("resizeTextMaxSize", resizeTextMaxSize);
}

namespace {
// The default font, looked up at most once a frame while it is missing (a missing file would
// otherwise be searched for by every text on every frame).
struct DefaultFontCache {
  std::shared_ptr<Font> font;
  int frame = -1;
  DefaultFontCache() {
    // The cache is a function-local static, so the captured pointer stays valid. Resetting frame
    // to -1 lets the next call look the font up at once.
    RegisterProcessReset([this] {
      font.reset();
      frame = -1;
    });
  }
};
const Font* DefaultFont() {
  static DefaultFontCache cache;
  if (!cache.font && cache.frame != Time::frameCount()) {
    cache.font = Font::Default();
    cache.frame = Time::frameCount();
  }
  return cache.font.get();
}
}  // namespace

// Picks one font for the whole string: the base font, or its Outside font when only that one
// covers all of the text. If neither does, the base font stays. The answer is kept until the base
// font, the text or the Resources::arrivals() value changes, which avoids checking coverage on
// every call.
const Font* Text::usedFont() const {
  const Font* base = font ? font.get() : DefaultFont();
  if (base == nullptr) return nullptr;
  if (base == coverBase_ && text == coverText_ && coverArrivals_ == Resources::arrivals()) return coverUsed_;
  coverBase_ = base;
  coverText_ = text;
  coverArrivals_ = Resources::arrivals();
  coverUsed_ = base;
  if (!base->Covers(text))
    if (const Font* wide = base->Outside(); wide != nullptr && wide->Covers(text)) coverUsed_ = wide;
  return coverUsed_;
}

float Text::CanvasScale() const {
  Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.f;
}

// Collects what line breaking depends on. Alignment and colour are left out because they affect
// only drawing, so changing them keeps the lines.
Text::Key Text::CurrentKey(float scale) const {
  Key k;
  k.text = text;
  k.font = usedFont();
  k.fontSize = fontSize;
  k.lineSpacing = lineSpacing;
  if (RectTransform* rt = rectTransform()) {
    const Rect r = rt->rect();
    k.width = r.width;
    k.height = r.height;
  }
  k.scale = scale;
  // Packs three switches into bits: wrapping with best fit but no truncation gives 1 + 4 = 5.
  k.flags = (horizontalOverflow == HorizontalWrapMode::Wrap ? 1 : 0) |
            (verticalOverflow == VerticalWrapMode::Truncate ? 2 : 0) | (resizeTextForBestFit ? 4 : 0);
  k.minSize = resizeTextMinSize;
  k.maxSize = resizeTextMaxSize;
  return k;
}

namespace {

// Rounds to whole pixels, at least 1: size 14 at scale 1.5 gives 21.
int PixelSize(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

// Lines that fit a height: a line counts as shown while its glyphs (one em) stay inside the rect.
int FittingLines(int lineCount, float heightPx, int emPx, float stepPx) {
  if (lineCount == 0) return 0;
  if (emPx > heightPx + 0.5f) return 0;
  // The first line needs one em and each further line one step. For height 100, em 20 and step 24,
  // 80.5 / 24 rounds down to 3, so 4 lines fit. With a step of 0 or less the lines do not advance
  // downwards, so all count as fitting.
  const int n = stepPx > 0 ? static_cast<int>(std::floor((heightPx + 0.5f - emPx) / stepPx)) + 1 : lineCount;
  return std::clamp(n, 0, lineCount);
}

}  // namespace

void Text::Relayout(float scale) {
  Key k = CurrentKey(scale);
  if (laidOut_ && k == key_) return;
  key_ = k;
  laidOut_ = true;
  // The results are reset before the early return below, so a missing font or empty text leaves no
  // lines from an earlier layout.
  lines_.clear();
  cutOff_ = false;
  shownSize_ = fontSize;
  pixelSize_ = PixelSize(fontSize, scale);
  const Font* f = k.font;
  if (f == nullptr || text.empty()) return;
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const float widthPx = k.width * scale, heightPx = k.height * scale;

  auto layoutAt = [&](int size, std::vector<std::string>& out) {
    const int px = PixelSize(size, scale);
    // A width of 0 turns wrapping off, so a wrapped rect narrower than a pixel is passed as 1
    // instead.
    out = TextLayout::BreakLines(text, wrap ? std::max(widthPx, 1.f) : 0.f,
                                 [f, px](std::string_view s) { return static_cast<float>(f->Measure(s, px)); });
    return px;
  };

  // Tries sizes from the largest down and takes the first that fits; the minimum is taken even
  // when it does not. Each size tried costs a full line break. An unusable range, such as a
  // maximum below the minimum, falls back to fontSize.
  if (resizeTextForBestFit && resizeTextMaxSize >= resizeTextMinSize && resizeTextMinSize > 0) {
    std::vector<std::string> candidate;
    for (int size = resizeTextMaxSize; size >= resizeTextMinSize; --size) {
      const int px = layoutAt(size, candidate);
      const float step = f->LineHeight(px) * lineSpacing;
      bool fits =
          FittingLines(static_cast<int>(candidate.size()), heightPx, px, step) == static_cast<int>(candidate.size());
      for (std::size_t i = 0; fits && i < candidate.size(); ++i)
        if (f->Measure(candidate[i], px) > widthPx + 0.5f) fits = false;
      if (fits || size == resizeTextMinSize) {
        // Only the minimum size can get here without fitting; with Truncate that counts as cut
        // off.
        cutOff_ = !fits && verticalOverflow == VerticalWrapMode::Truncate;
        lines_ = std::move(candidate);
        shownSize_ = size;
        pixelSize_ = px;
        break;
      }
    }
  } else {
    pixelSize_ = layoutAt(fontSize, lines_);
  }
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    const int n =
        FittingLines(static_cast<int>(lines_.size()), heightPx, pixelSize_, f->LineHeight(pixelSize_) * lineSpacing);
    if (n < static_cast<int>(lines_.size())) cutOff_ = true;
    lines_.resize(static_cast<std::size_t>(n));
    // Wrapped lines can still be too wide, for instance a long word. Without wrapping, running
    // past the sides is the chosen behaviour and is not reported.
    if (wrap)
      for (const auto& line : lines_)
        if (f->Measure(line, pixelSize_) > widthPx + 0.5f) cutOff_ = true;
  }
}

// The reference points at the member vector, so a later layout changes what it shows.
const std::vector<std::string>& Text::LayoutLines(float scaleFactor) {
  Relayout(scaleFactor > 0 ? scaleFactor : CanvasScale());
  return lines_;
}

void Text::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const float scale = ctx.scaleFactor > 0 ? ctx.scaleFactor : 1.f;
  Relayout(scale);
  const Font* f = key_.font;
  const Color c = DrawColor(ctx);
  if (f == nullptr || lines_.empty() || c.a <= 0.f) return;

  // Keep the textures of lines that did not change.
  if (renderedPixelSize_ != pixelSize_ || renderedFont_ != f) {
    rendered_.clear();
    renderedPixelSize_ = pixelSize_;
    renderedFont_ = f;
  }
  std::vector<Line> next(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    next[i].text = lines_[i];
    for (auto& old : rendered_)
      if (old.texture && old.text == lines_[i]) {
        // Moving the texture out empties the old entry, so a second line with the same text cannot
        // claim it and finds another or renders its own.
        next[i].texture = std::move(old.texture);
        break;
      }
    // An empty line keeps a null texture: nothing is drawn for it, but it still takes up a step.
    if (!next[i].texture && !lines_[i].empty()) next[i].texture = f->RenderLine(lines_[i], pixelSize_);
  }
  rendered_ = std::move(next);

  const Rect r = rt->rect();
  const float lineH = f->LineHeight(pixelSize_) / scale;
  const float step = lineH * lineSpacing;
  // The last line adds its full height, not a step: three lines of height 20 with lineSpacing 1.5
  // take 20 + 2 * 30 = 80.
  const float block = lineH + step * static_cast<float>(lines_.size() - 1);
  const int a = static_cast<int>(alignment);
  // Relies on TextAnchor running row by row from the top, three to a row: value 5 gives row 1,
  // column 2, the middle right.
  const int row = a / 3, col = a % 3;
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
  for (std::size_t i = 0; i < rendered_.size(); ++i, top -= step) {
    const Texture* tex = rendered_[i].texture.get();
    if (tex == nullptr) continue;
    // Dividing the texture's pixels by the scale makes one texel cover one screen pixel.
    const float w = tex->width() / scale, h = tex->height() / scale;
    const float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
    ctx.DrawQuad(tex, {x, top - h}, {x + w, top}, {0, 1}, {1, 0}, c, true);
  }
}

Text::Shown Text::ShownLayout(float scaleFactor) {
  Shown out;
  RectTransform* rt = rectTransform();
  const float scale = scaleFactor > 0 ? scaleFactor : CanvasScale();
  Relayout(scale);
  const Font* f = key_.font;
  if (rt == nullptr || f == nullptr) return out;
  out.cutOff = cutOff_;
  // Checks the whole text, including lines that truncation removed.
  out.missingGlyph = !f->Covers(text);
  if (lines_.empty()) return out;
  // The same placement as Draw, with each line's measured width.
  const Rect r = rt->rect();
  const float lineH = f->LineHeight(pixelSize_) / scale;
  const float step = lineH * lineSpacing;
  const float block = lineH + step * static_cast<float>(lines_.size() - 1);
  const int a = static_cast<int>(alignment);
  const int row = a / 3, col = a % 3;
  const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
  // The range starts inverted, so if no line has any width x1 stays below x0 and the bounds are
  // left at their default.
  float x0 = 1e30f, x1 = -1e30f;
  for (const auto& line : lines_) {
    const float w = static_cast<float>(f->Measure(line, pixelSize_)) / scale;
    if (w <= 0) continue;
    const float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x + w);
  }
  if (x1 <= x0) return out;
  out.bounds = {x0, top - block, x1 - x0, block};
  return out;
}

// The width is that of the text unwrapped; the height uses the rect's current width when wrapping,
// so the width must be set first. Both use fontSize, even with best fit on.
const Text::Preferred& Text::PreferredSizes() const {
  const float scale = CanvasScale();
  Key k = CurrentKey(scale);
  k.height = 0;  // the height does not change what the text wants
  if (preferred_.valid && preferred_.key == k) return preferred_;
  preferred_.key = k;
  // Marked valid before the early return, so the zero sizes of an empty text are cached too.
  preferred_.valid = true;
  preferred_.width = preferred_.height = 0;
  const Font* f = k.font;
  if (f == nullptr || text.empty()) return preferred_;
  const int px = PixelSize(fontSize, scale);
  auto measure = [f, px](std::string_view s) { return static_cast<float>(f->Measure(s, px)); };
  float widest = 0;
  for (const auto& line : TextLayout::BreakLines(text, 0, measure)) widest = std::max(widest, measure(line));
  preferred_.width = widest / scale;
  // A rect that has no width yet is measured as unwrapped.
  const float widthPx = horizontalOverflow == HorizontalWrapMode::Wrap ? k.width * scale : 0;
  const auto lines = TextLayout::BreakLines(text, widthPx > 0 ? widthPx : 0, measure);
  const float lineH = static_cast<float>(f->LineHeight(px));
  // Three lines of 30 pixels with lineSpacing 1 at scale 2 give (30 + 60) / 2 = 45 design units.
  preferred_.height = (lineH + lineH * lineSpacing * static_cast<float>(lines.size() - 1)) / scale;
  return preferred_;
}

float Text::preferredWidth() const { return PreferredSizes().width; }
float Text::preferredHeight() const { return PreferredSizes().height; }

ENG_REGISTER_COMPONENT(Text)

}  // namespace eng
