/*
 * Runs the `ads check URL` command: it fetches a configuration into a short-lived engine and
 * prints the resulting state as JSON. runAdsTool opens a temporary store, captures the log,
 * creates the sequencer and then the reader, and steps frames until the reader finishes or time
 * runs out. It returns 0 when the document was read, 1 on a failure and 2 on wrong usage; the JSON
 * is written only for 0.
 */
#include "ads/AdsCheckTool.h"

#include "ads/AdsSequence.h"
#include "ads/Reader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/Reachability.h"
#include "platform/store/PrefsStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;
// The download runs in real time while frames go by in microseconds, so the
// check waits by the clock, past every time-out of the download.
constexpr auto longestWait = std::chrono::seconds(30);

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brasmoor-ads-check-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays
        // empty, which runAdsTool reports as having no store.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDirectory() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Networks are printed as numbers: a list of UNITYADS and CHARTBOOST gives [1,5].
template <class Enum>
nlohmann::json values(const std::optional<std::vector<Enum>>& list) {
    if (!list) return nullptr;
    auto out = nlohmann::json::array();
    for (Enum v : *list) out.push_back(static_cast<int>(v));
    return out;
}

} // namespace

int runAdsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || args[0] != "check" || args[1].empty()) {
        err << "usage: brasmoor ads check URL\n";
        return 2;
    }
    TemporaryDirectory dir;
    // Declared after dir, so the store is closed before its directory is removed.
    auto prefs = dir.path().empty() ? nullptr : engine::PrefsStore::open(dir.path() / "prefs.sqlite");
    if (!prefs) {
        err << "brasmoor ads: cannot make a temporary store\n";
        return 1;
    }
    auto log = nlohmann::json::array();
    // The sink writes into the local `log`, so the previous one must be back in place before this
    // function returns.
    auto previous =
        engine::Log::setSink([&log](engine::LogLevel, std::string_view line) { log.push_back(std::string(line)); });
    int status = 0;
    {
        // The inner block destroys the engine while the store it was given by plain pointer still
        // exists.
        engine::Engine engine(engine::EngineConfig{1, dir.path(), 0.02f});
        engine.setPrefs(prefs.get());
        // The check asks the server whatever this machine says of its network.
        engine.system<engine::Reachability>().setOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto& sequencer = engine.createObject("AdsSequence").addComponent<AdsSequence>();
        engine.frame(frameSeconds); // the sequencer makes its adapters before the reader starts
        auto& reader = engine.createObject("AdsReader").addComponent<Reader>();
        reader.documentAddress = args[1];
        const auto deadline = std::chrono::steady_clock::now() + longestWait;
        while (!reader.finished() && std::chrono::steady_clock::now() < deadline) {
            engine.frame(frameSeconds);
            // Leaves time for the download instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }

        nlohmann::json result;
        auto interstitial = nlohmann::json::object();
        for (int slot = 0; slot < AdsSequence::slotCount; ++slot)
            interstitial[std::to_string(slot)] =
                values(sequencer.scenesArray[slot].interstialScene.interstitialAndVideoDetails);
        result["interstitial"] = interstitial;
        // Slot 3 is the only one the document's rewarded and native lists belong to.
        result["rewarded"] = values(sequencer.scenesArray[3].rewardedScene.RewardedVideoDetails);
        result["native"] = values(sequencer.scenesArray[3].nativeAdScene.NativeDetails);
        auto ids = nlohmann::json::object();
        // Identifiers that were not stored are left out instead of being printed as empty.
        for (int i = 0; i < adIdCount; ++i)
            if (prefs->has(adIdKey(i))) ids[adIdKey(i)] = prefs->getString(adIdKey(i));
        result["ids"] = ids;
        result["networkStarts"] = sequencer.networkStarts();
        result["noInternet"] = sequencer.NoInternet;
        result["log"] = log;
        // The lines so far are already copied into the result; whatever the engine logs while
        // shutting down goes to the earlier sink.
        engine::Log::setSink(previous);
        // A document that was read counts, however much of it applied: the
        // game goes on with that state, and the log says where it stopped.
        if (!reader.finished()) {
            err << "brasmoor ads: " << args[1] << ": no answer\n";
            status = 1;
        } else if (!reader.documentRead()) {
            err << "brasmoor ads: " << reader.problem() << "\n";
            status = 1;
        }
        // dump throws on invalid UTF-8 by default. Log lines can hold such bytes, for instance
        // where logPrefix cuts a character at 512 bytes, so they are replaced instead.
        if (status == 0) out << result.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    engine::Log::setSink(previous);
    return status;
}
