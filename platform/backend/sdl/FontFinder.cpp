#include "platform/backend/sdl/FontFinder.h"

#include <filesystem>

#ifdef BRASMOOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine {
namespace {

constexpr const char* dejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* dejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

#ifdef BRASMOOR_HAVE_FONTCONFIG
// The file of fontconfig's best match for a sans-serif face of that weight.
// A match is never empty (fontconfig falls back to any font it has), so only
// a file SDL_ttf can open is taken: TrueType or OpenType outlines.
std::string matchSans(int weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* found = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) {
        file = reinterpret_cast<const char*>(found);
        const auto extension = std::filesystem::path(file).extension().string();
        if (extension != ".ttf" && extension != ".otf" && extension != ".TTF" && extension != ".OTF") file.clear();
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return isFile(file) ? file : std::string();
}
#endif

} // namespace

UiFonts findUiFonts() {
    UiFonts fonts;
#ifdef BRASMOOR_HAVE_FONTCONFIG
    if (FcInit()) {
        fonts.regular = matchSans(FC_WEIGHT_REGULAR);
        fonts.bold = matchSans(FC_WEIGHT_BOLD);
        // A bold match that is the regular file would draw bold labels thin:
        // better to embolden the regular face.
        if (fonts.bold == fonts.regular) fonts.bold.clear();
    }
#endif
    if (fonts.regular.empty() && isFile(dejaVuRegular)) {
        fonts.regular = dejaVuRegular;
        fonts.bold = isFile(dejaVuBold) ? dejaVuBold : "";
    }
    return fonts;
}

} // namespace engine
