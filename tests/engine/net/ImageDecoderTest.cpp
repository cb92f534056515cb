// Images from outside: only PNG and JPEG, sized from the header before any decoding, and every
// broken or hostile file ends in one short reason instead of a hang, a crash or a huge allocation.
#include "engine/net/ImageDecoder.h"

#include <gtest/gtest.h>

#include <iterator>

#include <fstream>

#include <filesystem>

#include "engine/assets/Texture.h"
#include "tests/engine/net/ImageFixtures.h"

namespace {

// Copies by iterators, so zero bytes inside the file data are kept.
std::vector<std::uint8_t> Bytes(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// One row of the table below. The name becomes part of the gtest name, so it must be unique and
// hold only letters, digits and underscores.
struct BadImage {
  const char* name;
  std::string bytes;
  const char* error;  // a part of the reason
};

class RefusedImages : public ::testing::TestWithParam<BadImage> {};

TEST_P(RefusedImages, GiveOneReasonAndNoPixels) {
  const eng::DecodedImage d = eng::DecodeImage(Bytes(GetParam().bytes), eng::ImageLimits{});
  EXPECT_FALSE(d.ok());
  EXPECT_NE(d.error.find(GetParam().error), std::string::npos) << d.error;
  EXPECT_TRUE(d.rgba.empty());
  // A refused image converts to a null texture, so callers can pass the result on without asking
  // ok() first.
  EXPECT_EQ(eng::TextureOf(d), nullptr);
}

// Each row runs as its own test. The expected text only has to occur in the reason, which lets
// png_huge check both the claimed size and the default limit of 1024x1024. In png_header_only the
// explicit length 8 keeps the three leading zero bytes; without it the string would end at the
// first one and the chunk header would be lost.
INSTANTIATE_TEST_SUITE_P(
    ImageDecoder, RefusedImages,
    ::testing::Values(BadImage{"bkgd_past_the_end", test::PngBkgdPastTheEnd(), "truncated"},
                      BadImage{"png_huge", test::PngHuge(), "20000x20000 is larger than 1024x1024"},
                      BadImage{"png_truncated", test::PngTruncated(), "truncated"},
                      BadImage{"png_endless_warnings", test::PngEndlessWarnings(), "too many decoder warnings"},
                      BadImage{"png_header_only", test::PngSignature() + std::string("\0\0\0\x0dIHDR", 8), "truncated"},
                      BadImage{"png_zero_width", test::PngHeader(0, 5), "no pixels"},
                      BadImage{"jpeg_huge", test::JpegClaiming(30000), "30000x30000 is larger than"},
                      BadImage{"jpeg_truncated", test::JpegTruncated(), "truncated"},
                      BadImage{"svg", test::SvgHuge(), "not a PNG or JPEG"},
                      BadImage{"gif", test::Gif(), "not a PNG or JPEG"},
                      BadImage{"xcf", test::Xcf(), "not a PNG or JPEG"}, BadImage{"empty", "", "no data"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both pictures are wider than high, so exchanged sides would fail. The kind is compared before
// the result is moved into TextureOf, after which d must not be relied on.
TEST(ImageDecoder, PngAndJpegDecodeToRgbaOfTheirSize) {
  for (const auto& [bytes, kind] :
       {std::pair{test::PngOf(6, 4), eng::ImageKind::Png}, std::pair{test::JpegOf(24, 16), eng::ImageKind::Jpeg}}) {
    eng::DecodedImage d = eng::DecodeImage(Bytes(bytes), eng::ImageLimits{});
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.kind, kind);
    auto t = eng::TextureOf(std::move(d));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), kind == eng::ImageKind::Png ? 6 : 24);
    EXPECT_EQ(t->height(), kind == eng::ImageKind::Png ? 4 : 16);
    const eng::Color c = t->GetPixel(1, 1);
    EXPECT_NEAR(c.a, 1.0f, 0.01f);
    // The PNG is filled with full blue and the JPEG with full red, so the channel to look at
    // depends on the kind. JPEG is lossy, hence a threshold and not an exact value.
    EXPECT_GT(kind == eng::ImageKind::Png ? c.b : c.r, 0.9f);  // the fill colour, not grey or black
  }
}

TEST(ImageDecoder, TheByteBoundRefusesWhatTheSideLimitLets) {
  eng::ImageLimits limits;
  limits.maxSide = 1024;
  // At four bytes a pixel this is 16384 bytes, exactly a 64x64 picture, which passes. 65x64 needs
  // 16640 and 80x64 needs 20480, so both are refused although their sides are far below 1024.
  limits.maxBytes = 64 * 64 * 4;
  EXPECT_TRUE(eng::DecodeImage(Bytes(test::PngOf(64, 64)), limits).ok());
  const auto wide = eng::DecodeImage(Bytes(test::PngOf(65, 64)), limits);
  EXPECT_NE(wide.error.find("65x64 is larger than"), std::string::npos) << wide.error;
  const auto jpeg = eng::DecodeImage(Bytes(test::JpegOf(80, 64)), limits);
  EXPECT_NE(jpeg.error.find("80x64 is larger than"), std::string::npos) << jpeg.error;
}

// An icon is held at the size it is drawn: a larger picture comes out fitted into the box, its
// proportions kept and its colour unchanged; a smaller one keeps its own size.
TEST(ImageDecoder, FittedPicturesComeOutAtTheSizeTheyAreDrawn) {
  struct Case {
    const char* name;
    std::string bytes;
    int fitW, fitH, w, h;
  };
  for (const Case& c : {Case{"png square", test::PngOf(1024, 1024), 192, 192, 192, 192},
                        Case{"png wide", test::PngOf(400, 200), 100, 100, 100, 50},
                        Case{"png small", test::PngOf(64, 64), 192, 192, 64, 64},
                        Case{"jpeg square", test::JpegOf(1024, 1024), 192, 192, 192, 192},
                        Case{"jpeg tall", test::JpegOf(300, 900), 128, 128, 43, 128}}) {
    eng::ImageLimits limits;
    limits.fitWidth = c.fitW;
    limits.fitHeight = c.fitH;
    eng::DecodedImage d = eng::DecodeImage(Bytes(c.bytes), limits);
    ASSERT_TRUE(d.ok()) << c.name << ": " << d.error;
    EXPECT_EQ(d.width, c.w) << c.name;
    EXPECT_EQ(d.height, c.h) << c.name;
    EXPECT_EQ(d.rgba.size(), std::size_t(c.w) * c.h * 4) << c.name;
    auto t = eng::TextureOf(std::move(d));
    const eng::Color px = t->GetPixel(c.w / 2, c.h / 2);
    EXPECT_NEAR(px.a, 1.0f, 0.01f) << c.name;
    EXPECT_GT(std::string(c.name).rfind("png", 0) == 0 ? px.b : px.r, 0.9f) << c.name;
  }
  // Transparent pixels lend no colour to the mean: a half-clear red picture stays red.
  eng::Texture half(64, 64);
  half.Fill(eng::Color(0, 0, 0, 0));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; x += 2) half.SetPixel(x, y, eng::Color(1, 0, 0, 1));
  const auto file = std::filesystem::temp_directory_path() / "zemlo-fit-half.png";
  ASSERT_TRUE(half.SavePng(file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  eng::ImageLimits limits;
  limits.fitWidth = limits.fitHeight = 8;
  auto t = eng::TextureOf(eng::DecodeImage(bytes, limits));
  ASSERT_NE(t, nullptr);
  const eng::Color px = t->GetPixel(3, 3);
  EXPECT_NEAR(px.r, 1.0f, 0.01f);
  EXPECT_NEAR(px.a, 0.5f, 0.01f);
}

TEST(ImageDecoder, JobsDecodeOnTheWorkerAndHandBackTheirResult) {
  // Both jobs are started before either is waited for, so a failing one is shown not to disturb
  // the other. Results are read only after Wait has returned true.
  auto good = eng::ImageDecodeJob::Start(Bytes(test::PngOf(8, 8)), eng::ImageLimits{});
  auto bad = eng::ImageDecodeJob::Start(Bytes(test::PngBkgdPastTheEnd()), eng::ImageLimits{});
  ASSERT_TRUE(good->Wait(10));
  ASSERT_TRUE(bad->Wait(10));
  auto t = good->MakeTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(bad->MakeTexture(), nullptr);
  EXPECT_EQ(bad->result().error, "truncated");  // still readable after the failed MakeTexture
}

}  // namespace
