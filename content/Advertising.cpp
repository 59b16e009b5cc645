#include "content/Advertising.h"

#include "ads/Ad.h"
#include "ads/AdmobNativeAd.h"
#include "ads/AdsConfigSource.h"
#include "ads/AdsSequence.h"
#include "ads/DestroyNativeBanner.h"
#include "ads/LoadRewarded.h"
#include "ads/Reader.h"
#include "ads/ShowNativeBanner.h"
#include "ads/adAvailable.h"
#include "content/Widgets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

constexpr int nativePanelSortingOrder = 800; // over the menus, under the banners and full-screen ads

engine::RawImage& picture(engine::GameObject& parent, const std::string& name, const Place& place) {
    auto& object = parent.engine().createObject(name, &parent.transform());
    object.addComponent<engine::RectTransform>().place(place.anchor, place.offset, place.size);
    return object.addComponent<engine::RawImage>(nullptr, engine::Color{0.3f, 0.3f, 0.35f, 1});
}

// The native panel: a card at the right of the screen, filled by its
// AdmobNativeAd component with the ad's headline, icon, picture, body and
// call to action. 320 wide, it fits between a centred 560-wide panel (the
// pause box) and the screen's edge at any shape, the layout kept whole.
engine::GameObject& buildNativePanel(engine::GameObject& parent) {
    auto& root = parent.engine().createObject("AdmobNativePanel", &parent.transform());
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = nativePanelSortingOrder;
    canvas.keepReferenceInside = true; // in the menus' units, beside their panels
    auto& card = panel(root, "Card", palette::panel, Place{{1, 0.5f}, {-180, 0}, {320, 440}});
    label(card.gameObject(), "AdBadge", "Ad", 18, Place{{0, 0}, {30, 20}, {44, 26}}, engine::TextAnchor::MiddleCenter,
          palette::gold)
        .bold = true;
    auto& view = card.gameObject().addComponent<AdmobNativeAd>();
    view.Logo = picture(card.gameObject(), "Logo", Place{{0, 0}, {52, 78}, {64, 64}});
    auto& heading = label(card.gameObject(), "Heading", "", 24, Place{{0, 0}, {200, 78}, {200, 64}},
                          engine::TextAnchor::MiddleLeft);
    heading.bold = true;
    view.Heading = heading;
    view.image = picture(card.gameObject(), "Image", Place{{0.5f, 0}, {0, 210}, {290, 160}});
    view.Body = label(card.gameObject(), "Body", "", 20, Place{{0.5f, 0}, {0, 335}, {290, 70}},
                      engine::TextAnchor::MiddleCenter, palette::dim);
    view.CallToAction =
        button(card.gameObject(), "CallToAction", "", Place{{0.5f, 1}, {0, -36}, {240, 52}}, nullptr, palette::accept);
    auto& close =
        button(card.gameObject(), "btnCloseNative", "X", Place{{1, 0}, {-24, 24}, {40, 40}}, nullptr, palette::warn);
    close.gameObject().addComponent<DestroyNativeBanner>();
    return root;
}

} // namespace

std::string shippedAdsConfigBase(const std::filesystem::path& contentDirectory) {
    return "file://" + std::filesystem::absolute(contentDirectory / "ads").lexically_normal().string();
}

void registerAdsConfigSource(engine::Engine& engine, const std::filesystem::path& contentDirectory) {
    auto source = engine.resources().getOrAdd<AdsConfigSource>(AdsConfigSource::resourceName);
    std::string setting = engine.prefs() ? engine.prefs()->getString(AdsConfigSource::settingKey) : "";
    // A stored address names a server: a file on this machine is only ever
    // the shipped copy or one given on the command line.
    if (!setting.empty() && !engine::WebAddress::isWeb(setting)) {
        engine::Log::warning(
            "Ad configuration: the {} setting \"{}\" is not an http or https address; the shipped document is used",
            AdsConfigSource::settingKey, setting);
        setting.clear();
    }
    source->baseAddress = setting.empty() ? shippedAdsConfigBase(contentDirectory) : setting;
}

void addAdvertising(engine::Engine& engine) {
    // Built inactive so the panel reference is set before the sequencer wakes.
    auto& object = engine.createObject("AdsSequence");
    object.setActive(false);
    auto& sequencer = object.addComponent<AdsSequence>();
    object.addComponent<LoadRewarded>();
    sequencer.AdmobNativepnl = buildNativePanel(object);
    object.setActive(true);

    auto& reader = engine.createObject("AdsReader").addComponent<Reader>();
    // With no source registered the reader keeps the address it was built with.
    if (auto source = engine.resources().get<AdsConfigSource>(AdsConfigSource::resourceName))
        reader.serverAddress = source->baseAddress;
}

void addInterstitialButton(engine::Button& button, int slot) { button.gameObject().addComponent<Ad>().argu = slot; }

void requireRewardedVideo(engine::Button& button) { button.gameObject().addComponent<adAvailable>(); }

void showBannerAndNativeWhileActive(engine::GameObject& object) {
    auto& show = object.addComponent<ShowNativeBanner>();
    show.BanerArgue = 0;
    show.Nativeargu = 1;
}

} // namespace content
