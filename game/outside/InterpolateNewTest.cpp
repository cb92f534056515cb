/*
 * Start hands platform number 0 to the shared wrapper, keeping its appId.
 */
#include "game/outside/InterpolateNewTest.h"

#include "engine/core/ComponentRegistry.h"
#include "game/outside/InterpolateNewWrap.h"

ENG_REGISTER_COMPONENT(InterpolateNewTest)

void InterpolateNewTest::Start() { InterpolateNewWrap::inst().Init(0); }
