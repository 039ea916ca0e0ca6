/*
 * Runs GET transfers on one shared libcurl multi handle that moves forward only when polled. Get
 * checks the address, configures an easy handle and puts its State both in the returned
 * HttpRequest and in the client's active list. Poll drives the transfers, writes each outcome into
 * its State and then detaches it; Release and AbortAll do the same for transfers that are cut
 * short. Because the State is shared, result and body outlive the curl handle. The client has no
 * lock, so all of this belongs on one thread.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/content/scene.h"
#include "engine/dispatch/dispatch_queue.h"
#include "engine/frame/engine.h"
#include "engine/frame/modules.h"

namespace qf {

// `easy` is set while a transfer is attached and null afterwards. libcurl holds raw pointers to
// this struct and to errorBuffer, so it must stay alive and in place until the easy handle is
// freed.
struct HttpRequest::State {
    CURL* easy = nullptr;
    HttpResult result = HttpResult::Pending;
    long code = 0;
    std::string error;
    std::string body;
    // Set by OnBody so that Poll can tell an oversized body from other write errors.
    bool tooLarge = false;
    // Starts zeroed, which lets Poll see whether libcurl wrote a message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// `multi` is created by Get and destroyed by AbortAll, possibly many times; `hooked` and the
// time-outs are not touched by that.
struct Client {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest::State>> active;
    double connectTimeout = Http::kDefaultConnectTimeout;
    double totalTimeout = Http::kDefaultTotalTimeout;
    bool hooked = false;
};

Client& C() {
    static Client c;
    return c;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The limit is inclusive: with 1,048,000 bytes held, a chunk of 576 fits exactly, while one of 577
// is dropped whole and ends the transfer. Bytes stored earlier stay in the body.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* st = static_cast<HttpRequest::State*>(user);
    const size_t n = size * count;
    if (st->body.size() + n > Http::kMaxBody) {
        st->tooLarge = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    st->body.append(data, n);
    return n;
}

// Records the outcome only; freeing the transfer is left to Detach.
void Finish(HttpRequest::State& st, HttpResult result, std::string error) {
    st.result = result;
    st.error = std::move(error);
}

// Removes the transfer from the client and frees it.
void Detach(HttpRequest::State& st) {
    auto& c = C();
    if (st.easy) {
        // libcurl wants an easy handle taken out of its multi handle before it is cleaned up.
        if (c.multi) curl_multi_remove_handle(c.multi, st.easy);
        curl_easy_cleanup(st.easy);
        st.easy = nullptr;
    }
    // This may drop the list's reference to `st`, so callers must hold their own. A second call
    // finds no handle and no entry, and does nothing.
    c.active.erase(std::remove_if(c.active.begin(), c.active.end(), [&](const auto& p) { return p.get() == &st; }),
                   c.active.end());
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

void EnsureHooks() {
    auto& c = C();
    if (c.hooked) return;
    // Never cleared, so the hook and the module are registered once however often AbortAll runs.
    c.hooked = true;
    Engine::AddHook(FrameHook::FrameBegin, [] { Http::Poll(); });
    RegisterEngineModule(
        "http",
        [] {
            Http::AbortAll();
            Http::ResetTimeouts();
        },
        [] { Http::AbortAll(); });
}

// Makes a request that is done from the start. It has no easy handle and never enters the active
// list, so Release has nothing to free.
std::shared_ptr<HttpRequest::State> Failed(std::string error) {
    auto st = std::make_shared<HttpRequest::State>();
    Finish(*st, HttpResult::NetworkError, std::move(error));
    return st;
}

// Checks the address: empty or malformed, a scheme other than http(s), or plain http to a non-loopback host.
std::optional<std::string> Refusal(const std::string& url) {
    const std::string malformed = curl_easy_strerror(CURLE_URL_MALFORMAT);
    if (url.empty()) return malformed;
    CURLU* u = curl_url();
    if (!u) return std::string("out of memory");
    std::optional<std::string> refusal;
    // Parsing with libcurl keeps this check and the transfer in agreement about scheme and host.
    // With flags 0 no scheme is guessed, so "example.com/x" is malformed.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        refusal = malformed;
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        // A part that could not be read leaves its pointer null, and a std::string must not be
        // built from null.
        std::string s = scheme ? scheme : "";
        std::string h = host ? host : "";
        curl_free(scheme);
        curl_free(host);
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (h.empty())
            refusal = malformed;
        else if (s == "http" && !IsLoopback(h))
            refusal = std::string("plain http is only allowed to a loopback host");
        else if (s != "http" && s != "https")
            refusal = std::string(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL));
    }
    curl_url_cleanup(u);
    return refusal;
}

}  // namespace

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // Without this the old transfer would run on in the active list with no handle left to
        // abort it. The self-check above keeps a self-assignment from aborting its own request.
        Release();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Release();
}

bool HttpRequest::isDone() const {
    // A default-constructed or moved-from handle is never done, so a wait on it does not end.
    return state_ && state_->result != HttpResult::Pending;
}

HttpResult HttpRequest::result() const {
    return state_ ? state_->result : HttpResult::Pending;
}

long HttpRequest::responseCode() const {
    return state_ ? state_->code : 0;
}

const std::string& HttpRequest::error() const {
    // Gives callers a valid reference when there is no state.
    static const std::string empty;
    return state_ ? state_->error : empty;
}

const std::string& HttpRequest::text() const {
    static const std::string empty;
    return state_ ? state_->body : empty;
}

void HttpRequest::Release() {
    if (!state_) return;
    if (state_->easy) {
        // Only a pending result is overwritten. state_ is kept, so the text read so far remains
        // available.
        if (state_->result == HttpResult::Pending) Finish(*state_, HttpResult::NetworkError, "request aborted");
        Detach(*state_);
    }
}

HttpRequest Http::Get(const std::string& url) {
    MainThread::Claim();
    // Must precede the other libcurl calls, including the URL parsing in Refusal.
    GlobalInit();
    EnsureHooks();
    if (auto refusal = Refusal(url)) return HttpRequest(Failed(*refusal));

    auto& c = C();
    // Created on demand: at the first accepted request, and again after AbortAll has destroyed it.
    if (!c.multi) c.multi = curl_multi_init();
    auto st = std::make_shared<HttpRequest::State>();
    st->easy = curl_easy_init();
    if (!c.multi || !st->easy) {
        if (st->easy) curl_easy_cleanup(st->easy);
        st->easy = nullptr;
        return HttpRequest(Failed("out of memory"));
    }
    CURL* e = st->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Seconds become whole milliseconds, so 0.25 gives 250. Anything under 0.001 truncates to 0,
    // which libcurl reads as its default here and as no limit for the total below.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(c.connectTimeout * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(c.totalTimeout * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    // A raw pointer is enough: the active list owns the state until Detach has freed the easy
    // handle.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, st.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, st->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, st.get());
    if (curl_multi_add_handle(c.multi, e) != CURLM_OK) {
        // The state is not in the active list yet, so the handle is freed here directly.
        curl_easy_cleanup(e);
        st->easy = nullptr;
        return HttpRequest(Failed("cannot start the request"));
    }
    c.active.push_back(st);
    return HttpRequest(st);
}

void Http::SetTimeouts(double connectSeconds, double totalSeconds) {
    // Get reads these when it sets up a transfer; running ones keep their old limits.
    C().connectTimeout = connectSeconds;
    C().totalTimeout = totalSeconds;
}

void Http::ResetTimeouts() {
    SetTimeouts(kDefaultConnectTimeout, kDefaultTotalTimeout);
}

size_t Http::activeCount() {
    return C().active.size();
}

void Http::Poll() {
    auto& c = C();
    if (!c.multi || c.active.empty()) return;
    int running = 0;
    // Does not block: it does the work that is ready now and leaves the rest for the next poll.
    curl_multi_perform(c.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(c.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest::State* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        if (!raw) continue;
        // Keep the state alive while it is completed: the client list may hold the last reference.
        std::shared_ptr<HttpRequest::State> st;
        for (auto& p : c.active)
            if (p.get() == raw) st = p;
        if (!st) continue;
        // Copied now because the message is no longer valid once Detach removes the handle.
        const CURLcode rc = msg->data.result;
        curl_easy_getinfo(st->easy, CURLINFO_RESPONSE_CODE, &st->code);
        // Tested before rc, since the aborted write also makes rc an error and would give a less
        // telling text.
        if (st->tooLarge) {
            Finish(*st, HttpResult::NetworkError, "response too large");
        } else if (rc != CURLE_OK) {
            std::string text = st->errorBuffer[0] ? std::string(st->errorBuffer) : curl_easy_strerror(rc);
            Finish(*st, HttpResult::NetworkError, std::move(text));
        } else if (st->code >= 400) {
            Finish(*st, HttpResult::HttpError, "HTTP " + std::to_string(st->code));
        } else {
            Finish(*st, HttpResult::Success, "");
        }
        // Comes last because the status code and messages above are read through the easy handle.
        Detach(*st);
    }
}

void Http::AbortAll() {
    auto& c = C();
    // Iterates over a copy: Detach erases from c.active, and the copy keeps each state alive
    // meanwhile.
    auto active = c.active;
    for (auto& st : active) {
        if (st->result == HttpResult::Pending) Finish(*st, HttpResult::NetworkError, "request aborted");
        Detach(*st);
    }
    c.active.clear();
    if (c.multi) {
        // Done after every easy handle has been removed, the order libcurl asks for.
        curl_multi_cleanup(c.multi);
        c.multi = nullptr;
    }
}

}  // namespace qf
