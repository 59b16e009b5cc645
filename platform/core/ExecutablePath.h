#pragma once
// Where the running executable lives, so an installed game finds the files
// installed beside it wherever it is started from.

#include <filesystem>

namespace engine {

// The directory of the running executable, or empty when the system does not say.
std::filesystem::path executableDirectory();

} // namespace engine
