// Text layout: measuring and wrapping Chinese and Latin text on fixed metrics, rich-text tags, the strike-through
// mark, invalid UTF-8, and the real font file.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "ui_test_support.h"

namespace {

using qf::FixedFontMetrics;
using qf::LayoutText;
using qf::TextLayoutOptions;

std::vector<std::string> Lines(const qf::TextLayout& l) {
    std::vector<std::string> out(l.lineWidths.size());
    for (auto& g : l.glyphs) qf::AppendUtf8(out[static_cast<size_t>(g.line)], g.codepoint);
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    float wrap;
    std::vector<std::string> lines;
    float width;
};

TEST(UITextLayout, MeasuresAndWrapsOnFixedMetrics) {
    // Em 20: CJK 20 px, everything else 10 px.
    const WrapCase cases[] = {
        {"latin unwrapped", "Lv 12", 0, {"Lv 12"}, 50},
        {"cjk unwrapped", "关卡", 0, {"关卡"}, 40},
        {"newline always breaks", "ab\ncd", 0, {"ab", "cd"}, 20},
        {"break at a space", "hello world", 60, {"hello", "world"}, 50},
        {"between two CJK characters", "通过关卡后解锁", 60, {"通过关", "卡后解", "锁"}, 60},
        {"inside a long word", "abcdefghij", 40, {"abcd", "efgh", "ij"}, 40},
        {"no line starts with full-width punctuation", "关卡，解锁", 40, {"关卡，", "解锁"}, 60},
        {"mixed", "Lv1 英雄", 50, {"Lv1", "英雄"}, 40},
    };
    FixedFontMetrics m;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutOptions o;
        o.emSize = 20;
        o.wrapWidth = c.wrap;
        auto l = LayoutText(c.text, m, o);
        EXPECT_EQ(Lines(l), c.lines);
        EXPECT_FLOAT_EQ(l.width, c.width);
        EXPECT_FLOAT_EQ(l.height, 24.0f * static_cast<float>(c.lines.size()));
    }
}

TEST(UITextLayout, RichTextTagsStrikeThroughAndInvalidUtf8) {
    FixedFontMetrics m;
    TextLayoutOptions o;
    o.emSize = 20;
    auto l = LayoutText("<color=#FF0000>攻击<color=#00FF0080>+5</color></color> <b>x</b><i>", m, o);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"攻击+5 x<i>"}));
    EXPECT_FLOAT_EQ(l.width, 40 + 20 + 10 + 10 + 30);  // tags left out of the measurement, unknown ones shown
    EXPECT_EQ(l.glyphs[0].color, qf::Color(1, 0, 0, 1));
    EXPECT_TRUE(l.glyphs[2].hasColor);
    EXPECT_NEAR(l.glyphs[2].color.a, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(l.glyphs[4].hasColor);
    EXPECT_TRUE(l.glyphs[5].bold);
    EXPECT_FALSE(l.glyphs[6].bold);

    auto struck = LayoutText("原\u0336价\u0336", m, o);
    ASSERT_EQ(struck.glyphs.size(), 2u);
    EXPECT_TRUE(struck.glyphs[0].struck && struck.glyphs[1].struck);
    EXPECT_FLOAT_EQ(struck.width, 40);  // the mark has no width

    auto bad = LayoutText(std::string("a\xC3(b\xE6\x88", 6), m, o);
    EXPECT_EQ(Lines(bad), (std::vector<std::string>{"a\uFFFD(b\uFFFD\uFFFD"}));

    o.richText = false;
    EXPECT_EQ(Lines(LayoutText("<b>x</b>", m, o)), (std::vector<std::string>{"<b>x</b>"}));
}

TEST(UITextLayout, AlignmentAndVerticalTruncation) {
    FixedFontMetrics m;
    TextLayoutOptions o;
    o.emSize = 20;
    o.box = {-50, -30, 100, 60};
    o.alignment = 4;  // middle centre
    auto l = LayoutText("ab", m, o);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, -10);
    EXPECT_FLOAT_EQ(l.glyphs[0].y, 12 - 18);  // block centred: top at 12, baseline one ascent lower
    o.truncateVertically = true;
    o.alignment = 0;
    auto t = LayoutText("1\n2\n3\n4", m, o);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(t.truncatedLines, 2);
}

class UIFontTest : public qf::test::UITest {};

TEST_F(UIFontTest, RealFontMetricsAndTheFixedFallback) {
    auto font = qf::Resources::Load<qf::UIFont>("UI/Fonts/Main");
    ASSERT_TRUE(font);
    if (font->usesFallback()) GTEST_SKIP() << "wqy-microhei.ttc is not installed";
    const qf::FontMetrics& m = font->metrics();
    EXPECT_NEAR(m.Advance(U'关', 32), 32, 0.5);  // a Chinese character is one em wide
    EXPECT_GT(m.Advance('i', 32), 0);
    EXPECT_LT(m.Advance('i', 32), m.Advance('W', 32));
    EXPECT_GT(m.Ascent(32), 0);

    auto missing = qf::Resources::Load<qf::UIFont>("UI/Fonts/Missing");
    qf::ScopedLogCapture logs;
    EXPECT_FLOAT_EQ(missing->metrics().Advance(U'关', 20), 20);
    missing->metrics();
    EXPECT_EQ(logs->CountLevel(qf::LogLevel::Warning), 1u);
}

}  // namespace
