// The floor of the game's start-up: a program linked against the same libraries that does the least
// a first frame takes (the libraries loaded and set up, a 720x1280 software target, one frame drawn
// and read back), to time beside `zemlo --headless --frames 1` as whole processes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <png.h>
#include <sqlite3.h>

#include <cstdio>

#include <jpeglib.h>

int main() {
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (renderer == nullptr) return 1;
  SDL_SetRenderDrawColor(renderer, 40, 80, 120, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const Uint32 pixel = *static_cast<const Uint32*>(target->pixels);
  jpeg_error_mgr jerr;
  std::printf("%08x %d %s %u %d %s\n", pixel, Mix_Linked_Version()->major, sqlite3_libversion(),
              static_cast<unsigned>(png_access_version_number()), jpeg_std_error(&jerr) != nullptr, curl_version());
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return 0;
}
