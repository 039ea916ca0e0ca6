// The Java bridge's desktop backend: construction, instance and static calls, missing classes and methods, the
// call record's text form, and proxies held by the receiving fake.
#include "engine/platform/java_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Knows the single method Take. Returning false tells the bridge that there is no such method,
// which the caller sees as a NoSuchMethodError.
struct Echo : qf::JavaFakeInstance {
    bool Call(const std::string& method, const qf::JavaArgs& args) override {
        if (method != "Take") return false;
        kept = args.at(0).AsProxy();
        return true;
    }
    std::shared_ptr<qf::JavaProxy> kept;
};

struct Callbacks : qf::JavaProxy {
    Callbacks() : qf::JavaProxy("com.example.Callbacks") {}
    void HandleCall(const std::string& method, std::vector<std::optional<std::string>>) override {
        calls.push_back(method);
    }
    std::vector<std::string> calls;
};

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qf::JavaDesktop::ClearCalls();
        // The factory also stores the new Echo in last_, so a test can look inside the instance
        // behind its JavaObject. Both lambdas capture the fixture, so the class must be
        // unregistered before the fixture is destroyed.
        qf::JavaDesktop::RegisterClass("com.example.Echo", [this] { return last_ = std::make_shared<Echo>(); },
                                       {{"Ping", [this](const qf::JavaArgs& a) { pinged_ = a.size(); }}});
    }
    void TearDown() override {
        qf::JavaDesktop::UnregisterClass("com.example.Echo");
        qf::JavaDesktop::ClearCalls();
    }
    std::shared_ptr<Echo> last_;
    // Starts at a count no test passes, so a Ping that never ran cannot be taken for one without
    // arguments.
    size_t pinged_ = 99;
};

TEST_F(JavaBridgeTest, CallsAreRecordedWithTheirJavaTextForm) {
    qf::JavaObject o("com.example.Echo");
    auto proxy = std::make_shared<Callbacks>();
    o.Call("Take", proxy);
    o.CallStatic("Ping", std::string("k"), std::optional<std::string>(), int32_t(7), false,
                 qf::JavaStringArray(std::vector<std::string>{"a:1", "b:2"}), qf::JavaStringArray());
    // An array over an empty vector is written as [], while the default-built array and the empty
    // optional above are written as null.
    qf::JavaObject::CallStaticOn("com.example.Echo", "Ping", qf::JavaStringArray(std::vector<std::string>{}));
    EXPECT_EQ(
        qf::JavaDesktop::CallTexts("com.example.Echo"),
        (std::vector<std::string>{"<init>()", "Take(<proxy com.example.Callbacks>)",
                                  R"(static Ping("k", null, 7, false, ["a:1", "b:2"], null))", "static Ping([])"}));
    // The count comes from the last Ping, whose empty array is still one argument; the earlier
    // call passed six.
    EXPECT_EQ(pinged_, 1u);
}

TEST_F(JavaBridgeTest, MissingClassesAndMethodsRaiseJavaExceptions) {
    try {
        qf::JavaObject o("com.example.Missing");
        // Reached only when the constructor did not throw.
        FAIL();
    } catch (const qf::JavaException& e) {
        EXPECT_STREQ(e.what(), "ClassNotFoundException: com.example.Missing");
    }
    qf::JavaObject o("com.example.Echo");
    try {
        o.Call("Nope");
        FAIL();
    } catch (const qf::JavaException& e) {
        EXPECT_STREQ(e.what(), "NoSuchMethodError: com.example.Echo.Nope");
    }
    EXPECT_THROW(o.CallStatic("Nope"), qf::JavaException);
    EXPECT_THROW(qf::JavaObject::CallStaticOn("com.example.Missing", "Ping"), qf::JavaException);
}

TEST_F(JavaBridgeTest, AProxyPassedToJavaOutlivesItsOwnersHandle) {
    qf::JavaObject o("com.example.Echo");
    {
        auto proxy = std::make_shared<Callbacks>();
        o.Call("Take", proxy);
    }
    // The local handle is gone, so the proxy is alive only through a reference taken during the
    // call.
    ASSERT_TRUE(last_->kept);
    last_->kept->HandleCall("OnSomething", {std::nullopt});
    EXPECT_EQ(static_cast<Callbacks&>(*last_->kept).calls, (std::vector<std::string>{"OnSomething"}));
}

}  // namespace
