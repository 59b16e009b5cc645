#pragma once
// Fetches the ad configuration once when it starts and hands it to the
// sequencer (which must already exist): the slot lists, the identifiers
// (also kept in PrefsStore for runs whose download fails) and the network
// start-up. With no network at start nothing is configured and the
// sequencer is flagged so that callers skip their interstitials.
//
// The document is fetched with a connect and a total time-out and a 1 MiB
// cap, and read by parseAdConfig (AdConfigDocument.h), which trusts none of it.

#include "ads/AdConfigDocument.h"
#include "ads/AdTypes.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Download;
}
class AdsSequence;

class Reader : public engine::Component {
public:
    static constexpr const char* documentPath = "/AdsXML/com.orvatek.brasmoor.xml";

    std::string url;
    std::string result;
    static inline std::shared_ptr<const AdConfigDocument> xmlObj;
    std::vector<std::string> Adids;

    // The server's base address, to which the document's path is added.
    std::string serverAddress;
    // When set, the document's whole address instead (the check tool's).
    std::string documentAddress;
    float connectTimeoutSeconds = 5;
    float totalTimeoutSeconds = 15;

    void onStart() override;
    void seturl();
    void SendRequest();
    void getIDs();

    // Whether the fetch has ended (with or without a configuration).
    bool finished() const { return finished_; }
    // Why the last fetch configured nothing or stopped early; empty when the
    // whole document applied.
    const std::string& problem() const { return problem_; }
    // Whether a document was fetched and parsed, however much of it applied.
    bool documentRead() const { return documentRead_; }

private:
    engine::Routine WaitForRequest(std::shared_ptr<engine::Download> request);
    // The slot lists made up here and the identifiers of an earlier run, as
    // when the download fails.
    void configureWithoutDocument(AdsSequence* sequencer);

    bool finished_ = false;
    bool documentRead_ = false;
    std::string problem_;
};
