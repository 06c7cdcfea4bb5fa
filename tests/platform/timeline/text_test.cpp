// Text fields: HTML runs, measuring with the packaged font, wrapping, autosize, links, input.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

#include "fixture.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/TextContent.h"
#include "platform/timeline/TextField.h"
#include "platform/timeline/TextLayout.h"

using namespace tlt;

namespace {

// Covers alignment from the paragraph, nested bold and italic, a relative font size, a link and an
// entity; the first runs are checked by position, the later ones by searching for their text.
TEST(HtmlText, RunsCarryTheirFormat) {
    TextFormat base;
    base.size = 12;
    const auto runs = htmlTextRuns(
        R"(<p align="center">Hi <b>bold <i>both</i></b></p><p><font color="#ff0000" size="+4" face="mono">red</font><br/><u>u</u> <a href="event:more">link</a> &amp; done</p>)",
        base);
    struct Want {
        const char* text;
        bool bold, italic, underline;
        TextAlign align;
        double size;
        const char* href;
    };
    const Want want[] = {
        {"Hi ", false, false, false, TextAlign::Center, 12, ""},
        {"bold ", true, false, false, TextAlign::Center, 12, ""},
        {"both", true, true, false, TextAlign::Center, 12, ""},
        {"\n", true, true, false, TextAlign::Center, 12, ""},
    };
    // The loop below indexes runs directly, so too short a result has to end the test here instead
    // of reading past the vector.
    ASSERT_GE(runs.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Only the start of each run is compared, so "both" passes whether the newline ending its
        // paragraph is in the same run or in one of its own.
        EXPECT_EQ(runs[i].text.substr(0, std::string(want[i].text).size()), want[i].text);
        EXPECT_EQ(runs[i].format.bold, want[i].bold);
        EXPECT_EQ(runs[i].format.italic, want[i].italic);
        EXPECT_EQ(runs[i].format.align, want[i].align);
    }
    // The end of the first paragraph and the br each give one newline, the last paragraph adds
    // none, and &amp; comes out as a plain ampersand.
    EXPECT_EQ(runsText(runs), "Hi bold both\nred\nu link & done");
    bool sawRed = false, sawLink = false, sawUnderline = false;
    for (const auto& r : runs) {
        // Searched for rather than compared whole, because this run may also carry a line break.
        if (r.text.find("red") != std::string::npos) {
            sawRed = true;
            // A signed size is relative to the format around it: 12 + 4 = 16.
            EXPECT_EQ(r.format.size, 16);
            EXPECT_EQ(r.format.face, "mono");
            EXPECT_FLOAT_EQ(r.format.color.r, 1.0f);
            EXPECT_FLOAT_EQ(r.format.color.g, 0.0f);
        }
        if (r.href == "event:more") {
            sawLink = true;
            EXPECT_EQ(r.text, "link");
        }
        if (r.text == "u") sawUnderline = r.format.underline;
    }
    // The checks in the loop run only for runs that were found; without these flags a result
    // lacking them would pass unnoticed.
    EXPECT_TRUE(sawRed && sawLink && sawUnderline);
}

TEST(HtmlText, WhiteSpaceCollapsesAndBrokenMarkupKeepsItsText) {
    const TextFormat base;
    // White space at both ends is dropped and the mix of spaces and newlines in the middle becomes
    // one space.
    EXPECT_EQ(runsText(htmlTextRuns("  a \n\n b  ", base)), "a b");
    EXPECT_EQ(runsText(htmlTextRuns("<b>open <i>never closed", base)), "open never closed");
    // Tags without a meaning here lose only their markup: the text inside them is kept, even a
    // script's, which gives "kept" + "x".
    EXPECT_EQ(runsText(htmlTextRuns("<unknown>kept</unknown><script>x</script>", base)), "keptx");
    EXPECT_TRUE(htmlTextRuns("", base).empty());
}

// Markup set from code is not bounded like a document's: any depth keeps its text and formats.
TEST(HtmlText, DeepMarkupKeepsItsTextWithoutExhaustingTheStack) {
    std::string html;
    // Two elements a turn, so "deep" sits 40000 levels down and inherits its format through all of
    // them.
    for (int i = 0; i < 20000; ++i) html += "<u><i>";
    html += "deep";
    for (int i = 0; i < 20000; ++i) html += "</i></u>";
    html += " after";
    const auto runs = htmlTextRuns(html, TextFormat{});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "deep");
    EXPECT_TRUE(runs[0].format.italic && runs[0].format.underline);
    // The space survives because text comes before it; only white space at the very start of the
    // content is dropped.
    EXPECT_EQ(runs[1].text, " after");
    EXPECT_FALSE(runs[1].format.italic);

