// The HTTP client against a loopback server: answers, error statuses, transport failures and time-outs, the body
// cap, refused addresses, redirects, and requests aborted by a reset or a dropped handle.
#include "engine/net/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "support/loopback_server.h"

namespace {

// Each test gets a server of its own with four answering routes and one that hangs. The client
// makes progress only as frames are stepped, so the tests start a request with Get, drive the
// engine until the handle reports done, and then read the result from that handle.
class HttpClientThreads : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        server_.server().Get(
            "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.server().Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        // One byte over the cap is the smallest body that has to be refused.
        server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(qf::Http::kMaxBody + 1, 'x'), "text/plain");
        });
        server_.server().Get("/redirect",
                             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        server_.Hang("/hang");
        server_.Start();
    }
    void TearDown() override {
        // The world drops its requests in the reset while the server is still up; the server is
        // stopped last.
        server_.Release();
        qf::ResetWorld();
        server_.Stop();
    }

    // Steps frames until the request is done; returns the number of frames it took.
    static int Await(const qf::HttpRequest& r, int maxFrames = 5000) {
        int frames = 0;
        // The bound turns a request that never finishes into failed expectations instead of a test
        // that hangs.
        while (!r.isDone() && frames < maxFrames) {
            qf::Engine::Step(0.02);
            ++frames;
            // The answer needs real time, which stepping game time does not give. With at least 1
            // ms per frame, 5000 frames wait about five seconds or more.
            if (!r.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    LoopbackServer server_;
};

TEST_F(HttpClientThreads, AnswersAndErrorStatusesKeepTheirBody) {
    qf::HttpRequest ok = qf::Http::Get(server_.Url("/ok"));
    // No frame has been stepped since Get, so the request is still pending however fast the server
    // answered.
    EXPECT_FALSE(ok.isDone());
    EXPECT_EQ(ok.result(), qf::HttpResult::Pending);
    Await(ok);
    EXPECT_EQ(ok.result(), qf::HttpResult::Success);
    EXPECT_EQ(ok.responseCode(), 200);
    EXPECT_EQ(ok.text(), "hello");
    EXPECT_EQ(ok.error(), "");

    qf::HttpRequest bad = qf::Http::Get(server_.Url("/500"));
    Await(bad);
    EXPECT_EQ(bad.result(), qf::HttpResult::HttpError);
    EXPECT_EQ(bad.responseCode(), 500);
    EXPECT_EQ(bad.error(), "HTTP 500");
    EXPECT_EQ(bad.text(), "boom");

    qf::HttpRequest redirect = qf::Http::Get(server_.Url("/redirect"));
    Await(redirect);
    EXPECT_EQ(redirect.responseCode(), 302);  // not followed
    // A followed redirect would show up here as a second "/ok" at the end.
    EXPECT_EQ(server_.Seen(), (std::vector<std::string>{"/ok", "/500", "/redirect"}));
}

// A routine waiting for the request resumes in the frame in which the client saw the answer.
TEST_F(HttpClientThreads, AWaitingRoutineResumesInTheFrameOfTheAnswer) {
    struct Host : qf::Component {};
    Host& host = qf::Object::Create("host").AddComponent<Host>();
    qf::HttpRequest r = qf::Http::Get(server_.Url("/ok"));
    int64_t resumedAt = -1, doneAt = -1;
    // The lambda takes its data as parameters and captures nothing. The closure is a temporary
    // that dies with this statement, while the suspended coroutine lives on and could not use
    // captures any more.
    host.StartRoutine([](qf::HttpRequest& req, int64_t& at) -> qf::Routine {
        co_await qf::WaitUntil([&req] { return req.isDone(); });
        at = qf::Time::frameCount();
    }(r, resumedAt));
    for (int i = 0; i < 5000 && resumedAt < 0; ++i) {
        qf::Engine::Step(0.02);
        // Read after the step but under the same frame number, so a routine that resumed one frame
        // late would give a different count.
        if (doneAt < 0 && r.isDone()) doneAt = qf::Time::frameCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without this check the equality below would also hold when both are still -1.
    EXPECT_GT(doneAt, 0);
    EXPECT_EQ(resumedAt, doneAt);
}

TEST_F(HttpClientThreads, TransportFailuresAreNetworkErrorsWithTheirText) {
    // A body over the cap counts as a transport failure, although the server did answer.
    qf::HttpRequest big = qf::Http::Get(server_.Url("/big"));
    Await(big);
    EXPECT_EQ(big.result(), qf::HttpResult::NetworkError);
    EXPECT_EQ(big.error(), "response too large");

    // A port nobody listens on: the server's, once it is stopped.
    LoopbackServer gone;
    gone.Start();
    const std::string url = gone.Url("/ok");
    gone.Stop();
    qf::HttpRequest refused = qf::Http::Get(url);
    Await(refused);
    EXPECT_EQ(refused.result(), qf::HttpResult::NetworkError);
    EXPECT_FALSE(refused.error().empty());

    // Short limits, set only now so that the requests above ran without them. Both end the wait
    // long before Await gives up.
    qf::Http::SetTimeouts(1, 0.3);
    qf::HttpRequest hang = qf::Http::Get(server_.Url("/hang"));
    Await(hang);
    EXPECT_EQ(hang.result(), qf::HttpResult::NetworkError);
    EXPECT_NE(hang.error().find("timed out"), std::string::npos) << hang.error();
}

TEST_F(HttpClientThreads, RefusedAddressesFailAtOnce) {
    struct Case {
        std::string url, error;
    };
    const Case cases[] = {
        {"", "URL using bad/illegal format or missing URL"},
        {"::not a url::", "URL using bad/illegal format or missing URL"},
        {"http://example.com/api", "plain http is only allowed to a loopback host"},
        {"http://10.0.0.1:80/api", "plain http is only allowed to a loopback host"},
    };
    for (const auto& c : cases) {
        qf::HttpRequest r = qf::Http::Get(c.url);
        EXPECT_TRUE(r.isDone()) << c.url;
        EXPECT_EQ(r.result(), qf::HttpResult::NetworkError) << c.url;
        EXPECT_EQ(r.error(), c.error) << c.url;
    }
    // These requests may still fail to connect. Only the refusal text is ruled out, which shows
    // that the host check let them pass.
    for (const char* loopback : {"http://localhost:1/", "http://[::1]:1/", "http://127.0.0.1:1/"}) {
        qf::HttpRequest r = qf::Http::Get(loopback);
        EXPECT_NE(r.error(), "plain http is only allowed to a loopback host") << loopback;
    }
}

TEST_F(HttpClientThreads, AResetOrADroppedHandleAbortsTheRequest) {
    {
        qf::HttpRequest dropped = qf::Http::Get(server_.Url("/hang"));
        EXPECT_EQ(qf::Http::activeCount(), 1u);
    }
    // Leaving the scope dropped the last handle, and that alone ended the request: no frame was
    // stepped in between.
    EXPECT_EQ(qf::Http::activeCount(), 0u);

    qf::HttpRequest inFlight = qf::Http::Get(server_.Url("/hang"));
    qf::Engine::Step(0.02);
    qf::ResetWorld();
    // The handle outlives the reset and stays readable. It ends as done with an error, so code
    // polling isDone does not wait for ever.
    EXPECT_TRUE(inFlight.isDone());
    EXPECT_EQ(inFlight.result(), qf::HttpResult::NetworkError);
    EXPECT_EQ(inFlight.error(), "request aborted");
    EXPECT_EQ(qf::Http::activeCount(), 0u);
}

}  // namespace
