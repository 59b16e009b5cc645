/*
 * Overwrites three pieces of engine state for a repeatable run: the settings in play, the ad
 * configuration's address and the timing of simulated ad callbacks.
 */
#include "content/SteadyRun.h"

#include "ads/AdsConfigSource.h"
#include "content/Advertising.h"
#include "content/Content.h"
#include "content/Settings.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace content {

void shutOutTheOutside(engine::Engine& engine) {
    playWithDefaultSettings(engine);
    auto source = engine.resources().getOrAdd<AdsConfigSource>(AdsConfigSource::resourceName);
    const std::string shipped = shippedAdsConfigBase(contentDirectory());
    // An empty address, or one already equal to the shipped one, is replaced without a message.
    if (!source->baseAddress.empty() && source->baseAddress != shipped)
        engine::Log::info(
            "Autoplay: the shipped ad configuration is used, not {}, so the run does not depend on a server",
            source->baseAddress);
    // Assigned after the message, which quotes the old address.
    source->baseAddress = shipped;
    engine.system<engine::SimulatedAdNetworks>().callbacksInStep = true;
}

} // namespace content