    // The parser's own clean-up of a tree this deep overflowed the stack.
    std::string unclosed = "<b>";
    for (int i = 0; i < 300000; ++i) unclosed += "<span>";
    const auto deep = htmlTextRuns(unclosed + "deep", TextFormat{});
    // The spans change no format, so the text stays one run, and the bold set by the outermost tag
    // still reaches it through 300000 levels.
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep[0].text, "deep");
    EXPECT_TRUE(deep[0].format.bold);
}

// Found by fuzzing: 9000 unclosed tags in a 125 KB document's text took 2.5 GB to parse.
TEST(HtmlText, ManyUnclosedTagsTakeLittleMemory) {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, so this is MiB. It is the peak of the whole process, so
    // the difference below measures how far parsing pushes that peak up.
    const long before = u.ru_maxrss / 1024;
    std::string html = "<b>Pl";
    // HTML ignores the closing slash on an unknown element, so each of these opens a new level
    // instead of closing itself.
    for (int i = 0; i < 15000; ++i) html += "<layer/>";
    html += "ay";
    const auto runs = htmlTextRuns(html, TextFormat{});
    getrusage(RUSAGE_SELF, &u);
    EXPECT_LT(u.ru_maxrss / 1024 - before, 100) << "MiB";
    ASSERT_EQ(runs.size(), 1u);
    // The text before and after the tags has the same format, so "Pl" and "ay" join into one run.
    EXPECT_EQ(runs[0].text, "Play");
    EXPECT_TRUE(runs[0].format.bold);
}

// StageFixture is built before the members here, so rt and env already exist when the font library
// takes the trace and the constructor hands the library to env.
struct TextFixture : StageFixture {
    plat::FontLibrary fonts{std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &rt.trace()};
    TextFixture() { env.setFonts(&fonts); }
    // Makes a field at size 20 that is not yet on the stage; tests that need pointer input, focus
    // or drawing add it themselves.
    std::shared_ptr<TextField> field(const std::string& text) {
        auto t = std::make_shared<TextField>(env);
        TextFormat fmt;
        fmt.size = 20;
        t->setDefaultFormat(fmt);
        t->setText(text);
        return t;
    }
};

TEST(TextMeasure, PackagedFontMeasuresSensibly) {
    TextFixture f;
    ASSERT_TRUE(f.fonts.available());
    plat::FontStyle st;
    st.size = 20;
    const int one = f.fonts.textWidth(st, "Hello");
    const int two = f.fonts.textWidth(st, "Hello Hello");
    EXPECT_GT(one, 30);
    EXPECT_LT(one, 80);
    // Strictly more than twice, because the longer text also holds the space between the words.
    EXPECT_GT(two, 2 * one);
    st.bold = true;
    EXPECT_GT(f.fonts.textWidth(st, "Hello"), one);
    // The style is still bold here, so these are the metrics of the bold face at size 20.
    const auto m = f.fonts.metrics(st);
    EXPECT_GT(m.lineSkip, 20);
    EXPECT_LT(m.lineSkip, 30);
    EXPECT_EQ(f.fonts.textWidth(st, ""), 0);
}

