/*
 * Answers HTTP requests on the loopback address from one background thread, one connection at a
 * time. The constructor binds and listens before it starts the thread, so a client can connect as
 * soon as the object exists. The thread polls for connections and gives each to answer, which
 * reads the request, looks up its path and sends the response. Routes are shared with the test's
 * thread under a mutex, while the stop flag and the request count are atomic. The list of held
 * connections needs no lock, because the destructor touches it only after joining the thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

// Port 0 lets the system pick a free port, which getsockname then reads back into port. The caller
// owns the returned socket.
int boundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error return instead of a SIGPIPE that would end the test program.
void sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return; // the client gave up (a size cap, a time-out)
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

LocalHttpServer::LocalHttpServer(std::chrono::seconds lifetime) {
    listener_ = boundLoopbackSocket(port_);
    ::listen(listener_, 16);
    thread_ = std::thread([this, until = std::chrono::steady_clock::now() + lifetime] { run(until); });
}

LocalHttpServer::~LocalHttpServer() {
    // Set before the join, which would otherwise last until the lifetime runs out.
    stop_ = true;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
}

int LocalHttpServer::refusingPort() {
    // Bound but never listening, so a connect is refused. The socket stays open
    // for the rest of the run: a closed port could be taken at once by another
    // test's server running alongside, which would then answer.
    static const int port = [] {
        int bound = 0;
        boundLoopbackSocket(bound);
        return bound;
    }();
    return port;
}

void LocalHttpServer::serve(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

void LocalHttpServer::run(std::chrono::steady_clock::time_point until) {
    while (!stop_ && std::chrono::steady_clock::now() < until) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms time-out limits how long an idle server takes to notice stop_ or the end of
        // its lifetime.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        answer(client);
    }
}

void LocalHttpServer::answer(int client) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers. A client that closes or stays quiet for a
    // second ends the loop too, and is still answered from what has arrived.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // Counted before the lookup, so unknown paths and silent routes count as well.
    ++requests_;
    std::string path;
    // Takes the text between the first two spaces: "GET /a HTTP/1.0" gives "/a".
    if (const auto space = request.find(' '); space != std::string::npos)
        path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    Response response{404, "not found", false};
    {
        // The response is copied under the lock and sent after it is released, so a slow client
        // can't block serve.
        std::lock_guard lock(mutex_);
        if (auto it = routes_.find(path); it != routes_.end()) response = it->second;
    }
    if (response.silent) {
        held_.push_back(client);
        return;
    }
    std::string head = "HTTP/1.0 " + std::to_string(response.status) + (response.status < 400 ? " OK" : " Error") +
        "\r\nContent-Type: application/xml\r\n";
    if (response.sendLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.location.empty()) head += "Location: " + response.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    sendAll(client, head + response.body);
    ::close(client);
}

} // namespace testing_support
