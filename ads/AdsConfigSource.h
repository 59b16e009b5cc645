#pragma once
// Where the ad configuration comes from: the base address of the server,
// which the document's path is added to. A shared resource
// ("AdsConfigSource"), filled by the content from the "AdsConfigBase"
// setting or the shipped document, and by `--ads-config` on the command line.

#include <string>

struct AdsConfigSource {
    static constexpr const char* resourceName = "AdsConfigSource";
    static constexpr const char* settingKey = "AdsConfigBase";
    std::string baseAddress;
};
