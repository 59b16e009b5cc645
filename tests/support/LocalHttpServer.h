#pragma once
// A small HTTP/1.0 server for tests, on 127.0.0.1 only, on a port the system
// picks. Each path answers with a fixed status and body, or not at all (a
// server that accepts and then never answers). It stops when it goes out of
// scope, and by itself after `lifetime` in any case, so no test leaves it running.

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        bool silent = false;    // accept, read the request, never answer
        bool sendLength = true; // without it the body ends where the connection closes
        std::string location;   // a Location header, for redirects
    };

    explicit LocalHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void serve(const std::string& path, Response response);
    // "http://127.0.0.1:<port>"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    int requests() const { return requests_; }

    // A port that refuses connections (bound, never listening), for tests of
    // a refused connection.
    static int refusingPort();

private:
    void run(std::chrono::steady_clock::time_point until);
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Response> routes_;
    std::vector<int> held_; // silent connections, closed at the end
    std::thread thread_;
};

} // namespace testing_support
