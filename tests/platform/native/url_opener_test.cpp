/*
 * Checks which addresses may be opened, then how two openers act on that rule. A table of
 * addresses goes through the static check first. The desktop opener is then run with a program
 * name that cannot start and with one that can, its trace showing the reason for a failure. The
 * recording opener only notes requests and returns a preset answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/native/UrlOpener.h"
#include "platform/runtime/Trace.h"

using plat::UrlOpener;

namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of UrlCase;
// failures then show the address.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }

class UrlAllowed : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlAllowed, OnlyWebStoreAndSiblingAddressesPass) {
    EXPECT_EQ(UrlOpener::isAllowed(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlAllowed,
    ::testing::Values(UrlCase{"https://example.org/privacy", true}, UrlCase{"http://example.org", true},
                      UrlCase{"HTTPS://EXAMPLE.ORG", true}, UrlCase{"market://details?id=x.y", true},
                      UrlCase{"amzn://apps/android?p=x.y", true}, UrlCase{"pennowickdrumlet://open", true},
                      UrlCase{"pennowickdrumlet://", true}, UrlCase{"market://", false}, UrlCase{"https://", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript://alert(1)", false},
                      UrlCase{"--help", false}, UrlCase{"example.org", false}, UrlCase{"https://a b", false},
                      UrlCase{"https://a\nb", false}, UrlCase{"", false}));

TEST(DesktopUrlOpener, RefusesBadAddressesAndReportsAnOpenerThatCannotStart) {
    plat::Trace trace;
    trace.setEchoToStderr(false);
    // The address opened next is an allowed one, so the failure can only come from starting the
    // program.
    plat::DesktopUrlOpener missing{trace, "quorbit-no-such-opener"};
    EXPECT_FALSE(missing.open("https://example.org"));
    EXPECT_TRUE(trace.contains("cannot start"));
    EXPECT_FALSE(missing.open("file:///etc/passwd"));
    EXPECT_TRUE(trace.contains("refused"));
    // A program that exists is started with the address as its argument (no shell).
    plat::DesktopUrlOpener ok{trace, "true"};
    EXPECT_TRUE(ok.open("https://example.org/?a=1;b=$(x)"));
}

TEST(RecordingUrlOpener, RecordsEveryRequestAndRefusesBadOnes) {
    plat::RecordingUrlOpener rec;
    EXPECT_TRUE(rec.open("pennowickdrumlet://open"));
    EXPECT_FALSE(rec.open("ftp://x"));
    // A false answer makes even an allowed address fail, yet the request is still recorded, as the
    // refused ftp one is.
    rec.answer = false;
    EXPECT_FALSE(rec.open("https://x.org"));
    EXPECT_EQ(rec.requested, (std::vector<std::string>{"pennowickdrumlet://open", "ftp://x", "https://x.org"}));
}

} // namespace
