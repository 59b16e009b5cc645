// The fuzz build links the levels reader without the game's content layer,
// whose content directory it names for the shipped levels: no fuzz target
// reads those, so the source tree's copy stands in.
#include "content/Content.h"

namespace content {

std::filesystem::path contentDirectory() { return std::filesystem::path(BRASMOOR_SOURCE_DIR) / "data"; }

} // namespace content
