/*
 * Answers application queries from one process-wide AppState and passes service requests on to the
 * installed AppPlatform. Requests are stored in that state before they are forwarded, so their
 * getters work alike with any platform; the screen size is asked of the platform itself. Quit and
 * focus go to the engine, which in turn sets the running flag through the detail functions.
 */
#include "engine/frame/app.h"

#include "engine/frame/app_hooks.h"
#include "engine/frame/engine_hooks.h"

#ifndef QF_VERSION
#define QF_VERSION "0.0.0"
#endif
#ifndef QF_DEBUG_BUILD
#define QF_DEBUG_BUILD 0
#endif

namespace qf {

namespace {

// Headless: remembers what it was asked.
class HeadlessPlatform : public AppPlatform {
public:
    // Empty because App has already recorded the request in AppState.
    void OpenURL(const std::string&) override {}
    void SetClipboard(const std::string&) override {}
    void KeepScreenAwake(bool) override {}
    int screenWidth() const override { return 720; }
    int screenHeight() const override { return 1280; }
};

struct AppState {
    Reachability reachability = Reachability::LocalNetwork;
    bool keepAwake = false;
    bool running = true;
    std::string clipboard;
    std::vector<std::string> urls;
    std::shared_ptr<AppPlatform> platform = std::make_shared<HeadlessPlatform>();
};

AppState& St() {
    static auto* s = new AppState();
    return *s;
}

}  // namespace

std::string App::productName() {
    return "Quillfray";
}
std::string App::identifier() {
    return "com.quillfray.game";
}
std::string App::version() {
    return QF_VERSION;
}
std::string App::platform() {
    return "Linux";
}
bool App::isDebugBuild() {
    return QF_DEBUG_BUILD != 0;
}
bool App::isRunning() {
    return St().running;
}

Reachability App::internetReachability() {
    return St().reachability;
}
void App::SetInternetReachability(Reachability r) {
    St().reachability = r;
}

int App::screenWidth() {
    return St().platform->screenWidth();
}
int App::screenHeight() {
    return St().platform->screenHeight();
}

void App::KeepScreenAwake(bool on) {
    St().keepAwake = on;
    St().platform->KeepScreenAwake(on);
}
bool App::keepScreenAwake() {
    return St().keepAwake;
}

void App::OpenURL(const std::string& url) {
    St().urls.push_back(url);
    St().platform->OpenURL(url);
}
void App::SetClipboard(const std::string& text) {
    St().clipboard = text;
    St().platform->SetClipboard(text);
}
// Returns the last text given to SetClipboard, not what the platform's clipboard holds now.
std::string App::clipboard() {
    return St().clipboard;
}
std::vector<std::string> App::openedUrls() {
    return St().urls;
}

// Outside a frame the teardown runs before this returns; inside one it waits for the frame's end.
void App::Quit() {
    detail::EngineQuit(false);
}
void App::RequestQuitFromSystem() {
    detail::EngineQuit(true);
}
void App::SimulateFocus(bool focused) {
    detail::EngineSetFocus(focused);
}
bool App::hasFocus() {
    return detail::EngineFocused();
}

void App::SetPlatform(std::shared_ptr<AppPlatform> platform) {
    // Null restores the headless platform, so callers can use St().platform without a null check.
    St().platform = platform ? std::move(platform) : std::make_shared<HeadlessPlatform>();
}

namespace detail {
void AppReset() {
    // Held aside because the assignment below replaces the whole state: the installed platform
    // survives a reset, while the URL record, clipboard and flags return to their defaults.
    auto platform = St().platform;
    St() = AppState();
    St().platform = platform;
}
bool AppRunning() {
    return St().running;
}
void AppSetRunning(bool running) {
    St().running = running;
}
}  // namespace detail

}  // namespace qf
