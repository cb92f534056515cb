#pragma once
// Hostile and broken image files, built byte by byte: what a server could send instead of an icon.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/net/ImageDecoder.h"

namespace test {

inline std::uint32_t PngCrc(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

inline std::string Be32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// One chunk: length, type, data, CRC of type and data.
inline std::string PngChunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(PngCrc(type + data));
}

inline std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

inline std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  return PngSignature() + PngChunk("IHDR", Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5));
}

// 41 bytes: a 64x64 header, then a bKGD chunk whose length runs far past the end of the file.
inline std::string PngBkgdPastTheEnd() { return PngHeader(64, 64) + Be32(0x7ffffff0u) + "bKGD"; }

// A header claiming 20000x20000 and a few bytes of pixel data.
inline std::string PngHuge() { return PngHeader(20000, 20000) + PngChunk("IDAT", std::string(64, '\0')); }

// A real PNG of w x h pixels.
inline std::string PngOf(int w, int h) {
  eng::Texture t(w, h);
  t.Fill(eng::Color(0.2f, 0.6f, 1, 1));
  const auto file =
      std::filesystem::temp_directory_path() / ("zemlo-fixture-" + std::to_string(w) + "x" + std::to_string(h) + "-" +
                                                std::to_string(reinterpret_cast<std::uintptr_t>(&t)) + ".png");
  t.SavePng(file);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

// A real PNG cut off in the middle of its pixel data.
inline std::string PngTruncated() {
  const std::string whole = PngOf(64, 64);
  return whole.substr(0, whole.find("IDAT") + 20);
}

// A small PNG whose every ancillary chunk has a wrong checksum: one warning each, without end.
inline std::string PngEndlessWarnings() {
  const std::string whole = PngOf(4, 4);
  const std::size_t idat = whole.find("IDAT") - 4;
  std::string bad;
  for (int i = 0; i < 5000; ++i) {
    std::string chunk = PngChunk("tIME", std::string("\x07\xe6\x01\x01\x00\x00\x00", 7));
    chunk.back() ^= 0x55;
    bad += chunk;
  }
  return whole.substr(0, idat) + bad + whole.substr(idat);
}

inline std::string JpegOf(int w, int h) {
  eng::Texture t(w, h);
  t.Fill(eng::Color(1, 0.5f, 0.1f, 1));
  const auto bytes = eng::EncodeJpeg(t);
  return std::string(bytes.begin(), bytes.end());
}

// A real JPEG whose frame header claims side x side pixels.
inline std::string JpegClaiming(int side) {
  std::string j = JpegOf(16, 16);
  const std::size_t sof = j.find("\xff\xc0");
  j[sof + 5] = char(side >> 8);
  j[sof + 6] = char(side);
  j[sof + 7] = char(side >> 8);
  j[sof + 8] = char(side);
  return j;
}

inline std::string JpegTruncated() {
  const std::string whole = JpegOf(64, 64);
  return whole.substr(0, whole.size() / 2);
}

// About 150 bytes of SVG declaring 30000x30000.
inline std::string SvgHuge() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\">"
         "<title>a large icon</title><rect width=\"30000\" height=\"30000\" fill=\"red\"/></svg>";
}

inline std::string Gif() { return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,", 20); }

// The start of a GIMP image claiming a huge canvas.
inline std::string Xcf() { return std::string("gimp xcf file\0\x00\x00\x7f\xff\x00\x00\x7f", 21); }

}  // namespace test
