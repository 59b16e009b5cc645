/*
 * Passes fixed scene indices to the engine's scene loader.
 */
#include "game/progress/test.h"

#include "platform/core/Engine.h"

void test::Scene() { engine().scenes().load(0); }

void test::Scene1() { engine().scenes().load(1); }
