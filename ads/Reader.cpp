/*
 * Downloads the ad document, parses it and applies its records to the sequencer in order. seturl
 * picks the address and checks the network, SendRequest starts the download, and WaitForRequest
 * waits for it and calls getIDs. A refused address or a failed download falls back to
 * configureWithoutDocument, while a missing network or a malformed document configures nothing.
 * Each of these ends sets finished_.
 */
#include "ads/Reader.h"

#include "ads/AdsSequence.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpDownloads.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebAddress.h"

namespace {

// Converts to whole milliseconds and drops any fraction: 5 seconds become 5000.
long milliseconds(float seconds) { return static_cast<long>(seconds * 1000); }

// rfind with start position 0 can match only at the beginning, so this is a prefix test. It is
// case-sensitive.
bool isLocalFile(const std::string& address) { return address.rfind("file://", 0) == 0; }

} // namespace

void Reader::onStart() {
    seturl();
    // getIDs writes into Adids by index, so the list needs its adIdCount entries before a document
    // is applied.
    Adids.assign(adIdCount, std::string());
}

void Reader::seturl() {
    auto* sequencer = AdsSequence::instance;
    if (documentAddress.empty()) {
        // Joined as a path: pasted on, a "#" or "?" at the end of the base
        // would have made the document's path a fragment or a query.
        const auto joined = engine::WebAddress::joinPath(serverAddress, documentPath);
        if (!joined.address) {
            problem_ = "the ad server address \"" + serverAddress + "\" is refused: " + joined.whyNot;
            engine::Log::warning("Ad configuration: {}", problem_);
            // A bad address is treated like a failed download, and the routine that would set
            // finished_ never starts, so the fallback sets it.
            configureWithoutDocument(sequencer);
            return;
        }
        url = *joined.address;
    } else {
        url = documentAddress;
    }
    // A document on this machine needs no network.
    const auto reach = isLocalFile(url) ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                        : engine().system<engine::Reachability>().current();
    if (reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork ||
        reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork) {
        SendRequest();
        if (sequencer) sequencer->NoInternet = false;
    } else {
        // Unlike a failed download, this leaves the slot lists and identifiers untouched and does
        // not start the networks.
        engine::Log::info("Internet Not Available...");
        problem_ = "no network";
        if (sequencer) sequencer->NoInternet = true;
        finished_ = true;
    }
}

void Reader::configureWithoutDocument(AdsSequence* sequencer) {
    if (sequencer) {
        // The lists go in before the identifiers, because AdsIdsInit_withoutNet also starts the
        // networks.
        sequencer->InspectorInterstitialAdsInit_Withoutnet();
        sequencer->InspectorRewardAdsInit_Withoutnet();
        sequencer->InspectorNativeAdsInit_Withoutnet();
        sequencer->AdsIdsInit_withoutNet();
    }
    // Set even without a sequencer, so whoever polls finished() does not wait for ever.
    finished_ = true;
}

void Reader::SendRequest() {
    engine::DownloadOptions options;
    options.connectTimeoutMs = milliseconds(connectTimeoutSeconds);
    options.totalTimeoutMs = milliseconds(totalTimeoutSeconds);
    startRoutine(WaitForRequest(engine().system<engine::HttpDownloads>().get(url, options)));
}

engine::Routine Reader::WaitForRequest(std::shared_ptr<engine::Download> request) {
    engine::WaitUntil done{[request] { return request->done(); }};
    co_await std::move(done);
    // Looked up after the wait, not before it, since the sequencer may have appeared or gone while
    // the download ran.
    auto* sequencer = AdsSequence::instance;
    if (!request->error().empty()) {
        engine::Log::info("Error");
        problem_ = url + ": " + request->error();
        engine::Log::warning("Ad configuration: {}", problem_);
        configureWithoutDocument(sequencer);
        co_return;
    }
    engine::Log::debug(logPrefix(request->text()));
    auto parsed = std::make_shared<AdConfigDocument>(parseAdConfig(request->text()));
    // A document that arrived but cannot be parsed does not use the fallback, and xmlObj keeps its
    // earlier value.
    if (!parsed->wellFormed) {
        problem_ = parsed->error;
        engine::Log::error("Ad configuration: {}", problem_);
        finished_ = true;
        co_return;
    }
    xmlObj = parsed;
    // Set before getIDs, so it stays true even when a record stops early.
    documentRead_ = true;
    getIDs();
    finished_ = true;
}

void Reader::getIDs() {
    auto* sequencer = AdsSequence::instance;
    if (!xmlObj || !sequencer) return;
    engine::Log::debug("IDs records: {}", xmlObj->records.size());
    if (xmlObj->records.empty()) {
        problem_ = "the document has no \"IDs\" element";
        engine::Log::warning("Ad configuration: {}; nothing is configured", problem_);
    }
    for (const AdConfigRecord& record : xmlObj->records) {
        // Later records overwrite the lists of earlier ones for the same slot.
        for (const auto& list : record.interstitial) sequencer->InspectorInterstitialAdsInit(list.pieces, list.slot);
        if (record.rewarded) sequencer->InspectorRewardAdsInit(*record.rewarded, 3);
        if (record.native) sequencer->InspectorNativeAdsInit(*record.native, 3);
        if (record.loggedInterstitialUnit) engine::Log::info(*record.loggedInterstitialUnit);
        // The lists of this record are already applied and stay. If the second of three records
        // has no identifiers, the networks run with those of the first and the third is never
        // applied.
        if (!record.ids) {
            problem_ = record.stoppedBy;
            engine::Log::error("Ad configuration: {}; the rest of the document is not read", record.stoppedBy);
            return;
        }
        for (int i = 0; i < adIdCount; ++i) Adids[i] = (*record.ids)[i];
        // The first call can start the networks; calls for later records only replace and save the
        // identifiers.
        sequencer->AdsIdsInit(Adids);
    }
}
