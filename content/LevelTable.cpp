/*
 * Loads the shipped levels once and hands out the same list from then on, and runs the command
 * that checks a level file. Both go through loadLevelsFile, so the command applies the same rules
 * as the game.
 */
#include "content/LevelTable.h"

#include "content/Content.h"
#include "content/LevelsFile.h"

#include <ostream>

namespace content {
namespace {

std::filesystem::path shippedLevelsFile() { return contentDirectory() / "levels.json"; }
std::filesystem::path shippedTextsFile() { return contentDirectory() / "texts" / "en.json"; }

} // namespace

const std::vector<LevelDesign>& levelDesigns() {
    // If the load throws, the static stays unset and the next call reads the file again.
    static const std::vector<LevelDesign> levels = loadLevelsFile(shippedLevelsFile(), shippedTextsFile());
    return levels;
}

int levelCount() { return static_cast<int>(levelDesigns().size()); }

// Returns 2 for a wrong command line, 1 for a file that is refused and 0 for a good one.
int runLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        err << "usage: brasmoor levels check [FILE]\n";
        return 2;
    }
    // A FILE given by the user is still checked against the shipped texts.
    const std::filesystem::path file = args.size() == 2 ? std::filesystem::path(args[1]) : shippedLevelsFile();
    try {
        const auto levels = loadLevelsFile(file, shippedTextsFile());
        out << file.string() << ": " << levels.size() << " levels, fine\n";
        return 0;
    } catch (const LevelsFileError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace content
