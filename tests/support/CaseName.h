#pragma once
// Test names for the cases of a parameterised test, so that a case keeps its
// name from one listing to the next and `ctest -R` and timing history can
// follow it. A case is named by its `name` field, or is its own name (a
// string); the text is made a valid test name: each run of letters and
// digits becomes a word with a capital first letter, and the words are
// joined ("cut off at 1 bytes" is "CutOffAt1Bytes", "the level's" is
// "TheLevels").

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string testName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        if (c == '\'') continue; // within a word
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        if constexpr (requires { info.param.name; }) return testName(info.param.name);
        else return testName(info.param);
    }
};

} // namespace testing_support
