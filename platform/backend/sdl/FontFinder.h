#pragma once
// Finds the UI's font on this system: the sans-serif face fontconfig picks
// (so text is drawn wherever the distribution keeps its fonts), else the
// DejaVu files where Debian puts them. Empty when there is neither.

#include <string>

namespace engine {

struct UiFonts {
    std::string regular;
    std::string bold; // may be empty: the regular face is then emboldened
};

UiFonts findUiFonts();

} // namespace engine
