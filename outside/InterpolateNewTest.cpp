/*
 * A component that calls Init(0) on the shared InterpolateNewWrap when it starts.
 */
#include "outside/InterpolateNewTest.h"

#include "engine/core/ComponentRegistry.h"
#include "outside/InterpolateNewWrap.h"

ENG_REGISTER_COMPONENT(InterpolateNewTest)

void InterpolateNewTest::Start() { InterpolateNewWrap::inst().Init(0); }
