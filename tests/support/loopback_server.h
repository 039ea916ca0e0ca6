#pragma once
// A cpp-httplib server on 127.0.0.1 for HTTP tests. Handlers are added before Start; "hang" handlers wait until
// Release (called by the destructor too), so stopping never blocks on them.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }

    // A handler that answers only after Release.
    void Hang(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            released_cv_.wait(lock, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
    }

    // Binds a free port and serves on a thread; connections wait in the backlog until the loop runs.
    void Start() {
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard<std::mutex> guard(mutex_);
            seen_.push_back(req.path + (req.params.empty() ? "" : "?" + Query(req)));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so a stop right after Start would never return.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Release() {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }

    void Stop() {
        Release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The requests answered so far: path and query.
    std::vector<std::string> Seen() {
        std::lock_guard<std::mutex> guard(mutex_);
        return seen_;
    }

private:
    static std::string Query(const httplib::Request& req) {
        std::string q;
        for (const auto& [k, v] : req.params) q += (q.empty() ? "" : "&") + k + "=" + v;
        return q;
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
    std::vector<std::string> seen_;
};