TEST(TextMeasure, MissingFontsFallBackToEstimates) {
    StageFixture f;
    plat::FontLibrary none("/nonexistent", &f.rt.trace());
    plat::FontStyle st;
    st.size = 10;
    EXPECT_FALSE(none.available());
    // The estimate comes to 0.6 of the font size for each character: 4 * 0.6 * 10 = 24. Text can
    // still be measured without a font, while rendering a line gives nothing valid.
    EXPECT_EQ(none.textWidth(st, "abcd"), 24);
    EXPECT_FALSE(none.renderLine(st, "abcd", plat::Color{}).valid());
    EXPECT_TRUE(f.rt.trace().contains("cannot open"));
}

TEST(TextLayoutTest, WrapBreaksAndAutosize) {
    TextFixture f;
    auto t = f.field("one two three four five six");
    const double single = t->textWidth();
    EXPECT_EQ(t->numLines(), 1);
    t->setMultiline(true);
    t->setWordWrap(true);
    // The text area is 4 narrower than the box, so this leaves exactly half the one-line width for
    // the text. With a line of 200 the box is 104 and the room 100, which forces at least one
    // wrap.
    t->setBoxSize(single / 2 + 4, 20);
    EXPECT_GE(t->numLines(), 2);
    EXPECT_LE(t->textWidth(), single / 2);
    const double lines2 = t->textHeight();
    t->setAutoSize(true);
    // Autosize puts the same 4 back around the text and rounds up to a whole number; with word
    // wrap on, it is the height that is checked.
    EXPECT_NEAR(t->boxHeight(), std::ceil(lines2 + 4), 1e-9);

    auto u = f.field("a\nb\nc");
    EXPECT_EQ(u->numLines(), 1); // single-line field: breaks are spaces
    u->setMultiline(true);
    EXPECT_EQ(u->numLines(), 3);
    u->setAutoSize(true);
    // Without word wrap the width follows the longest line too, again with 4 added and rounded up.
    EXPECT_NEAR(u->boxWidth(), std::ceil(u->textWidth() + 4), 1e-9);
    EXPECT_EQ(u->width(), u->boxWidth());
    u->setWidth(300); // resizes the box, not the scale
    EXPECT_EQ(u->scaleX(), 1);
}

TEST(TextLayoutTest, AlignmentPlacesLines) {
    TextFixture f;
    struct Row {
        const char* html;
        double minX, maxX; // expected line x as a fraction of the free room
    };
    const Row rows[] = {{"<p align=\"left\">x</p>", 0, 0},
                        {"<p align=\"center\">x</p>", 0.45, 0.55},
                        {"<p align=\"right\">x</p>", 0.99, 1.01}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.html);
        auto t = std::make_shared<TextField>(f.env);
        t->setBoxSize(204, 30);
        t->setHtmlText(r.html);
        const auto& line = t->layout().lines.at(0);
        const double room = 200 - line.width;
        EXPECT_GE(line.x, r.minX * room - 0.5);
        EXPECT_LE(line.x, r.maxX * room + 0.5);
    }
}

TEST(TextField, LinkEventOnPressAndReleaseOverTheLink) {
    TextFixture f;
    auto t = std::make_shared<TextField>(f.env);
    t->setBoxSize(300, 30);
    t->setHtmlText("<a href=\"event:go\">go here</a> plain");
    f.stage.addChild(t);
    std::vector<std::string> got;
    t->link.add(&f, [&](const std::string& h) { got.push_back(h); });
    // A tap is a press and a release at the same point, sent through the stage so that its hit
    // testing is part of what is checked.
    auto tap = [&](double x) {
        for (auto ph : {plat::PointerPhase::Down, plat::PointerPhase::Up}) {
            plat::PointerEvent e;
            e.phase = ph;
            e.x = x;
            e.y = 10;
            f.stage.handlePointer(e);
        }
    };
    tap(10);
    tap(280); // the plain text
    // One event for two taps: the second is not over the link. The listener gets the whole href,
    // with its "event:" prefix.
    EXPECT_EQ(got, (std::vector<std::string>{"event:go"}));
    EXPECT_EQ(t->linkAt({5, 10}), "event:go");
}

