#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/common/scrdocLoader/labelCommand.h"
#include "app/common/scrdocLoader/labelOperations.h"

using namespace quorbit;
namespace lv = quorbit::labelvalue;

namespace {

// NaN never compares equal to itself, so every comparison that may meet it goes through
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// num and txt fix which alternative a value holds, so the number 2 and the text "2" stay different
// in the expected lists. kNull is the value-initialised variant.
labelValue num(double d) { return d; }
labelValue txt(const char* s) { return std::string(s); }
const labelValue kNull{};

// Comparing the index first keeps text "2" apart from number 2 and guarantees that std::get below
// finds a double. Two NaNs count as the same; 0 and -0 do too, through ==.
bool sameValue(const labelValue& a, const labelValue& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || *x == y;
    }
    return a == b;
}

// The bar after each value makes empty texts and stray spaces visible in failure messages.
std::string show(const std::vector<labelValue>& v) {
    std::string s;
    for (const auto& x : v) s += lv::describe(x) + "|";
    return s;
}

} // namespace

TEST(NumberText, PrintsTheShortestCanonicalForm) {
    // The digits are the fewest that read back to the same double: 0.1 + 0.2 needs all of
    // 0.30000000000000004. Large values switch to an exponent at 1e21 and small ones below
    // 0.000001, so 1e20 is written out while 1e-7 is not. Negative zero loses its sign.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {2, "2"},
        {-3, "-3"},
        {0.25, "0.25"},
        {100, "100"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012, "123456789012"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e22, "1.5e+22"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1.25e-7, "-1.25e-7"},
        {0.0000015, "0.0000015"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) EXPECT_EQ(lv::printNumber(c.v), c.text) << c.text;
}

TEST(NumberText, ReadsNumbersByTheRuntimeRules) {
    // Blank text reads as 0, and surrounding white space is skipped, including the two-byte
    // no-break space. That literal is split because a hex escape would otherwise swallow the 7.
    // Hex takes no sign, Infinity must match in case, and out-of-range exponents give infinity or
    // 0.
    const struct {
        const char* text;
        double v;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"2", 2},
        {" 2 ", 2},
        {"\t-3\n", -3},
        {"+2", 2},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"0x10", 16},
        {"0XfF", 255},
        {"02", 2},
        {"-0", -0.0},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"+Infinity", kInf},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"\xC2\xA0"
         "7",
         7},
        // Not numbers:
        {"inf", kNaN},
        {"nan", kNaN},
        {"NaN", kNaN},
        {"infinity", kNaN},
        {"1e", kNaN},
        {"e3", kNaN},
        {".", kNaN},
        {"0x", kNaN},
        {"0x1.8p1", kNaN},
        {"-0x10", kNaN},
        {"1 2", kNaN},
        {"abc", kNaN},
        {"2px", kNaN},
        {"--2", kNaN},
        {"1,5", kNaN},
    };
    for (const auto& c : cases) {
        const double got = lv::readNumber(c.text);
        if (std::isnan(c.v)) EXPECT_TRUE(std::isnan(got)) << "'" << c.text << "' gave " << got;
        else EXPECT_EQ(got, c.v) << "'" << c.text << "'";
    }
    // The table cannot show this, because -0 == 0 holds; only the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(lv::readNumber("-0")));
}

// In both lists, a text is canonical exactly when printing the number it reads as gives the same
// text back. "1e+21" does; "1e21" prints as "1e+21", "02" as "2" and "-0" as "0", so those stay
// text and keep their spelling.
TEST(NumberText, CanonicalPartsBecomeNumbersOthersStayText) {
    for (const char* n : {"2", "-3", "0.25", "100", "NaN", "Infinity", "-Infinity", "1e+21", "0"})
        EXPECT_TRUE(lv::isCanonicalNumber(n)) << n;
    for (const char* t : {"02", "2.0", ".5", "+2", " 2", "2 ", "1e3", "0x10", "-0", "", "null", "abc", "1e21"})
        EXPECT_FALSE(lv::isCanonicalNumber(t)) << t;
}

