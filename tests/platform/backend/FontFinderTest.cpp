// The UI's font is found wherever the system keeps it, and a face found is a
// file SDL_ttf can open.

#include "platform/backend/sdl/FontFinder.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>

namespace {

TEST(FontFinder, FindsSansFacesThatTheRasterizerOpens) {
    const engine::UiFonts fonts = engine::findUiFonts();
    ASSERT_FALSE(fonts.regular.empty()) << "the test machine has fonts-dejavu-core";
    ASSERT_EQ(TTF_Init(), 0);
    for (const std::string& file : {fonts.regular, fonts.bold}) {
        if (file.empty()) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
        EXPECT_NE(font, nullptr) << file << ": " << TTF_GetError();
        if (font) TTF_CloseFont(font);
    }
    EXPECT_NE(fonts.regular, fonts.bold) << "a bold face that is the regular file is left to be emboldened";
    TTF_Quit();
}

} // namespace