TEST(TextField, InputTakesFocusAndTypedText) {
    TextFixture f;
    auto t = f.field("");
    t->setInput(true);
    t->setMaxChars(5);
    t->setBoxSize(200, 30);
    f.stage.addChild(t);
    int edits = 0;
    t->changed.add(&f, [&] { ++edits; });
    f.stage.textInput("ignored"); // no focus yet
    plat::PointerEvent e;
    e.phase = plat::PointerPhase::Down;
    e.x = 10;
    e.y = 10;
    f.stage.handlePointer(e);
    // The press above is what gives the field the focus; the typing below goes to whichever object
    // holds it.
    ASSERT_EQ(f.stage.focus(), t.get());
    f.stage.textInput("héllo world");
    // The accented letter takes two bytes in UTF-8, so these five characters are six bytes; a
    // limit counted in bytes would cut the word short.
    EXPECT_EQ(t->text(), "héllo"); // five characters, counted as characters
    f.stage.backspace();
    EXPECT_EQ(t->text(), "héll");
    f.stage.backspace();
    f.stage.backspace();
    f.stage.backspace();
    EXPECT_EQ(t->text(), "h");
    // Typing counts as one change however many characters arrive, and each of the four backspaces
    // as one more; the text sent before there was a focus counts as none.
    EXPECT_EQ(edits, 5);
}

TEST(TextField, TheRuntimesKeyboardTypesIntoTheFocusedField) {
    TextFixture f;
    auto t = f.field("");
    t->setInput(true);
    t->setBoxSize(200, 30);
    f.stage.addChild(t);
    f.stage.setFocus(t.get());
    // Here the input enters at the runtime rather than at the stage. Typing "ab", erasing one and
    // typing "c" leaves "ac".
    f.rt.text().type("ab");
    f.rt.text().erase();
    f.rt.text().type("c");
    EXPECT_EQ(t->text(), "ac");
    f.stage.destroy(); // a destroyed stage hears nothing more
    f.rt.text().type("x");
    EXPECT_EQ(t->text(), "ac");
}

TEST(TextField, DrawsGlyphPixels) {
    TextFixture f;
    auto r = plat::Renderer::createHeadless(200, 50);
    auto t = f.field("Wide WWW");
    t->setBoxSize(200, 50);
    TextFormat fmt;
    fmt.size = 30;
    fmt.color = plat::Color::rgb(0xffffff);
    t->setDefaultFormat(fmt);
    f.stage.addChild(t);
    r->beginFrame(plat::Color{0, 0, 0, 1});
    f.stage.draw(*r);
    const plat::Pixmap img = r->readPixels();
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) lit += ((img.pixel(x, y) >> 24) & 0xff) > 128 ? 1 : 0;
    EXPECT_GT(lit, 100);
}

