// The browser's HttpDownloads: emscripten's fetch (the page's own fetch,
// same-origin rules and all) for http and https, the page's file system for
// file URLs. Results arrive as page tasks between frames and are reported at
// the next poll, as on the desktop. A browser follows redirects itself.

#include "platform/net/HttpDownloads.h"

#include "platform/store/DataDirectory.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

Download* downloadOf(emscripten_fetch_t* fetch) { return static_cast<Download*>(fetch->userData); }

} // namespace

HttpDownloads::HttpDownloads(Engine&) {}

HttpDownloads::~HttpDownloads() {
    for (auto& d : running_) {
        if (auto* fetch = static_cast<emscripten_fetch_t*>(d->easy_)) {
            fetch->userData = nullptr; // its callbacks, if any still come, find no download
            emscripten_fetch_close(fetch);
            d->easy_ = nullptr;
            d->error_ = "cancelled";
        }
        d->done_ = true;
    }
}

std::shared_ptr<Download> HttpDownloads::get(const std::string& url, const DownloadOptions& options) {
    auto d = std::make_shared<Download>();
    d->url_ = url;
    d->maxBytes_ = options.maxBytes;
    if (startsWith(url, "file://")) {
        // Read now, reported at the next poll.
        if (auto bytes = DataDirectory::readFile(url.substr(std::strlen("file://")), options.maxBytes)) {
            d->body_.assign(bytes->begin(), bytes->end());
        } else {
            d->error_ = "Could not read a file:// file";
        }
        running_.push_back(d);
        return d;
    }
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        d->error_ = "Unsupported protocol";
        d->done_ = true;
        return d;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, options.totalTimeoutMs));
    attr.userData = d.get();
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        if (Download* download = downloadOf(fetch)) {
            download->status_ = fetch->status;
            if (fetch->numBytes > download->maxBytes_) download->overCap_ = true;
            else download->body_.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            download->easy_ = nullptr;
        }
        emscripten_fetch_close(fetch);
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        if (Download* download = downloadOf(fetch)) {
            download->status_ = fetch->status;
            download->easy_ = nullptr;
        }
        emscripten_fetch_close(fetch);
    };
    d->easy_ = emscripten_fetch(&attr, url.c_str());
    if (!d->easy_) {
        d->error_ = "the download could not be started";
        d->done_ = true;
        return d;
    }
    running_.push_back(d);
    return d;
}

// `code` is unused here: what the fetch found is in the download.
void HttpDownloads::finish(Download& d, int) {
    if (d.error_.empty()) {
        if (d.overCap_) d.error_ = "the body is longer than " + std::to_string(d.maxBytes_) + " bytes";
        else if (d.status_ == 0 && !startsWith(d.url_, "file://"))
            d.error_ = "the request failed (no network, a refused connection, a time-out or another origin)";
        else if (d.status_ >= 400) d.error_ = "HTTP status " + std::to_string(d.status_);
    }
    if (!d.error_.empty()) d.body_.clear();
    d.done_ = true;
}

void HttpDownloads::onPoll() {
    for (auto& d : running_)
        if (!d->easy_) finish(*d, 0);
    std::erase_if(running_, [](const std::shared_ptr<Download>& d) { return d->done(); });
}

} // namespace engine
