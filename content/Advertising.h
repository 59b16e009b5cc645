#pragma once
// The ad sequencer with its configuration reader and native-ad panel, as the
// first scene brings them, and the ad components on the menus' buttons.

#include <filesystem>
#include <string>

namespace engine {
class Engine;
class GameObject;
class Button;
} // namespace engine

namespace content {

// The shipped configuration, as a base address: its document is
// "<base>/AdsXML/com.orvatek.brasmoor.xml".
std::string shippedAdsConfigBase(const std::filesystem::path& contentDirectory);
// Registers where the configuration comes from: the "AdsConfigBase"
// setting, else the shipped document.
void registerAdsConfigSource(engine::Engine& engine, const std::filesystem::path& contentDirectory);
// The sequencer (kept across loads, with its native panel and rewarded
// preloading) and a reader that fetches the configuration.
void addAdvertising(engine::Engine& engine);

// Ad components for the menus' buttons.
void addInterstitialButton(engine::Button& button, int slot);
void requireRewardedVideo(engine::Button& button);
// Shows the square banner and the native panel while `object` is active.
void showBannerAndNativeWhileActive(engine::GameObject& object);

} // namespace content
