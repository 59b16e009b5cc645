/*
 * Runs GET transfers on one curl multi handle. get() sets up an easy handle and queues it,
 * onPoll() drives the queued transfers and passes each completed one to finish(), which settles
 * the result and frees the handle. curl holds raw pointers to the Download meanwhile, so running_
 * keeps it alive even when the caller drops its share.
 */
#include "platform/net/HttpDownloads.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpDownloads::HttpDownloads(Engine&) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

// Each easy handle leaves the multi handle before either is freed. Callers may still hold a
// Download, so it is marked done, or a wait on done() would never end.
HttpDownloads::~HttpDownloads() {
    for (auto& d : running_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(d->easy_));
        curl_easy_cleanup(static_cast<CURL*>(d->easy_));
        d->easy_ = nullptr;
        d->error_ = "cancelled";
        d->done_ = true;
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::size_t HttpDownloads::receive(char* data, std::size_t size, std::size_t count, void* target) {
    auto& d = *static_cast<Download*>(target);
    const std::size_t bytes = size * count;
    // With maxBytes 10 and 8 bytes stored, a chunk of 2 fits exactly, while a chunk of 4 makes 12
    // and ends the transfer. overCap_ records the cause, since curl only sees a failed write.
    if (d.body_.size() + bytes > d.maxBytes_) {
        d.overCap_ = true;
        return 0; // curl stops with a write error
    }
    d.body_.append(data, bytes);
    return bytes;
}

std::shared_ptr<Download> HttpDownloads::get(const std::string& url, const DownloadOptions& options) {
    auto d = std::make_shared<Download>();
    d->url_ = url;
    d->maxBytes_ = options.maxBytes;
    CURL* easy = curl_easy_init();
    if (!easy) {
        d->error_ = "the download could not be started";
        d->done_ = true;
        return d;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpDownloads::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, d.get());
    // Lets onPoll() get from curl's handle back to the Download.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, d.get());
    d->easy_ = easy;
    // The handle never joined the multi handle here, so it is freed without being removed first.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        d->easy_ = nullptr;
        d->error_ = "the download could not be started";
        d->done_ = true;
        return d;
    }
    running_.push_back(d);
    return d;
}

void HttpDownloads::finish(Download& d, int code) {
    auto* easy = static_cast<CURL*>(d.easy_);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &d.status_);
    // The cap is tested first because a stop by receive() arrives as a plain write error, whose
    // text would not mention the size.
    if (d.overCap_ || code == CURLE_FILESIZE_EXCEEDED)
        d.error_ = "the body is longer than " + std::to_string(d.maxBytes_) + " bytes";
    else if (code == CURLE_HTTP_RETURNED_ERROR) d.error_ = "HTTP status " + std::to_string(d.status_);
    else if (code != CURLE_OK) d.error_ = curl_easy_strerror(static_cast<CURLcode>(code));
    else if (d.status_ >= 300 && d.status_ < 400) // not followed, and its page is not what was asked for
        d.error_ = "HTTP status " + std::to_string(d.status_) + ": redirects are not followed";
    // A failed download shows no partial body.
    if (!d.error_.empty()) d.body_.clear();
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    d.easy_ = nullptr;
    d.done_ = true;
}

void HttpDownloads::onPoll() {
    if (running_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &stillRunning);
    int left = 0;
    // msg is no longer valid once finish() removes the handle, so the result code is passed by
    // value.
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Download* d = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &d);
        if (d) finish(*d, msg->data.result);
    }
    // Erased only after the loop, which reaches each Download through a raw pointer.
    std::erase_if(running_, [](const std::shared_ptr<Download>& d) { return d->done(); });
}

} // namespace engine
