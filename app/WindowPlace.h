#pragma once
// The desktop window's place between runs: a one-line text file in the data folder,
// "X Y WIDTH HEIGHT" in the window system's points, written when the game closes and read when it
// opens a window without --size. A file that does not read as such a line is no place.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Backend.h"

inline constexpr const char* kWindowPlaceFile = "window-place.txt";

std::optional<eng::WindowPlace> ParseWindowPlace(const std::string& text);
std::string FormatWindowPlace(const eng::WindowPlace& place);
// None when the file is missing or is not a place (the reason goes to the log when it is there).
std::optional<eng::WindowPlace> ReadWindowPlace(const std::filesystem::path& file);
// Written whole or not at all (a new file renamed over the old one); false with a warning line.
bool WriteWindowPlace(const std::filesystem::path& file, const eng::WindowPlace& place);
