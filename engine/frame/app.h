#pragma once
// Application information and platform services. Headless, the services record what they were asked to do; the
// desktop build installs a platform that forwards them to the window system.
#include <memory>
#include <string>
#include <vector>

namespace qf {

enum class Reachability { Offline, Mobile, LocalNetwork };

// Implemented by the desktop layer; the default is the recording headless platform.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual void KeepScreenAwake(bool on) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

class App {
public:
    static std::string productName();  // "Quillfray"
    static std::string identifier();   // "com.quillfray.game"
    static std::string version();      // the CMake project version
    static std::string platform();     // "Linux" (never "Android")
    static bool isDebugBuild();
    static bool isEditorBuild() { return false; }
    // False once the application started quitting (during teardown).
    static bool isRunning();

    // Reachable (LocalNetwork) unless set otherwise.
    static Reachability internetReachability();
    static void SetInternetReachability(Reachability r);

    static int screenWidth();   // 720 headless
    static int screenHeight();  // 1280 headless
    static void KeepScreenAwake(bool on);
    static bool keepScreenAwake();
    static void OpenURL(const std::string& url);
    static void SetClipboard(const std::string& text);
    static std::string clipboard();
    // What OpenURL was asked to open, in order (headless record).
    static std::vector<std::string> openedUrls();

    // Ends the loop after the current frame: OnQuit, then every object destroyed. No focus-lost is sent.
    static void Quit();
    // A quit from the player or the system (window close, SIGINT, SIGTERM, end of --seconds): focus lost, then quit.
    static void RequestQuitFromSystem();
    // Application focus (headless tests and the window's focus events). Only changes are delivered.
    static void SimulateFocus(bool focused);
    static bool hasFocus();

    static void SetPlatform(std::shared_ptr<AppPlatform> platform);
};

}  // namespace qf
