#pragma once
// Runs the game: picks the backends (a window, sound and devices, or the
// headless ones), opens the player's store, registers the scenes and drives
// the frame loop until the player quits or the frame budget is spent.

#include "app/CommandLine.h"

#include <iosfwd>

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err);
