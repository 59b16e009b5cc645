// The `brasmoor` executable.

#include "ads/AdsCheckTool.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/progress/SaveFileTool.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = parseCommandLine(args);
    // A line that fails to parse ends here with status 2, before the log threshold is set or any
    // tool runs.
    if (!parsed.error.empty()) {
        std::cerr << "brasmoor: " << parsed.error << "\n";
        return 2;
    }
    const CommandLine& line = parsed.line;
    std::string problem;
    // The threshold is set first, so the warning about a problem found while choosing it is
    // already filtered by it.
    engine::Log::setThreshold(logThreshold(line, std::getenv("BRASMOOR_LOG"), problem));
    if (!problem.empty()) engine::Log::warning(problem);
    // The tools are tested before help and version, so a line that sets both runs the tool, whose
    // result becomes the exit status.
    if (line.saveTool) return runSaveTool(line.saveArgs, std::cin, std::cout, std::cerr);
    if (line.adsTool) return runAdsTool(line.adsArgs, std::cout, std::cerr);
    if (line.levelsTool) return content::runLevelsTool(line.levelsArgs, std::cout, std::cerr);
    if (line.help) {
        std::cout << commandLineHelp(content::contentDirectory());
        return 0;
    }
    if (line.version) {
        std::cout << "brasmoor " << BRASMOOR_VERSION << "\n";
        return 0;
    }
    return runGame(line, std::cout, std::cerr);
}
