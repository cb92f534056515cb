#pragma once
// UTF-8 text in the rect: font (the game's font by default), size in design units, colour, one of
// nine alignments, wrapping to the rect's width (CJK per character, Latin per word), line spacing,
// and an optional best fit that shrinks the size until the text fits. Each line is rasterised at the
// pixel size the canvas scale gives, so text stays crisp on any screen; the line textures are kept
// until the text, the font, the size or the rect change.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace eng {

class Font;
class Texture;

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  Text();
  ~Text() override;
  void Fields(FieldVisitor& v) override;

  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default()
  int fontSize = 14;
  float lineSpacing = 1.f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  void Draw(UIDrawContext& ctx) override;

  // The lines as laid out for a scale factor (screen pixels per design unit); the canvas's by default.
  const std::vector<std::string>& LayoutLines(float scaleFactor = -1);
  // The font size in design units after best fit, of the last layout.
  int shownFontSize() const { return shownSize_; }
  // What the text shows at a scale factor, for layout checks: the bounds of its drawn lines in local
  // space (empty when nothing shows), whether lines were dropped or overrun the rect (cut off), and
  // whether any character (spaces and controls aside) has no glyph in the font.
  struct Shown {
    Rect bounds;
    bool cutOff = false;
    bool missingGlyph = false;
  };
  Shown ShownLayout(float scaleFactor);
  // The font the text is drawn with: its own (or the game's), or that font's wider companion
  // (Font::Outside) when the text has characters only the companion can draw.
  const Font* usedFont() const;

  // Width of the longest line without wrapping, and height of the text wrapped to the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int fontSize = 0;
    float lineSpacing = 0;
    float width = 0, height = 0, scale = 0;
    int flags = 0, minSize = 0, maxSize = 0;
    bool operator==(const Key&) const = default;
  };
  struct Line {
    std::string text;
    std::shared_ptr<Texture> texture;
  };
  Key CurrentKey(float scale) const;
  // Preferred sizes are asked for on every layout pass; measuring is kept until the key changes.
  struct Preferred {
    Key key;
    bool valid = false;
    float width = 0, height = 0;
  };
  const Preferred& PreferredSizes() const;
  mutable Preferred preferred_;
  void Relayout(float scale);
  float CanvasScale() const;

  // The last usedFont answer, kept while the text and the font stay the same.
  mutable std::string coverText_;
  mutable const Font* coverBase_ = nullptr;
  mutable const Font* coverUsed_ = nullptr;
  mutable int coverArrivals_ = 0;  // Resources::arrivals() at the choice: a face may have come since

  Key key_;
  bool laidOut_ = false;
  std::vector<std::string> lines_;
  int shownSize_ = 0;
  int pixelSize_ = 0;
  bool cutOff_ = false;  // of the last layout
  std::vector<Line> rendered_;
  int renderedPixelSize_ = 0;
  const Font* renderedFont_ = nullptr;
};

}  // namespace eng
