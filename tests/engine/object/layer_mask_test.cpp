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

// High is 4 and not 2, so a name that was mapped by its position in the list would give the wrong
// value.
enum class Quality : uint8_t { Low = 0, Medium = 1, High = 4 };
enum class Plain : int32_t { A = 0, B = 1 };

}  // namespace

// The quoted type name is the one that error messages use, as in "no Quality is named 'high'".
QF_ENUM_NAMES(Quality, "Quality", {Quality::Low, "Low"}, {Quality::Medium, "Medium"}, {Quality::High, "High"});

namespace {

// A plain record for FromJson and ToJson. Fields absent from the text keep the defaults given
// here, and output follows the order of the calls in Describe.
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

// The component twin of Probe, filled from a template's fields. Its mask starts with every layer
// set, so a field that was not applied cannot pass for one that was.
struct ProbeComponent : qf::Component {
    Quality quality = Quality::Low;
    qf::LayerMask layers = qf::LayerMask::Everything();
    template <class V>
    void Describe(V& v) {
        v("quality", quality);
        v("layers", layers);
    }
};

// Returns an empty string when the text is accepted, which then fails the comparison with the
// expected message. Other exception types pass through and fail the test.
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
    // Layer names are global and are taken back in TearDown. The component type has to be
    // registered before a template can name it.
    void SetUp() override {
        qf::Layers::SetName(20, "Obstacle");
        qf::Layers::SetName(21, "Dead");
        qf::Components::Register<ProbeComponent>();
    }
    void TearDown() override { qf::Layers::ResetNames(); }
    qf::TestWorld world;
};

TEST_F(ReadableValues, MasksReadAsNumbersOrLayerNamesAndWriteAsNumbers) {
    auto p = qf::FromJson<Probe>(qf::ParseJson(R"({"mask": ["Obstacle", "Dead"]})"));
    // Layer n is bit n: 1048576 for layer 20 plus 2097152 for layer 21 gives 3145728, the number
    // written out below.
    EXPECT_EQ(p.mask.value, (1u << 20) | (1u << 21));
    EXPECT_TRUE(p.mask.Contains(21));
    EXPECT_FALSE(p.mask.Contains(2));
    // The full unsigned 32-bit range is accepted, while -1 is refused below although it would have
    // the same bits.
    EXPECT_EQ(qf::FromJson<Probe>(qf::ParseJson(R"({"mask": 4294967295})")).mask.value, ~0u);
    EXPECT_EQ(qf::FromJson<Probe>(qf::ParseJson(R"({"mask": []})")).mask.value, 0u);
    // Writing gives the number even for a mask that was read from names.
    EXPECT_EQ(qf::DumpJson(qf::ToJson(p)), R"({"quality":0,"plain":0,"mask":3145728})");

    // Whole messages are compared. The path carries the index of the bad element: "Obstacle" at 0
    // resolves, so the error is at mask[1].
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        // Records (tables, saves) stay strict: enum names are for assets only.
        {R"({"quality": "High"})", "field 'quality': expected integer"},
        {R"({"mask": ["Obstacle", "Nowhere"]})", "field 'mask[1]': no layer is named 'Nowhere'"},
        {R"({"mask": [20]})", "field 'mask[0]': expected a layer name"},
        {R"({"mask": -1})", "field 'mask': integer out of range"},
        {R"({"mask": "Obstacle"})", "field 'mask': expected a layer mask (an integer or a list of layer names)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST_F(ReadableValues, TemplateFieldsTakeEnumAndLayerNames) {
    auto asset = qf::Resources::FromText(
        R"({"type":"Template","root":{"name":"Unit","components":[)"
        R"({"type":"ProbeComponent","fields":{"quality":"High","layers":["Dead"]}}]}})",
        "Units/Probe");
    auto tpl = std::dynamic_pointer_cast<const qf::Template>(asset);
    ASSERT_NE(tpl, nullptr);
    // The list replaces the default mask instead of adding to it, which leaves only bit 21.
    auto* c = qf::Instantiate(*tpl).Get<ProbeComponent>();
    EXPECT_EQ(c->quality, Quality::High);
    EXPECT_EQ(c->layers.value, 1u << 21);

    auto numbered = std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(
        R"({"type":"Template","root":{"components":[{"type":"ProbeComponent","fields":{"quality":1,"layers":3}}]}})",
        "Units/Numbered"));
    auto* n = qf::Instantiate(*numbered).Get<ProbeComponent>();
    EXPECT_EQ(n->quality, Quality::Medium);
    // The number 3 is a ready mask with bits 0 and 1, not layer 3.
    EXPECT_EQ(n->layers.value, 3u);

    // Enum names match by exact case, and neither true nor 2.5 is converted to an integer.
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"({"layers":["Ghost"]})", "no layer is named 'Ghost'"},
        {R"({"quality":"high"})", "no Quality is named 'high'"},
        {R"({"quality":true})", "expected integer or name"},
        {R"({"quality":2.5})", "expected integer or name"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fields);
        try {
            // The bad field has to be reported while the text is loaded, before anything is
            // instantiated from it.
            qf::Resources::FromText(std::string(R"({"type":"Template","root":{"components":[)") +
                                        R"({"type":"ProbeComponent","fields":)" + k.fields + "}]}}",
                                    "Units/Bad");
            ADD_FAILURE() << "no error";
        } catch (const qf::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the asset's name.
            EXPECT_EQ(std::string(e.what()).rfind("Units/Bad", 0), 0u) << e.what();
        }
    }
}

}  // namespace
