// Readable assets: enums by their names and layer masks by layer names, in records and in template fields.
#include "engine/object/layer_mask.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"

namespace {

enum class Quality : uint8_t { Low = 0, Medium = 1, High = 4 };
enum class Plain : int32_t { A = 0, B = 1 };

}  // namespace

QF_ENUM_NAMES(Quality, "Quality", {Quality::Low, "Low"}, {Quality::Medium, "Medium"}, {Quality::High, "High"});

namespace {

struct Probe {
    Quality quality = Quality::Low;
    Plain plain = Plain::A;
    qf::LayerMask mask;
    template <class V>
    void Describe(V& v) {
        v("quality", quality);
        v("plain", plain);
        v("mask", mask);
    }
};

struct ProbeComponent : qf::Component {
    Quality quality = Quality::Low;
    qf::LayerMask layers = qf::LayerMask::Everything();
    template <class V>
    void Describe(V& v) {
        v("quality", quality);
        v("layers", layers);
    }
};

std::string ErrorOf(const char* text) {
    try {
        qf::FromJson<Probe>(qf::ParseJson(text));
    } catch (const qf::JsonError& e) {
        return e.what();
    }
    return "";
}

class ReadableValues : public ::testing::Test {
protected:
    void SetUp() override {
        qf::Layers::SetName(20, "Obstacle");
        qf::Layers::SetName(21, "Dead");
        qf::Components::Register<ProbeComponent>("ProbeComponent");
    }
    void TearDown() override { qf::Layers::ResetNames(); }
    qf::TestWorld world;
};

TEST_F(ReadableValues, EnumsAndMasksReadByNameOrNumberAndWriteAsNumbers) {
    auto p = qf::FromJson<Probe>(qf::ParseJson(R"({"quality": "High", "plain": 1, "mask": ["Obstacle", "Dead"]})"));
    EXPECT_EQ(p.quality, Quality::High);
    EXPECT_EQ(p.plain, Plain::B);
    EXPECT_EQ(p.mask.value, (1u << 20) | (1u << 21));
    EXPECT_TRUE(p.mask.Contains(21));
    EXPECT_FALSE(p.mask.Contains(2));

    auto n = qf::FromJson<Probe>(qf::ParseJson(R"({"quality": 1, "mask": 4294967295})"));
    EXPECT_EQ(n.quality, Quality::Medium);
    EXPECT_EQ(n.mask.value, ~0u);
    EXPECT_EQ(qf::FromJson<Probe>(qf::ParseJson(R"({"mask": []})")).mask.value, 0u);

    EXPECT_EQ(qf::DumpJson(qf::ToJson(p)), R"({"quality":4,"plain":1,"mask":3145728})");
}

TEST_F(ReadableValues, UnknownNamesAndWrongShapesNameTheField) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"quality": "high"})", "field 'quality': no Quality is named 'high'"},
        {R"({"quality": true})", "field 'quality': expected integer or name"},
        {R"({"plain": "B"})", "field 'plain': expected integer"},
        {R"({"mask": ["Obstacle", "Nowhere"]})", "field 'mask[1]': no layer is named 'Nowhere'"},
        {R"({"mask": [20]})", "field 'mask[0]': expected a layer name"},
        {R"({"mask": -1})", "field 'mask': integer out of range"},
        {R"({"mask": "Obstacle"})", "field 'mask': expected a layer mask (an integer or a list of layer names)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST_F(ReadableValues, TemplateFieldsTakeNames) {
    auto asset = qf::Resources::FromText(
        R"({"type":"Template","root":{"name":"Unit","components":[)"
        R"({"type":"ProbeComponent","fields":{"quality":"Medium","layers":["Dead"]}}]}})",
        "Units/Probe");
    auto tpl = std::dynamic_pointer_cast<const qf::Template>(asset);
    ASSERT_NE(tpl, nullptr);
    auto* c = qf::Instantiate(*tpl).Get<ProbeComponent>();
    EXPECT_EQ(c->quality, Quality::Medium);
    EXPECT_EQ(c->layers.value, 1u << 21);

    try {
        qf::Resources::FromText(R"({"type":"Template","root":{"components":[)"
                                R"({"type":"ProbeComponent","fields":{"layers":["Ghost"]}}]}})",
                                "Units/Bad");
        ADD_FAILURE() << "no error";
    } catch (const qf::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("no layer is named 'Ghost'"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("Units/Bad", 0), 0u) << e.what();
    }
}

}  // namespace
