#pragma once
// HTTP(S) and file GET on libcurl's multi interface, polled once per frame on
// the main thread: a download never blocks a frame and needs no thread of
// our own. Every request has a connect and a total time-out and a cap on the
// body size, so a slow, silent or endless server cannot hold the game.
//
//   auto d = engine.system<HttpDownloads>().get(url);
//   WaitUntil finished{[d] { return d->done(); }};
//   co_await std::move(finished);
//   if (!d->error().empty()) ...

#include "platform/core/System.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct DownloadOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBytes = std::size_t{1} << 20; // a longer body is an error
};

class Download {
public:
    bool done() const { return done_; }
    // Empty on success; otherwise why the download failed (curl's reason,
    // the HTTP status, the size cap).
    const std::string& error() const { return error_; }
    const std::string& text() const { return body_; }
    long httpStatus() const { return status_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpDownloads;
    std::string url_;
    std::string body_;
    std::string error_;
    std::size_t maxBytes_ = 0;
    bool overCap_ = false;
    long status_ = 0;
    bool done_ = false;
    void* easy_ = nullptr;
};

class HttpDownloads : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Downloads;

    explicit HttpDownloads(Engine& engine);
    ~HttpDownloads() override;
    HttpDownloads(const HttpDownloads&) = delete;
    HttpDownloads& operator=(const HttpDownloads&) = delete;

    // Starts a GET; only http, https and file URLs are fetched, and redirects
    // are not followed: a redirect ends with an error. An address curl
    // refuses completes at once with an error.
    std::shared_ptr<Download> get(const std::string& url, const DownloadOptions& options = {});
    std::size_t running() const { return running_.size(); }

    // Moves every running download on and reports the finished ones.
    void onPoll() override;

private:
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* download);
    void finish(Download& d, int code);

    void* multi_ = nullptr;
    std::vector<std::shared_ptr<Download>> running_;
};

} // namespace engine
