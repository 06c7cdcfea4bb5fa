/*
 * Checks the text form of shared objects by encoding records, decoding them again and comparing,
 * and by decoding hand-written texts. Each value is stored under a tag naming its kind, which is
 * how a whole real or a null comes back as what it was. Decoding fails at two levels. A text that
 * is not a valid document gives readable false, an error and no data, while a bad entry inside a
 * valid document is dropped and listed in problems. The last tests cover the equality and key
 * order that the comparisons rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/storage/RecordCodec.h"

using namespace plat;

namespace {

// One value of each kind plus the awkward ones: empty text, quotes, a two-byte character, number
// limits and a null inside a nested record. The truncated text further down is cut from this
// record too.
Record everyKind() {
    Record inner;
    inner.set("depth", Value::integer(2));
    inner.set("nothing", Value::null());
    Record r;
    r.set("text", Value::text("Child's \"Name\" \xC3\xA9"));
    r.set("emptyText", Value::text(""));
    r.set("yes", Value::flag(true));
    r.set("no", Value::flag(false));
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    r.set("int", Value::integer(-2147483647 - 1));
    r.set("uint", Value::uinteger(4294967295u));
    r.set("realWhole", Value::real(1.0));
    r.set("realFraction", Value::real(0.1));
    r.set("realHuge", Value::real(1e300));
    // JSON has no number for NaN or infinity, so these two need a form of their own in the file.
    r.set("nan", Value::real(std::numeric_limits<double>::quiet_NaN()));
    r.set("inf", Value::real(-std::numeric_limits<double>::infinity()));
    r.set("null", Value::null());
    r.set("nested", Value::record(inner));
    Record data;
    data.set("obj", Value::record(r));
    return data;
}

TEST(RecordCodec, EveryKindSurvivesARoundTripWithItsTypeAndOrder) {
    const Record data = everyKind();
    const auto decoded = decodeSharedObject(encodeSharedObject(data));
    ASSERT_TRUE(decoded.readable) << decoded.error;
    EXPECT_TRUE(decoded.problems.empty());
    // Works despite the NaN inside because Value treats two NaNs as equal.
    EXPECT_EQ(decoded.data, data);
    const Record& obj = *decoded.data.find("obj")->asRecord();
    // A whole real stays a real, and null stays present.
    EXPECT_EQ(obj.find("realWhole")->kind(), ValueKind::Real);
    EXPECT_TRUE(obj.has("null"));
    // has() asks whether the key is there, holdsValue() whether it is there and not null.
    EXPECT_FALSE(obj.holdsValue("null"));
    EXPECT_FALSE(obj.has("absent"));
    std::vector<std::string> keys;
    for (const auto& e : obj.entries()) keys.push_back(e.key);
    EXPECT_EQ(keys.front(), "text");
    EXPECT_EQ(keys.back(), "nested");
}

// Texts that are not UTF-8 (a downloaded file declared ISO-8859-1, a cut sequence) used to come
// back with U+FFFD in place of their bytes: every byte now comes back as it went in, and UTF-8
// text is still written as plain text.
TEST(RecordCodec, EveryTextComesBackByteForByte) {
    // tag is the key the encoder must choose: "bytes" for text that is not valid UTF-8, "text" for
    // the rest. A NUL is valid UTF-8, so it stays text.
    const struct {
        const char* what;
        std::string text;
        const char* tag;
    } cases[] = {
        {"latin-1 file", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p>caf\xe9</p>", "bytes"},
        {"lone continuation byte", "a\x80z", "bytes"},
        {"cut sequence", "\xe2\x82", "bytes"},
        {"overlong slash", "\xc0\xaf", "bytes"},
        {"surrogate", "\xed\xa0\x80", "bytes"},
        {"every byte",
         [] {
             std::string all;
             // The counter is an int because a char could not reach 256 and the loop would not
             // end.
             for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
             return all;
         }(),
         "bytes"},
        {"utf-8", "caf\xc3\xa9 \xe2\x82\xac", "text"},
        {"nul inside", std::string("a\0b", 3), "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record data;
        data.set("t", Value::text(c.text));
        const std::string file = encodeSharedObject(data);
        // The quotes are part of the search, so the bare word elsewhere in the file does not count
        // as the tag.
        EXPECT_NE(file.find(std::string("\"") + c.tag + "\""), std::string::npos) << file;
        const auto decoded = decodeSharedObject(file);
        ASSERT_TRUE(decoded.readable) << decoded.error;
        EXPECT_TRUE(decoded.problems.empty());
        ASSERT_TRUE(decoded.data.find("t") && decoded.data.find("t")->asText());
        EXPECT_EQ(*decoded.data.find("t")->asText(), c.text);
    }
    // A bytes value with a character beyond one byte is a malformed entry.
    const auto bad = decodeSharedObject(
        R"({"format": "quorbit-shared-object", "version": 1, "data": {"t": {"bytes": "\u0101"}, "u": {"int": 1}}})");
    ASSERT_TRUE(bad.readable);
    EXPECT_FALSE(bad.data.has("t"));
    EXPECT_TRUE(bad.data.has("u"));
    ASSERT_EQ(bad.problems.size(), 1u);
}

struct BadText {
    const char* name;
    std::string text;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class UnreadableText : public ::testing::TestWithParam<BadText> {};

// Nothing is salvaged from such a text: data stays empty, so a caller cannot mistake a partial
// read for a record.
TEST_P(UnreadableText, IsReportedAndGivesNothing) {
    const auto d = decodeSharedObject(GetParam().text);
    EXPECT_FALSE(d.readable) << GetParam().name;
    EXPECT_FALSE(d.error.empty());
    EXPECT_TRUE(d.data.empty());
}

std::string truncatedRecord() {
    std::string s = encodeSharedObject(everyKind());
    // Half of the text lacks its closing braces, so it is no longer valid JSON.
    return s.substr(0, s.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableText,
    ::testing::Values(BadText{"empty", ""}, BadText{"truncated", truncatedRecord()},
                      BadText{"garbage", "\x01\x02garbage"}, BadText{"array", "[1,2]"},
                      BadText{"other json", R"({"obj":{"int":1}})"},
                      BadText{"newer version", R"({"format":"quorbit-shared-object","version":9,"data":{}})"},
                      BadText{"data not an object", R"({"format":"quorbit-shared-object","version":1,"data":3})"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a name, so "other json"
        // becomes other_json.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(RecordCodec, MalformedEntriesAreLeftOutAndTheRestIsKept) {
    const std::string text = R"({"format":"quorbit-shared-object","version":1,"data":{"obj":{"record":{
        "good": {"int": 4},
        "untagged": 4,
        "twoTags": {"int": 1, "text": "x"},
        "badTag": {"colour": "red"},
        "intAsText": {"int": "4"},
        "intWithFraction": {"int": 4.5},
        "intTooBig": {"int": 3000000000},
        "uintNegative": {"uint": -1},
        "flagAsNumber": {"flag": 1},
        "alsoGood": {"real": 4}
    }}}})";
    const auto d = decodeSharedObject(text);
    ASSERT_TRUE(d.readable);
    const Record& obj = *d.data.find("obj")->asRecord();
    // Of the ten entries, good and alsoGood remain and the other eight each give one problem.
    // 3000000000 is dropped because it exceeds 2147483647, whereas a plain 4 is accepted under the
    // real tag.
    EXPECT_EQ(obj.size(), 2u);
    EXPECT_EQ(*obj.find("good"), Value::integer(4));
    EXPECT_EQ(*obj.find("alsoGood"), Value::real(4));
    EXPECT_EQ(d.problems.size(), 8u);
}

TEST(Value, KindsAreDistinctEvenForEqualNumbers) {
    EXPECT_NE(Value::integer(1), Value::real(1));
    EXPECT_NE(Value::integer(1), Value::uinteger(1));
    EXPECT_NE(Value::flag(false), Value::null());
    // Plain doubles would differ here, since NaN is not equal to itself. The round-trip test needs
    // this rule.
    EXPECT_EQ(Value::real(std::nan("")), Value::real(std::nan("")));
}

TEST(Record, SettingAnExistingKeyKeepsItsPlace) {
    Record r;
    r.set("a", Value::integer(1));
    r.set("b", Value::integer(2));
    r.set("a", Value::text("x"));
    ASSERT_EQ(r.size(), 2u);
    // The key keeps its first position although both its value and its kind changed.
    EXPECT_EQ(r.entries()[0].key, "a");
    EXPECT_EQ(*r.find("a"), Value::text("x"));
    EXPECT_TRUE(r.erase("a"));
    EXPECT_FALSE(r.erase("a"));
    // Once "a" is erased, "b" moves up to index 0.
    EXPECT_EQ(r.entries()[0].key, "b");
}

} // namespace
