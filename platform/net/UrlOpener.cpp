/*
 * Checks that a URL is a web address, then hands it to the custom launcher or to a spawned
 * xdg-open. Each spawned process stays in children_ until onPoll() or the destructor finds that it
 * has ended. A failure to launch reaches onFailure at once from openUrl(), a failed exit only when
 * the process is collected.
 */
#include "platform/net/UrlOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

extern char** environ;

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

UrlOpener::UrlOpener(Engine&) {}

// A launcher that is still running is neither waited for nor stopped. onFailure can still be
// called from here.
UrlOpener::~UrlOpener() { reapFinished(); }

bool UrlOpener::isWebUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 text above 0x7f would be negative and count as
        // blanks without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// True means only that the launch succeeded; xdg-open may still fail later. A refused URL does not
// reach onFailure.
bool UrlOpener::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        Log::warning("Not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    Log::info("Opening URL: {}", url);
    const bool handedOver = launcher_ ? launcher_(url) : startBrowser(url);
    if (!handedOver) {
        Log::warning("Couldn't open URL: {}", url);
        if (onFailure) onFailure(url);
    }
    return handedOver;
}

void UrlOpener::setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

bool UrlOpener::startBrowser(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In a browser the page is the game: the address opens in a tab of its
    // own, apart from the game's page. A blocked pop-up is not told apart.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#else
    // argv needs writable characters, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below is made from result and
    // not from errno.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::warning("Couldn't start xdg-open: {}", std::strerror(result));
        return false;
    }
    children_.push_back({pid, url});
    return true;
#endif
}

void UrlOpener::onPoll() {
    if (!children_.empty()) reapFinished();
}

void UrlOpener::reapFinished() {
    // Failures are gathered first and reported after the erase, because onFailure may call
    // openUrl(), which adds to children_.
    std::vector<std::string> failed;
    std::erase_if(children_, [&failed](const Child& child) {
        int status = 0;
        // WNOHANG returns 0 for a process still running, which keeps its entry for the next poll.
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failed.push_back(child.url);
        // ECHILD means there is no such child left to wait for, so the entry is dropped without a
        // report.
        return done == child.pid || (done < 0 && errno == ECHILD);
    });
    for (const std::string& url : failed) {
        Log::warning("Couldn't open URL: xdg-open found no browser for {}", url);
        if (onFailure) onFailure(url);
    }
}

} // namespace engine