// A text magnified by its parents (the stage's fit to a large screen) is rasterised at the scale it
// is drawn at: its glyph edges stay about a pixel wide instead of growing with the magnification.
TEST(TextField, AMagnifiedTextIsDrawnSharp) {
    // lit counts the bright pixels, edge those neither clearly dark nor clearly bright, which are
    // the blended rims of the glyphs.
    struct Drawn {
        int lit = 0, edge = 0;
    };
    // Each call builds its own stage and a target that grows with the scale, so the text fills the
    // same share of the picture and the counts can be compared.
    auto draw = [](double scale) {
        TextFixture f;
        auto r = plat::Renderer::createHeadless(static_cast<int>(120 * scale), static_cast<int>(30 * scale));
        auto t = f.field("Sharp");
        t->setBoxSize(120, 30);
        TextFormat fmt;
        fmt.size = 20;
        fmt.color = plat::Color::rgb(0xffffff);
        t->setDefaultFormat(fmt);
        t->setScale(scale);
        f.stage.addChild(t);
        r->beginFrame(plat::Color{0, 0, 0, 1});
        f.stage.draw(*r);
        const plat::Pixmap img = r->readPixels();
        Drawn d;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const unsigned v = (img.pixel(x, y) >> 24) & 0xff;
                d.lit += v > 128 ? 1 : 0;
                d.edge += v > 24 && v < 232 ? 1 : 0;
            }
        return d;
    };
    const Drawn one = draw(1), four = draw(4);
    // With no blended pixels at scale 1 the comparison of edges below would have nothing to
    // measure against.
    ASSERT_GT(one.edge, 0);
    EXPECT_GT(four.lit, 10 * one.lit); // the same glyphs, 16 times the area
    // Outlines get 4 times as long at scale 4. If their rims stay a pixel wide, the count grows
    // about 4 times; a stretched small raster would widen them as well and give about 16 times.
    // The limit of 7 lies between the two.
    EXPECT_LT(four.edge, 7 * one.edge) << "edges grew with the magnification: drawn from a small raster";
}

// The word spaces on each side of a bold run stay open at every pixel scale: a run is drawn where
// the text before it ends at that scale, not where it ended at the layout's size (glyph advances
// do not scale exactly, and their error adds up over a long run).
TEST(TextRaster, SpacesAroundBoldRunsStayOpenWhenMagnified) {
    TextFixture f;
    ASSERT_TRUE(f.fonts.available());
    TextFormat fmt;
    fmt.size = 10;
    const auto content =
        TextContent::fromHtml("Please read the <b>Terms of Use</b> and then tap <b>Accept</b> to go on.", fmt);
    const auto layout = content->layout(&f.fonts, 1000, false, false);
    // 1000 is wide enough for the whole sentence, so all its word spaces lie on one line and a
    // scan of columns can find them.
    ASSERT_EQ(layout->lines.size(), 1u);
    ASSERT_GE(layout->lines[0].spans.size(), 4u);
    // The fractional scales matter most: 10 * 2.6667 rounds to a font size of 27, so widths there
    // are not simple multiples of those at size 10.
    for (const double scale : {1.0, 2.0, 2.5, 2.6667, 3.5}) {
        SCOPED_TRACE(scale);
        const auto img = content->raster(layout, &f.fonts, 400, 20, scale, 2);
        ASSERT_TRUE(img);
        // Columns with ink, then the blank stretches between inked columns.
        std::vector<bool> ink(std::size_t(img->width()), false);
        for (int x = 0; x < img->width(); ++x)
            for (int y = 0; y < img->height() && !ink[std::size_t(x)]; ++y)
                ink[std::size_t(x)] = (img->pixel(x, y) & 0xff) > 40;
        std::vector<int> gaps;
        // -1 until the first ink, so the left margin is no gap; the right margin is never stored
        // because no ink follows it. With # for ink, "..##..#." gives the single gap 2.
        int run = -1;
        for (int x = 0; x < img->width(); ++x) {
            if (!ink[std::size_t(x)]) {
                if (run >= 0) ++run;
                continue;
            }
            if (run > 0) gaps.push_back(run);
            run = 0;
        }
        plat::FontStyle st;
        st.size = int(std::lround(fmt.size * scale));
        // The difference gives the advance of a space between two letters at this pixel size.
        const int space = f.fonts.textWidth(st, "a a") - f.fonts.textWidth(st, "aa");
        // Twelve word spaces, four of them beside a bold run: none of them closes to less than three
        // quarters of a space.
        std::sort(gaps.begin(), gaps.end(), std::greater<>());
        ASSERT_GE(gaps.size(), 12u);
        // Sorted widest first, index 11 is the twelfth widest gap. Gaps between letters are in the
        // list too but narrower, so if one word space closed up, a letter gap would take its place
        // here and fail the check.
        EXPECT_GE(gaps[11], 0.75 * space) << "space " << space;
    }
}

} // namespace
