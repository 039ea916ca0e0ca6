// The shipped layouts against the step table: every trigger and target names a step, every step a trigger reaches
// has its presenter in a scene that can show it, every focused element catches input itself (except on LevelRoot,
// whose steps let strokes through), and no dialog trigger carries a custom view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/content/kv_store.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "support/fresh_process.h"
#include "tutorial/guide/guide_steps.h"
#include "tutorial/script/user_guide_manager.h"

namespace {

namespace fs = std::filesystem;

struct PlacedTrigger {
    std::string file;
    std::string path;
    int id = 0;
    bool catchesInput = false;  // the element's own object has a graphic that catches presses
    bool hasView = false;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Walk(const qf::Json& o, const std::string& file, const std::string& parent, std::vector<PlacedTrigger>& out,
          std::set<std::string>& presenters) {
    const std::string path = parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
    bool catches = false;
    std::vector<PlacedTrigger> here;
    if (o.contains("components")) {
        for (const auto& c : o["components"]) {
            const std::string type = c.value("type", "");
            const qf::Json fields = c.value("fields", qf::Json::object());
            if (type == "UIImage" || type == "UIText") catches = catches || fields.value("catchesInput", true);
            if (type == "GuidePresenter") presenters.insert(fields.value("presenterId", ""));
            if (type == "GuideTrigger" || type == "GuideTarget") {
                PlacedTrigger t{file, path, fields.value("guidId", 0), false, fields.contains("guideView")};
                here.push_back(t);
            }
        }
    }
    for (auto& t : here) {
        t.catchesInput = catches;
        out.push_back(t);
    }
    if (o.contains("children"))
        for (const auto& ch : o["children"]) Walk(ch, file, path, out, presenters);
}

class GuideSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGameProcess();
        qf::Object& o = qf::Object::Create("Guide");
        engine_ = &o.AddComponent<GuideManager>();
        o.AddComponent<UserGuideManager>();
        qf::RunFrames(1);
    }
    void TearDown() override { FreshGameProcess(); }
    qf::ScopedMemoryStore store_;
    GuideManager* engine_ = nullptr;
};

TEST_F(GuideSceneDataTest, EveryPlacedTriggerNamesAStepThatItsScenesCanShow) {
    const fs::path assets = fs::path(QF_SOURCE_DIR) / "assets";
    // The scenes and what they show: a template placed in a scene's canvases is shown there.
    std::map<std::string, std::set<std::string>> presentersOf;  // scene file -> presenter ids
    std::vector<PlacedTrigger> triggers;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.path().extension() == ".json") files.push_back(e.path());
    files.push_back(fs::path(QF_TEST_FIXTURES) / "ui/guide/BattleGuides.json");
    for (const fs::path& p : files) {
        qf::Json doc;
        try {
            doc = qf::ParseJson(Read(p));
        } catch (...) {
            continue;  // not ours to judge here
        }
        const std::string file = fs::relative(p, assets).generic_string();
        std::set<std::string> presenters;
        if (doc.value("type", "") == "Scene") {
            for (const auto& o : doc["objects"]) Walk(o, file, "", triggers, presenters);
            presentersOf[file] = presenters;
        } else if (doc.value("type", "") == "Template") {
            Walk(doc["root"], file, "", triggers, presenters);
        }
    }
    ASSERT_FALSE(triggers.empty());
    // The main scene shows its own canvases and the popups; the battle fixture stands for the battle scene.
    auto sceneOf = [](const std::string& file) {
        return file.rfind("Scenes/", 0) == 0 || file.find("BattleGuides") != std::string::npos ? file
                                                                                                 : "Scenes/DemoMain.json";
    };
    for (const PlacedTrigger& t : triggers) {
        SCOPED_TRACE(t.file + ": " + t.path + " " + std::to_string(t.id));
        GuideStep* step = engine_->FindGuide(t.id);
        ASSERT_NE(step, nullptr);
        ASSERT_FALSE(step->presenterId.empty()) << "a step without presenter cannot be reached by a trigger";
        const auto& shown = presentersOf[sceneOf(t.file)];
        EXPECT_TRUE(shown.count(step->presenterId)) << step->presenterId;
        const bool dialog = dynamic_cast<DialogStep*>(step) != nullptr;
        if (dialog) {
            EXPECT_FALSE(t.hasView);
        }
        // A focus element catches the press itself (the walk delivers to hit objects only), except on LevelRoot,
        // where the custom view decides and strokes must pass, and for the hero's target, which is never pressed.
        if (!dialog && step->presenterId != "LevelRoot" && t.id != 6005) {
            EXPECT_TRUE(t.catchesInput);
        }
    }
}

}  // namespace
