// zemlo-promo: the studio's side of the more-games catalogue.
//   zemlo-promo check FILE [--icons DIR] [--app-id N] [--font FILE]
//                                                       the game's rules on a document (and its icons;
//                                                       titles against the list's font, the game's own
//                                                       by default)
//   zemlo-promo icon IN.png OUT.jpg [--size N]          a JPEG icon of N x N pixels from a picture
// check prints one line per finding ("error: ..." / "warning: ...") and a summary; it exits 0 when
// the game would accept the document, 1 when not, 2 on bad usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/net/ImageDecoder.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/PromotionCheck.h"

namespace {

int Usage() {
  std::cerr << "usage: zemlo-promo check FILE [--icons DIR] [--app-id N] [--font FILE]\n"
               "       zemlo-promo icon IN.png OUT.jpg [--size N]\n";
  return 2;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Check(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string file = argv[2];
  std::string icons;
  std::string font = ZEMLO_PROMO_TITLE_FONT;
  int appId = 6;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (a == "--font" && i + 1 < argc) {
      font = argv[++i];
    } else if (a == "--app-id" && i + 1 < argc) {
      char* end = nullptr;
      appId = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (end == nullptr || *end != '\0') return Usage();
    } else {
      return Usage();
    }
  }
  std::string text;
  if (!ReadFile(file, text)) {
    std::cerr << "zemlo-promo: cannot read " << file << "\n";
    return 2;
  }
  std::string fontBytes;
  std::unique_ptr<eng::Font> titleFont;
  if (ReadFile(font, fontBytes))
    titleFont = std::make_unique<eng::Font>(std::vector<std::uint8_t>(fontBytes.begin(), fontBytes.end()));
  if (!titleFont || !titleFont->valid()) {
    std::cerr << "zemlo-promo: cannot read the font " << font << "; titles are not checked\n";
    titleFont.reset();
  }
  const PromotionCheckResult r = CheckPromotionCatalogue(text, icons, appId, titleFont.get());
  int errors = 0, warnings = 0;
  for (const PromotionFinding& f : r.findings) {
    const bool error = f.level == PromotionFinding::Level::Error;
    (error ? errors : warnings)++;
    std::cout << (error ? "error: " : "warning: ") << f.where << ": " << f.text << "\n";
  }
  std::cout << file << ": " << errors << " error(s), " << warnings << " warning(s); " << r.entries << " entr"
            << (r.entries == 1 ? "y" : "ies") << " kept for app " << appId << ", more games lists ids [";
  for (std::size_t i = 0; i < r.mainPageIds.size(); ++i) std::cout << (i ? ", " : "") << r.mainPageIds[i];
  std::cout << "]\n";
  return r.ok() ? 0 : 1;
}

int Icon(int argc, char** argv) {
  if (argc < 4) return Usage();
  int size = 128;
  if (argc == 6 && std::string(argv[4]) == "--size")
    size = std::atoi(argv[5]);
  else if (argc != 4)
    return Usage();
  if (size < 16 || size > InterpolateNewComponent::kMaxIconSide) return Usage();
  auto src = eng::Texture::LoadFile(argv[2]);
  if (!src) return 1;
  // The picture fitted inside a white card (its shape kept), nearest-neighbour: art with
  // transparency stays readable as a JPEG.
  eng::Texture icon(size, size);
  icon.Fill(eng::Color(1, 1, 1, 1));
  const double scale = 0.85 * std::min(double(size) / src->width(), double(size) / src->height());
  const int w = std::max(1, int(src->width() * scale)), h = std::max(1, int(src->height() * scale));
  const int x0 = (size - w) / 2, y0 = (size - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const eng::Color c = src->GetPixel(x * src->width() / w, y * src->height() / h);
      icon.SetPixel(x0 + x, y0 + y, eng::Color(c.r * c.a + (1 - c.a), c.g * c.a + (1 - c.a), c.b * c.a + (1 - c.a), 1));
    }
  const std::vector<std::uint8_t> jpeg = eng::EncodeJpeg(icon, 90);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  eng::Log::SetVerbose(false);
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "check") return Check(argc, argv);
  if (cmd == "icon") return Icon(argc, argv);
  return Usage();
}
