#pragma once
// Opens web pages (the store page of "More games") in the player's browser.
//
// Only http and https URLs leave the game: anything else (file:, a bare
// path, text with spaces or control characters) is refused with a logged
// line. On the desktop the URL goes to xdg-open as a single argument, started
// directly rather than through a shell, so nothing in the URL is ever run.
// Tests swap the launcher for one that records what would have opened.

#include "platform/core/System.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

class Engine;

class UrlOpener : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Downloads;
    // Hands a checked URL to the machine; true when it was handed over.
    using Launcher = std::function<bool(const std::string& url)>;

    explicit UrlOpener(Engine& engine);
    ~UrlOpener() override;

    // Opens an http(s) URL; false, with a logged line, for anything else or
    // when the launcher fails.
    bool openUrl(const std::string& url);
    // Replaces how URLs leave the game; an empty launcher restores xdg-open.
    void setLauncher(Launcher launcher);
    // Told the URL when no browser showed it: the hand-over failed, or
    // xdg-open ended in failure (no browser on the machine), so the game can
    // say so on screen instead of nothing happening.
    std::function<void(const std::string& url)> onFailure;

    // "http://" or "https://" (any case), a non-empty rest and no blanks or
    // control characters anywhere.
    static bool isWebUrl(std::string_view url);

    // Collects the browser launchers that have finished, so none lingers.
    void onPoll() override;

private:
    bool startBrowser(const std::string& url);
    void reapFinished();

    Launcher launcher_;
    struct Child {
        pid_t pid;
        std::string url;
    };
    std::vector<Child> children_;
};

} // namespace engine