TEST(LabelGrammar, ParsesTheTableOfLabels) {
    // Quotes are dropped but do not protect commas, so "a,b" in quotes gives two arguments and a
    // quoted 2 becomes a number. Empty parentheses mean no arguments, while a lone comma means two
    // empty texts. An argument list ends at the next parenthesis of either kind, or at the end of
    // the text. A flash command that follows another command is dropped; a custom one is kept.
    const struct {
        const char* label;
        std::vector<labelCommand> expected;
    } cases[] = {
        {"flash:playMC(loop)_custom:setVisible(1)",
         {{"flash", "playMC", {txt("loop")}}, {"custom", "setVisible", {num(1)}}}},
        {"custom:a()_flash:b()", {{"custom", "a", {}}}},
        {"custom:setText(\"Hello, world\")", {{"custom", "setText", {txt("Hello"), txt(" world")}}}},
        {"custom:f(,)", {{"custom", "f", {txt(""), txt("")}}}},
        {"custom:f()", {{"custom", "f", {}}}},
        {"custom:f(null,NULL)", {{"custom", "f", {kNull, txt("NULL")}}}},
        {"custom:f(\"a,b\")", {{"custom", "f", {txt("a"), txt("b")}}}},
        {"custom:f(\"2\",\"null\")", {{"custom", "f", {num(2), kNull}}}},
        {"custom:f(2,-3,0.25,100,NaN,Infinity)",
         {{"custom", "f", {num(2), num(-3), num(0.25), num(100), num(kNaN), num(kInf)}}}},
        {"custom:f(02,2.0,.5,+2, 2,1e3,0x10,-0)",
         {{"custom",
           "f",
           {txt("02"), txt("2.0"), txt(".5"), txt("+2"), txt(" 2"), txt("1e3"), txt("0x10"), txt("-0")}}}},
        {"intro", {}},
        {"idle_custom:stopMC(idle)", {{"custom", "stopMC", {txt("idle")}}}},
        {"open_custom:animationCompleted()_custom:gotoFrame(1)",
         {{"custom", "animationCompleted", {}}, {"custom", "gotoFrame", {num(1)}}}},
        {"Flash:playMC(x)", {}},
        {"CUSTOM:f(1)", {}},
        {"custom:doThis", {}},
        {"custom:f(a(b),c)", {{"custom", "f", {txt("a")}}}},
        {"custom:f(a", {{"custom", "f", {txt("a")}}}},
        {"custom:f(a)tail,ignored", {{"custom", "f", {txt("a")}}}},
        {"", {}},
        {"_custom:f(1)", {{"custom", "f", {num(1)}}}},
        {"flash:stopAll()_flash:play()", {{"flash", "stopAll", {}}}},
    };
    for (const auto& c : cases) {
        const auto got = labelgrammar::parseLabels(c.label);
        // The size check must be fatal, since the loop below indexes the expected list with the
        // same i. The same holds for the argument count further down.
        ASSERT_EQ(got.size(), c.expected.size()) << c.label;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].typeStr, c.expected[i].typeStr) << c.label;
            EXPECT_EQ(got[i].functionStr, c.expected[i].functionStr) << c.label;
            ASSERT_EQ(got[i].parametersStr.size(), c.expected[i].parametersStr.size())
                << c.label << " got " << show(got[i].parametersStr);
            // sameValue is needed here because one row carries a NaN argument, which plain
            // equality would reject.
            for (std::size_t k = 0; k < got[i].parametersStr.size(); ++k)
                EXPECT_TRUE(sameValue(got[i].parametersStr[k], c.expected[i].parametersStr[k]))
                    << c.label << " arg " << k << " got " << show(got[i].parametersStr);
        }
    }
}

// The entry name is what stands before the first underscore, and may be empty. Being listed
// depends on the operation and not just on the type: of two custom commands, animationCompleted is
// listed and gotoFrame is not.
TEST(LabelGrammar, TableNamesAndListing) {
    EXPECT_EQ(labelgrammar::entryName("idle_custom:stopMC(idle)"), "idle");
    EXPECT_EQ(labelgrammar::entryName("intro"), "intro");
    EXPECT_EQ(labelgrammar::entryName("_x"), "");
    EXPECT_TRUE(labelgrammar::isListedLabel("open_custom:animationCompleted()"));
    EXPECT_TRUE(labelgrammar::isListedLabel("flash:playMC(2)"));
    EXPECT_FALSE(labelgrammar::isListedLabel("custom:gotoFrame(1)"));
}

