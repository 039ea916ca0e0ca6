#pragma once
// HTTP GET on libcurl's multi interface, polled once per frame on the main thread (a FrameBegin hook), so a routine
// that waits with `co_await WaitUntil([&] { return request.isDone(); })` resumes in the frame where the answer came.
// No callback ever runs on another thread.
//
// Rules: https is always allowed; plain http only to a loopback host (127.0.0.1, ::1, localhost). TLS peer and host
// verification stay on. No redirects are followed. A body over 1 MiB fails as "response too large". Transport
// time-outs default to 10 s to connect and 15 s in all. Requests in flight are aborted on quit and on ResetWorld.
#include <cstddef>
#include <memory>
#include <string>

namespace qf {

enum class HttpResult { Pending, Success, NetworkError, HttpError };

// The handle of one request. Move-only; destroying it (or Release) removes the request from the client.
class HttpRequest {
public:
    struct State;
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    HttpRequest(HttpRequest&&) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    bool isDone() const;
    HttpResult result() const;
    // The HTTP status (0 when no answer came).
    long responseCode() const;
    // The failure text: libcurl's for transport failures, "HTTP <code>" for an error status; "" on success.
    const std::string& error() const;
    // The response body (kept for error statuses too).
    const std::string& text() const;
    // Aborts a request still in flight and frees its transfer; the result read so far stays readable.
    void Release();

private:
    std::shared_ptr<State> state_;
};

class Http {
public:
    static constexpr size_t kMaxBody = 1024 * 1024;
    static constexpr double kDefaultConnectTimeout = 10;
    static constexpr double kDefaultTotalTimeout = 15;

    // Starts a GET. A refused or malformed URL gives a request that is already done with NetworkError.
    static HttpRequest Get(const std::string& url);
    // Transport time-outs in seconds for requests started from now on (tests shorten them).
    static void SetTimeouts(double connectSeconds, double totalSeconds);
    static void ResetTimeouts();
    // Requests in flight.
    static size_t activeCount();
    // Advances every transfer once and completes the finished ones (the frame hook calls it).
    static void Poll();
    // Aborts and releases every request in flight (quit, ResetWorld).
    static void AbortAll();
};

}  // namespace qf
