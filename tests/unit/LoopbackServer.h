#pragma once

// Test servers on 127.0.0.1 and a free port, alive for one test:
//  - LoopbackServer: an HTTP server (cpp-httplib) with scripted answers per
//    path and a log of every request (method, target, agent, host);
//  - SilentListener: a port that accepts connections and never answers;
//  - ScopedProxyEnvironment: clears the proxy variables for the test and can
//    point http_proxy somewhere (libcurl reads them at every request);
//  - RefusedUrl: an address where nobody listens.

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string target;  // absolute ("http://host/path") when asked as a proxy
        std::string agent;
        std::string host;
        std::string acceptEncoding;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer() {
        server_.set_keep_alive_max_count(1);
        // HEAD requests reach the GET handler; httplib leaves their body out.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Dispatch(req, res);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Answers requests for `path` (the whole absolute URL for proxy requests).
    // Paths without a handler get 404.
    void On(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(handler);
    }
    // Answers `path` with a status, headers and a body.
    void Answer(const std::string& path, int status,
                std::vector<std::pair<std::string, std::string>> headers = {},
                std::string body = {}) {
        On(path, [=](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            for (const auto& [name, value] : headers) res.set_header(name.c_str(), value);
            if (!body.empty()) res.set_content(body, "application/octet-stream");
        });
    }

    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

    // Streams `body` with a Content-Length: the first byte, a pause (so a client
    // that stops after the headers has gone), then the rest in pieces. The end
    // of each such body is noted: whether every byte could be written.
    void SendBodyAfterPause(httplib::Response& res, std::string body,
                            std::chrono::milliseconds pause) {
        auto data = std::make_shared<std::string>(std::move(body));
        res.set_content_provider(
            data->size(), "application/octet-stream",
            [this, data, pause](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset == 0 && length > 1) {
                    if (!sink.write(data->data(), 1)) return NoteBodyEnd(false);
                    Wait(pause);
                    return true;
                }
                const std::size_t piece = std::min<std::size_t>(length, 16 << 10);
                if (!sink.write(data->data() + offset, piece)) return NoteBodyEnd(false);
                if (offset + piece == data->size()) NoteBodyEnd(true);
                return true;
            });
    }

    // Waits until `count` bodies of SendBodyAfterPause ended and returns, for
    // each, whether it was written in full.
    std::vector<bool> BodyEnds(std::size_t count) {
        std::unique_lock lock(mutex_);
        bodyEnded_.wait_for(lock, std::chrono::seconds(10),
                            [&] { return bodyEnds_.size() >= count; });
        return bodyEnds_;
    }

    // Sleeps, but returns early when the server shuts down.
    void Wait(std::chrono::milliseconds span) const {
        const auto until = std::chrono::steady_clock::now() + span;
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool Stopping() const { return stopping_; }

private:
    void Dispatch(const httplib::Request& req, httplib::Response& res) {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back({req.method, req.target, req.get_header_value("User-Agent"),
                                 req.get_header_value("Host"),
                                 req.get_header_value("Accept-Encoding")});
            if (const auto found = routes_.find(req.path); found != routes_.end())
                handler = found->second;
        }
        if (handler)
            handler(req, res);
        else
            res.status = 404;
    }

    bool NoteBodyEnd(bool complete) {
        {
            std::lock_guard lock(mutex_);
            bodyEnds_.push_back(complete);
        }
        bodyEnded_.notify_all();
        return complete;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<Request> requests_;
    std::vector<bool> bodyEnds_;
    std::condition_variable bodyEnded_;
};

// A listening socket that never accepts: the kernel completes the connection,
// the request goes unanswered. With `backlog` 0 and one connection taken by
// Fill(), further connection attempts are not even answered.
class SilentListener {
public:
    explicit SilentListener(int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::listen(fd_, backlog) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        for (int fd : clients_) ::close(fd);
        if (fd_ >= 0) ::close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Occupies the accept queue with a connection of our own.
    void Fill() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        clients_.push_back(fd);
    }

    // True when a client connected since the last call (its connection waited
    // in the queue and is closed now).
    bool TakeConnection() {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return false;
        ::close(client);
        return true;
    }

private:
    int fd_ = -1;
    int port_ = -1;
    std::vector<int> clients_;
};

// Saves and clears every proxy variable libcurl reads, restores them at the end.
class ScopedProxyEnvironment {
public:
    ScopedProxyEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~ScopedProxyEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScopedProxyEnvironment(const ScopedProxyEnvironment&) = delete;
    ScopedProxyEnvironment& operator=(const ScopedProxyEnvironment&) = delete;

    void SetHttpProxy(const std::string& url) { ::setenv("http_proxy", url.c_str(), 1); }
    // Hosts reached directly even with a proxy set ("127.0.0.1").
    void SetNoProxy(const std::string& hosts) { ::setenv("no_proxy", hosts.c_str(), 1); }

private:
    static constexpr const char* kNames[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                             "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                             "no_proxy",    "NO_PROXY"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An address on this machine where nobody listens, so connecting is refused:
// a port the system handed out and took back at once.
inline std::string RefusedUrl(const std::string& path = "/") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}