TEST(ArgumentConversion, FollowsTheParameterType) {
    // Integers drop the fraction towards zero and wrap at 32 bits: 4294967298 is 2^32 + 2 and
    // gives 2. NaN and infinity give 0. A text is a true flag whenever it is not empty, so "false"
    // and "0" are both true.
    const struct {
        labelValue in;
        std::optional<std::string> text;
        double number;
        std::int32_t integer;
        bool flag;
    } cases[] = {
        {num(1), "1", 1, 1, true},
        {num(0), "0", 0, 0, false},
        {num(2.75), "2.75", 2.75, 2, true},
        {num(-2.75), "-2.75", -2.75, -2, true},
        {num(kNaN), "NaN", kNaN, 0, false},
        {num(kInf), "Infinity", kInf, 0, true},
        {num(4294967298.0), "4294967298", 4294967298.0, 2, true},
        {txt(""), "", 0, 0, false},
        {txt(" 12 "), " 12 ", 12, 12, true},
        {txt("0x1F"), "0x1F", 31, 31, true},
        {txt("false"), "false", kNaN, 0, true},
        {txt("0"), "0", 0, 0, true},
        {txt("abc"), "abc", kNaN, 0, true},
        {kNull, std::nullopt, 0, 0, false},
    };
    for (const auto& c : cases) {
        const std::string what = lv::describe(c.in);
        // The optional keeps null, which has no text, distinct from the empty text.
        EXPECT_EQ(lv::toText(c.in), c.text) << what;
        const double n = lv::toNumber(c.in);
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(n)) << what;
        else EXPECT_EQ(n, c.number) << what;
        EXPECT_EQ(lv::toInt(c.in), c.integer) << what;
        EXPECT_EQ(lv::toFlag(c.in), c.flag) << what;
    }
}

// A parameter declared without a default is required, so setVisible with no arguments is TooFew,
// while playMC and gotoFrame fall back to null and 1.
TEST(LabelOperations, ConvertsFillsDefaultsAndRefusesBadCalls) {
    labelOperations ops;
    std::vector<std::string> log;
    ops.add("setVisible", {labelParam::flag("visible")},
            [&](const labelArgs& a) { log.push_back(std::string("setVisible ") + (a.flag(0) ? "true" : "false")); });
    ops.add("playMC", {labelParam::text("frame", kNull), labelParam::text("child", kNull)}, [&](const labelArgs& a) {
        log.push_back("playMC " + a.text(0).value_or("null") + " " + a.text(1).value_or("null"));
    });
    ops.add("gotoFrame", {labelParam::integer("frame", 1)},
            [&](const labelArgs& a) { log.push_back("gotoFrame " + std::to_string(a.integer(0))); });

    using R = labelOperations::result;
    EXPECT_EQ(ops.call("setVisible", {num(0)}), R::Ran);
    EXPECT_EQ(ops.call("setVisible", {txt("false")}), R::Ran);
    EXPECT_EQ(ops.call("setVisible", {}), R::TooFew);
    EXPECT_EQ(ops.call("playMC", {num(5)}), R::Ran);
    EXPECT_EQ(ops.call("playMC", {}), R::Ran);
    EXPECT_EQ(ops.call("playMC", {txt("a"), txt("b"), txt("c")}), R::TooMany);
    EXPECT_EQ(ops.call("gotoFrame", {num(2.9)}), R::Ran);
    EXPECT_EQ(ops.call("gotoFrame", {}), R::Ran);
    // Label text can reach only operations added by name; for another name nothing runs and the
    // caller gets Unknown.
    EXPECT_EQ(ops.call("loadScrdoc", {txt("../x")}), R::Unknown);
    std::vector<labelValue> ten(10, num(1));
    // Ten arguments also exceed playMC's two, so this result shows that the general limit for
    // labels takes precedence over TooMany.
    EXPECT_EQ(ops.call("playMC", ten), R::TooManyForLabels);
    // Six calls returned Ran and six entries are expected, so a refused call must not have reached
    // its operation.
    EXPECT_EQ(log, (std::vector<std::string>{"setVisible false", "setVisible true", "playMC 5 null", "playMC null null",
                                             "gotoFrame 2", "gotoFrame 1"}));
}

// Adding under an existing name replaces the earlier operation, so a derived owner can redefine
// one from its base.
TEST(LabelOperations, ALaterEntryOverridesAndAnOperationMayChangeTheTable) {
    labelOperations ops;
    std::string last;
    ops.add("f", {}, [&](const labelArgs&) { last = "base"; });
    ops.add("f", {}, [&](const labelArgs&) { last = "derived"; });
    // The assignment after remove still goes through the lambda's capture, so the call has to keep
    // the operation alive after its table entry is gone.
    ops.add("selfRemoving", {}, [&](const labelArgs&) {
        ops.remove("selfRemoving");
        last = "removed itself";
    });
    EXPECT_EQ(ops.call("f", {}), labelOperations::result::Ran);
    EXPECT_EQ(last, "derived");
    EXPECT_EQ(ops.call("selfRemoving", {}), labelOperations::result::Ran);
    EXPECT_EQ(last, "removed itself");
    EXPECT_FALSE(ops.has("selfRemoving"));
}
