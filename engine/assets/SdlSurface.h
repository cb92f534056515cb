#pragma once
// Internal to engine/assets: turning SDL surfaces (decoded images, rendered text) into textures.
#include <memory>

struct SDL_Surface;

namespace eng {

class Texture;

// Copies any surface into straight RGBA bytes; null when it cannot be converted.
std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* surface);

}  // namespace eng
