// The project reader: well-formed projects come through whole; malformed ones give an error that
// names the line and the fault, never a crash or a half-read project.
#include <gtest/gtest.h>

#include "platform/particles/ProjectReader.h"
#include "support/CaseNames.h"

using namespace plat::particles;

namespace {

// Uses each kind of entry at least once across two emitters. The sign # opens a comment but also
// begins a colour, so the text holds both forms: comments must be dropped and the colour values
// kept.
const char* kSparkle = R"(quorbit-particles 1
# a comment line
emitter sparks   # trailing comment
  clock impulse 12 every 0.5 times 3
  max 100
  blend add
  life 0.5 1.5
  position line 0 0 960 0 at 10 -80 turn 90
  position disc 20 5
  velocity 10 20 180 360
  rotation 0 360
  spin -90 90
  scale 0.5
  alpha 0.8 1
  colour #ffd54f #ffffff80
  image ptc_sparkle ptc_star
  move
  age
  gravity 0 100
  drift 5 5
  damping 0.5
  fade 1 0
  grow 1 0.2
  tint #ffffff #ff0000
  rotate
  flap 4 0.2
  wobble 2 10
  orient
  kill -100 -100 1160 900
end
emitter steady
  clock steady 30
  life 2
  image ptc_glow
  age
end
)";

TEST(ProjectReader, ReadsEveryEntryOfAWellFormedProject) {
    const ReadResult r = readProject(kSparkle);
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.project->emitters.size(), 2u);
    const EmitterDesc& e = r.project->emitters[0];
    EXPECT_EQ(e.name, "sparks");
    EXPECT_EQ(e.clock.kind, ClockKind::Impulse);
    EXPECT_EQ(e.clock.rate, 12);
    EXPECT_EQ(e.clock.interval, 0.5);
    EXPECT_EQ(e.clock.times, 3);
    EXPECT_EQ(e.maxParticles, 100);
    EXPECT_EQ(e.blend, plat::BlendMode::Add);
    // Both position lines form one initializer with two zones.
    int positions = 0;
    for (const auto& i : e.initializers)
        if (i.kind == InitKind::Position) {
            ++positions;
            // The number of zones is asserted before they are indexed. The first line has a place
            // and a turn, kept in degrees; the second has neither, and its two numbers are the
            // outer and the inner radius.
            ASSERT_EQ(i.zones.size(), 2u);
            EXPECT_EQ(i.zones[0].shape, ZoneDesc::Shape::Line);
            EXPECT_EQ(i.zones[0].position.x, 10);
            EXPECT_EQ(i.zones[0].position.y, -80);
            EXPECT_EQ(i.zones[0].rotationDegrees, 90);
            EXPECT_EQ(i.zones[1].shape, ZoneDesc::Shape::Disc);
            EXPECT_EQ(i.zones[1].p0, 20);
            EXPECT_EQ(i.zones[1].p1, 5);
        }
    EXPECT_EQ(positions, 1);
    // The lines from move to kill, thirteen in all. Entries such as max and blend set fields of
    // the emitter and are not counted among the actions.
    EXPECT_EQ(e.actions.size(), 13u);
    // The image line is the last one in the text that sets up new particles, so finding it at the
    // back shows that the order of the file is kept.
    EXPECT_EQ(e.initializers.back().images, (std::vector<std::string>{"ptc_sparkle", "ptc_star"}));
    // The upper end of each life range counts: 1.5 for sparks and 2 for steady, so the longest is
    // 2.
    EXPECT_DOUBLE_EQ(r.project->longestLife(), 2.0);
    const EmitterDesc& s = r.project->emitters[1];
    EXPECT_EQ(s.clock.kind, ClockKind::Steady);
    EXPECT_EQ(s.clock.rate, 30);
}

TEST(ProjectReader, ColoursKeepTheirAlpha) {
    const ReadResult r = readProject(kSparkle);
    ASSERT_TRUE(r);
    for (const auto& i : r.project->emitters[0].initializers)
        if (i.kind == InitKind::Colour) {
            ASSERT_EQ(i.colours.size(), 2u);
            EXPECT_NEAR(i.colours[0].r, 1.0, 1e-6);
            EXPECT_NEAR(i.colours[0].g, 0xd5 / 255.0, 1e-6);
            EXPECT_NEAR(i.colours[1].a, 0x80 / 255.0, 1e-6);
        }
}

// One malformed project and a part of the message it must give. The text is a std::string because
// one case contains a zero byte. The test's name is made from what, so each case needs a different
// one.
struct BadCase {
    const char* what;
    std::string text;
    const char* errorFragment;
};

std::string emitter(const std::string& body) {
    return "quorbit-particles 1\nemitter e\n  clock steady 10\n  life 1\n  image x\n  age\n" + body + "end\n";
}

// Holds no state of its own; it only ties the parameter type to the test below.
class ProjectReaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ProjectReaderErrors, GiveAClearErrorAndNoProject) {
    const BadCase& c = GetParam();
    const ReadResult r = readProject(c.text);
    EXPECT_FALSE(r) << c.what;
    // A failed read must leave no project at all, not even the emitters read before the fault.
    EXPECT_FALSE(r.project.has_value());
    // Looks for a part of the message only, so the wording around it may change without touching
    // the cases.
    EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << c.what << ": got '" << r.error << "'";
}

