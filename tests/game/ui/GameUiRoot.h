#pragma once
// Test helpers for screens: the game's UI root as the start-up builds it, a real tap and a drag.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ScriptPlayer.h"

namespace test {

// Product-name settings, a screen of the given size, the shipped resources, "uicamera", the UI root
// and an event system read at the frame's input stage, as in the app. Fails the test when the root
// cannot be built.
void BuildGameUiRoot(eng::Engine& engine, int width, int height);

// The shipped resources, a screen of the given size, "uicamera", the UI root and the language
// tables: what a screen built on its own, without the rest of the start-up, needs.
void BuildUiShell(int width, int height);

// Press at the centre of an object on a canvas, one frame, release, one frame.
void TapObject(eng::Engine& engine, eng::GameObject* go);

// A finger down at the path's start, `moves` even steps to its end and up, one frame each.
void DragAlong(eng::Engine& engine, const eng::ScriptPlayer::DragPath& path, int moves);

}  // namespace test
