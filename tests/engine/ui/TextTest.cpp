/*
 * Checks line breaking with a made-up character width, then text drawn with a real font. The
 * wrapping cases need no font or canvas, so their expected lines depend on the breaking rules
 * alone. The rendering tests load a font from the source resources and skip themselves if it is
 * not there. They set a screen size before making the canvas and compare layout in canvas units
 * with glyph measurements in pixels, so the scale between the two runs through their numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::TextLayout;
using Lines = std::vector<std::string>;

// Every character is 10 units wide, whatever its script.
float TenPerChar(std::string_view s) {
  // NextCodepoint moves i past the character it reads. The loop relies on it advancing each time,
  // or it would never end.
  float w = 0;
  for (std::size_t i = 0; i < s.size();) {
    TextLayout::NextCodepoint(s, i);
    w += 10;
  }
  return w;
}

// The name becomes the test's name, so it must be unique and made of letters and digits. A width
// of 0 means no wrapping.
struct WrapCase {
  const char* name;
  const char* text;
  float width;
  Lines expected;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksWhereTheScriptAllows) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(TextLayout::BreakLines(c.text, c.width, TenPerChar), c.expected);
}

// At 10 units a character, "the quick" takes 90 of 100 and " brown" no longer fits. "Level 12 第"
// is exactly 100, and an exact fit stays on the line. The closing comma may overhang: its line is
// 50 wide in a width of 40, because it must not start the next one.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(WrapCase{"EnglishByWord", "the quick brown fox", 100, {"the quick", "brown fox"}},
                      WrapCase{"SpacesAtABreakAreDropped", "one   two", 50, {"one", "two"}},
                      WrapCase{"LongWordByCharacter", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
                      WrapCase{"ChineseByCharacter", "我们一起去公园玩吧", 40, {"我们一起", "去公园玩", "吧"}},
                      WrapCase{"ClosingPunctuationStaysBehind", "你好世界，再见", 40, {"你好世界，", "再见"}},
                      WrapCase{"MixedScripts", "Level 12 第一关开始", 100, {"Level 12 第", "一关开始"}},
                      WrapCase{"NewlinesAlwaysBreak", "a\n\nb", 100, {"a", "", "b"}},
                      WrapCase{"NoWrapWidthKeepsLines", "the quick brown fox", 0, {"the quick brown fox"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, InvalidBytesDoNotStall) {
  const std::string s = "a\xFF\xE4\xB8";
  std::size_t i = 0;
  int n = 0;
  while (i < s.size()) {
    TextLayout::NextCodepoint(s, i);
    ++n;
  }
  // One step for each byte: the letter, the invalid 0xFF, and the two bytes of a three-byte
  // sequence that ends too early.
  EXPECT_EQ(n, 4);
}

// The real font: lines fit the rect in pixels, are rasterised at the canvas scale, and are kept.
class TextRender : public test::UITest {
 protected:
  // The root must be set before loading. The result may be null, which callers check before using
  // it.
  std::shared_ptr<eng::Font> LoadFont() {
    eng::Resources::SetRoot(test::SourceResources());
    return eng::Resources::Load<eng::Font>("Fonts/zemlo");
  }
};

TEST_F(TextRender, WrapsChineseAndEnglishInsideTheRectAtScreenResolution) {
  auto font = LoadFont();
  if (!font) GTEST_SKIP() << "no game font in resources";
  eng::Input::SetScreenSize(1080, 1920);
  MakeCanvas();
  auto* go = MakeRect("label", canvas, {200, 400});
  auto* text = go->AddComponent<eng::Text>();
  text->font = font;
  text->fontSize = 30;
  text->text = "关卡已完成，你真棒！继续下一关吧";
  Render();
  const auto lines = text->LayoutLines();
  ASSERT_GE(lines.size(), 3u);
  // One draw per line. This is asserted, not just expected, because the loop indexes both lists
  // together.
  ASSERT_EQ(renderer.draws.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The canvas scale is 1080 / 720 = 1.5, so size 30 is measured at 45 pixels and the 200-unit
    // width is 300 pixels.
    EXPECT_LE(font->Measure(lines[i], 45), 300) << lines[i];
    const auto* tex = renderer.draws[i].texture;
    ASSERT_NE(tex, nullptr);
    // Drawn one texel per pixel: crisp at 1.5x.
    EXPECT_NEAR(renderer.draws[i].Bounds().width, tex->width(), 1e-3);
    EXPECT_NEAR(renderer.draws[i].Bounds().height, tex->height(), 1e-3);
  }
  // Lines go down the rect from its top.
  EXPECT_NEAR(renderer.draws[0].Bounds().yMax(), 960 + 300, 1e-3);
  EXPECT_LT(renderer.draws[1].Bounds().yMax(), renderer.draws[0].Bounds().yMax());

  // Unchanged text keeps its textures; a change rasterises again.
  const auto* first = renderer.draws[0].texture;
  Render();
  // Comparing addresses shows the same texture object was reused.
  EXPECT_EQ(renderer.draws[0].texture, first);

  text->text = "Tap a car and slide it out of the way";
  text->alignment = eng::TextAnchor::MiddleCenter;
  Render();
  const auto english = text->LayoutLines();
  ASSERT_GE(english.size(), 2u);
  for (const auto& l : english) {
    // Spaces at a wrap must be dropped, or they would also push centred lines off centre.
    EXPECT_EQ(l.front() == ' ' || l.back() == ' ', false) << l;
    EXPECT_LE(font->Measure(l, 45), 300);
  }
  // Centred lines straddle the centre line.
  const auto b = renderer.draws[0].Bounds();
  EXPECT_NEAR(b.center().x, 540, 1.0);
}

TEST_F(TextRender, TruncateDropsLinesBelowTheRectAndBestFitShrinks) {
  auto font = LoadFont();
  if (!font) GTEST_SKIP() << "no game font in resources";
  MakeCanvas();
  auto* text = MakeRect("label", canvas, {100, 40})->AddComponent<eng::Text>();
  text->font = font;
  text->fontSize = 30;
  text->text = "一二三四五六七八九十";
  // Truncation is the default: a second line of size 30 does not fit in a height of 40.
  EXPECT_EQ(text->LayoutLines().size(), 1u);
  text->verticalOverflow = eng::Text::VerticalWrapMode::Overflow;
  // Ten characters at three to a 100-unit line make 3 + 3 + 3 + 1.
  EXPECT_EQ(text->LayoutLines().size(), 4u);
  // Back to truncating, so that only a smaller font size can bring the whole text into the rect.
  text->verticalOverflow = eng::Text::VerticalWrapMode::Truncate;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 30;
  const auto fitted = text->LayoutLines();
  EXPECT_LT(text->shownFontSize(), 30);
  std::string joined;
  for (auto& l : fitted) joined += l;
  // Joining the lines restores the text exactly because it has no spaces to lose at the breaks.
  EXPECT_EQ(joined, text->text);
}

TEST_F(TextRender, PreferredSizesMeasureTheTextAtTheCanvasScale) {
  auto font = LoadFont();
  if (!font) GTEST_SKIP() << "no game font in resources";
  eng::Input::SetScreenSize(1440, 2560);  // 2 pixels per unit
  MakeCanvas();
  auto* go = MakeRect("label", canvas, {1000, 100});
  auto* text = go->AddComponent<eng::Text>();
  text->font = font;
  text->fontSize = 20;
  text->text = "Level 12";
  // Size 20 is measured at 40 pixels, then divided by 2 to return to canvas units.
  EXPECT_FLOAT_EQ(text->preferredWidth(), font->Measure("Level 12", 40) / 2.f);
  EXPECT_FLOAT_EQ(text->preferredHeight(), font->LineHeight(40) / 2.f);
  // Narrower than the text: it wraps, and wants two lines.
  go->rectTransform()->SetSizeDelta({text->preferredWidth() * 0.75f, 100});
  EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * font->LineHeight(40) / 2.f);
}

}  // namespace