// The binary case gives its length, 20 characters of header plus 2 bytes, because a plain literal
// would end at the zero byte. Several clock cases leave out life and image on purpose: the fault
// on the clock line has to be reported before the emitter is checked for missing entries at its
// end. The interval of 1e-300 is positive, so it gets past the check for zero and must be stopped
// by the lower limit. The last case is only spaces after a valid header, so nothing but its size
// can be the reason for the stated error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectReaderErrors,
    ::testing::Values(
        BadCase{"empty", "", "empty file"}, BadCase{"blank lines only", "\n\n  \n", "empty file"},
        BadCase{"binary", std::string("quorbit-particles 1\n\0\x01", 22), "not a text file"},
        BadCase{"wrong header", "particles 1\n", "line 1: the file must begin"},
        BadCase{"bad version", "quorbit-particles 2\n", "unsupported version"},
        BadCase{"no emitter", "quorbit-particles 1\n", "no emitter"},
        BadCase{"entry outside emitter", "quorbit-particles 1\nlife 1\n", "line 2: 'life' outside an emitter"},
        BadCase{"unclosed", "quorbit-particles 1\nemitter e\n  clock steady 1\n", "not closed"},
        BadCase{"nested emitter", "quorbit-particles 1\nemitter a\nemitter b\n", "line 3: emitter 'a' is not closed"},
        BadCase{"unknown entry", emitter("  sparkle 3\n"), "line 7: unknown entry 'sparkle'"},
        BadCase{"not a number", emitter("  gravity 0 fast\n"), "'fast' is not a number"},
        BadCase{"missing number", emitter("  gravity 0\n"), "missing y"},
        BadCase{"trailing garbage", emitter("  move now\n"), "unexpected 'now'"},
        BadCase{"reversed range", emitter("  scale 2 1\n"), "second number is smaller"},
        BadCase{"bad colour", emitter("  colour red\n"), "not a colour"},
        BadCase{"short colour", emitter("  colour #fff\n"), "not a colour"},
        BadCase{"unknown zone", emitter("  position circle 3\n"), "unknown zone shape 'circle'"},
        BadCase{"negative rect", emitter("  position rect 0 0 -1 4\n"), "cannot be negative"},
        BadCase{"inner radius beyond outer", emitter("  position disc 2 5\n"), "inner <= outer"},
        BadCase{"alpha above 1", emitter("  alpha 0.5 2\n"), "alpha must lie"},
        BadCase{"no clock", "quorbit-particles 1\nemitter e\n  life 1\n  image x\n  age\nend\n", "has no clock"},
        BadCase{"two clocks", emitter("  clock steady 2\n"), "a second clock"},
        BadCase{"unknown clock", "quorbit-particles 1\nemitter e\n  clock random 3\nend\n", "unknown clock kind"},
        BadCase{"negative rate", "quorbit-particles 1\nemitter e\n  clock steady -3\nend\n", "clock rate must lie"},
        BadCase{"repeating burst without interval", "quorbit-particles 1\nemitter e\n  clock impulse 3 times 4\nend\n",
                "needs 'every'"},
        BadCase{"zero interval", "quorbit-particles 1\nemitter e\n  clock impulse 3 every 0\nend\n", "positive number"},
        BadCase{"interval below a millisecond",
                "quorbit-particles 1\nemitter e\n  clock impulse 1 every 1e-300 times 0\nend\n",
                "at least 0.001 seconds"},
        BadCase{"immortal: no age", "quorbit-particles 1\nemitter e\n  clock steady 1\n  life 1\n  image x\nend\n",
                "never die"},
        BadCase{"immortal: no life", "quorbit-particles 1\nemitter e\n  clock steady 1\n  image x\n  age\nend\n",
                "never die"},
        BadCase{"zero life", emitter("  life 0\n"), "life must lie above 0"},
        BadCase{"endless life", emitter("  life 1 1000\n"), "life must lie above 0"},
        BadCase{"no image", "quorbit-particles 1\nemitter e\n  clock steady 1\n  life 1\n  age\nend\n", "has no image"},
        BadCase{"too many particles", emitter("  max 100000\n"), "max must be"},
        BadCase{"infinite number", emitter("  gravity 0 inf\n"), "is not a number"},
        BadCase{"unknown blend", emitter("  blend screen\n"), "unknown blend mode"},
        BadCase{"kill without area", emitter("  kill 0 0 0 10\n"), "positive size"},
        BadCase{"too large", "quorbit-particles 1\n" + std::string(300 * 1024, ' '), "file too large"}),
    [](const auto& info) { return testsupport::caseName(info.param.what); });

TEST(ProjectReader, TheLastLineNeedsNoNewline) {
    // The closing end is the very last text, so the reader must still handle a line that stops
    // without a newline; otherwise the emitter would count as unclosed. The entries are not
    // indented either, which shows that the indentation elsewhere is only for reading.
    EXPECT_TRUE(readProject("quorbit-particles 1\nemitter e\nclock steady 1\nlife 1\nimage x\nage\nend"));
    // With carriage returns before the newlines, the return must not stay attached to the last
    // word of a line, or "end" and the number 1 would no longer be recognised.
    EXPECT_TRUE(
        readProject("quorbit-particles 1\r\nemitter e\r\nclock steady 1\r\nlife 1\r\nimage x\r\nage\r\nend\r\n"));
}

} // namespace
