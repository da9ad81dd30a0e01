/*
 * Checks how marked-up text is split into runs of text and icons, how colour codes are read, and
 * how a label uses the runs. The parser is tested directly on strings; the label tests go through
 * Text, which keeps its parsed runs until the text changes and works out a run's final colour on
 * request.
 */
#include "engine/ui/RichText.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Text runs carry -1 as their sprite number, and an empty colour means that no colour tag applies
// to the run.
TextRun Plain(std::string s) {
    return {TextRun::Kind::Text, std::move(s), -1, std::nullopt};
}
TextRun Tinted(std::string s, unsigned rgb) {
    return {TextRun::Kind::Text, std::move(s), -1, Color::FromHex(rgb)};
}
TextRun Icon(int n, std::optional<Color> c = std::nullopt) {
    return {TextRun::Kind::Sprite, {}, n, c};
}
} // namespace

TEST(RichText, TagsBecomeRuns) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the colour that was in force before its opening tag, so "c" in the
    // nested case is red again. Tags that are unknown, malformed or unfinished stay in the text as
    // typed. A stray closing tag vanishes without splitting the text, so "x</color>y" is one run.
    const Case cases[] = {
        {"plain", "Hello", {Plain("Hello")}},
        {"empty", "", {}},
        {"price label",
         "<sprite=9><color=#FFFFFF>120</color>\n DRAW",
         {Icon(9), Tinted("120", 0xffffff), Plain("\n DRAW")}},
        {"win rate",
         "Global Win Rate: <color=#EEE50C>55%</color>",
         {Plain("Global Win Rate: "), Tinted("55%", 0xeee50c)}},
        {"nested colours return to the outer one",
         "<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
         {Tinted("a", 0xff0000), Tinted("b", 0x00ff00), Tinted("c", 0xff0000), Plain("d")}},
        {"icon inside a colour takes it",
         "<color=#0000FF><sprite=3></color>",
         {Icon(3, Color::FromHex(0x0000ff))}},
        {"unclosed colour runs to the end", "<color=red>on and on", {Tinted("on and on", 0xff0000)}},
        {"stray closing tag is dropped", "x</color>y", {Plain("xy")}},
        {"unknown tag stays", "<b>bold</b>", {Plain("<b>bold</b>")}},
        {"bad colour stays", "<color=#GG0000>x", {Plain("<color=#GG0000>x")}},
        {"bad sprite stays", "<sprite=x>", {Plain("<sprite=x>")}},
        {"lone angle bracket", "a < b", {Plain("a < b")}},
        {"unterminated tag", "cost <sprite=2", {Plain("cost <sprite=2")}},
        {"buff text", "BUFF <sprite=17>", {Plain("BUFF "), Icon(17)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseRichText(c.text), c.runs);
    }
}

TEST(RichText, ColourCodesWithAlpha) {
    auto c = ParseColorCode("#FF000080");
    // Stops the test here on failure, since the lines below read through the optional.
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->r, 1, 1e-6f);
    // The last two digits are the alpha: 80 in hexadecimal is 128 out of 255.
    EXPECT_NEAR(c->a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(ParseColorCode("#FFF"));
    EXPECT_FALSE(ParseColorCode("mauve"));
}

TEST(RichText, LabelParsesOncePerChangeAndFadesItsRuns) {
    Engine e;
    auto& go = e.CreateGameObject("Label");
    auto& text = go.AddComponent<Text>();
    text.set_text("<color=#FF0000>7</color> coins");
    unsigned rev = text.revision();
    EXPECT_EQ(text.plainText(), "7 coins");
    const TextRun* first = &text.runs().front();
    text.set_text("<color=#FF0000>7</color> coins"); // same text: no change
    EXPECT_EQ(text.revision(), rev);
    // The same address means the stored runs were kept and not built again.
    EXPECT_EQ(&text.runs().front(), first);
    text.set_text("<sprite=1>8");
    EXPECT_EQ(text.revision(), rev + 1);
    EXPECT_EQ(text.runs().size(), 2u);
    // The icon is a run of its own but adds nothing to the plain text.
    EXPECT_EQ(text.plainText(), "8");

    text.set_text("<color=#FF0000>7</color> coins");
    go.AddComponent<CanvasGroup>().alpha = 0.5f;
    text.color = Color(0, 0, 1, 0.8f);
    Color tinted = text.RunColor(text.runs()[0]);
    Color own = text.RunColor(text.runs()[1]);
    EXPECT_NEAR(tinted.r, 1, 1e-6f);
    // A tagged run keeps its own red but still fades with the label and its group: 0.8 * 0.5 =
    // 0.4.
    EXPECT_NEAR(tinted.a, 0.4f, 1e-6f);
    EXPECT_NEAR(own.b, 1, 1e-6f);
    EXPECT_NEAR(own.a, 0.4f, 1e-6f);

    text.richText = false;
    // Switching the flag off is enough for the tags to show as ordinary characters, without
    // setting the text again.
    EXPECT_EQ(text.plainText(), "<color=#FF0000>7</color> coins");
}
