// The build-kind file, the partner request and its answer table, on the scripted transport.
#include <gtest/gtest.h>

#include <fstream>

#include "app/shell/partnerQuery.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "support/ScratchFolder.h"

using namespace std::chrono_literals;

using namespace quorbit;

// Covers the partner request from its plain rules to whole runs. The static functions are checked
// first: which build text means staging, the exact request body, and what is taken from an answer.
// The later tests then drive a query through its fixture: start leads from the build file to one
// of two endpoints, and a usable answer ends in the callback, which appends to a list. File work
// and replies move on only when the test settles or advances the virtual clock, so a query can be
// stopped halfway.
TEST(PartnerQueryRules, BuildKindAndAnswerTable) {
    EXPECT_TRUE(partnerQuery::isStagingBuild("staging"));
    EXPECT_FALSE(partnerQuery::isStagingBuild("staging\n"));
    EXPECT_FALSE(partnerQuery::isStagingBuild(" staging"));
    EXPECT_FALSE(partnerQuery::isStagingBuild("production"));
    EXPECT_FALSE(partnerQuery::isStagingBuild(""));

    EXPECT_EQ(partnerQuery::requestBody(),
              R"({"operationName":"myQuery","query":"query myQuery($assetSize: String) )"
              R"({pennowickzranddeprecation(assetSize: $assetSize)}","variables":{"assetSize":"x2"}})");

    struct Case {
        const char* body;
        std::optional<std::string> expected;
    };
    // A response of "var_c-extra" is cut to "var_c", while "ok" passes unchanged. A response that
    // is not text, a missing level, an error answer, a body that is not JSON and an empty body all
    // give no value.
    const Case cases[] = {
        {R"({"data":{"pennowickzranddeprecation":{"response":"var_c-extra"}}})", "var_c"},
        {R"({"data":{"pennowickzranddeprecation":{"response":"var_b"}}})", "var_b"},
        {R"({"data":{"pennowickzranddeprecation":{"response":"ok"}}})", "ok"},
        {R"({"data":{"pennowickzranddeprecation":{"response":5}}})", std::nullopt},
        {R"({"data":{"pennowickzranddeprecation":"var_b"}})", std::nullopt},
        {R"({"data":{}})", std::nullopt},
        {R"({"errors":[{"message":"no"}]})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"<html>bad gateway</html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(partnerQuery::variableFromAnswer(c.body), c.expected) << c.body;
}

namespace {
// Member order matters: the query is declared last and so destroyed first, while the files,
// transport, trace and list it works with still exist.
struct PartnerQuery : ::testing::Test {
    testsupport::ScratchFolder app, storage;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::Folders folders{app.path(), storage.path()};
    plat::FileWriter writer;
    plat::FileSystem files{folders, rt.loop(), rt.trace(), writer};
    plat::FakeHttpClient http{rt.loop()};
    partnerEndpoints endpoints{"http://prod.test/graphql", "http://staging.test/graphql"};
    std::vector<std::string> stored;
    partnerQuery query{files, http, rt.trace(), endpoints, [this](const std::string& v) { stored.push_back(v); }};

    void buildKind(const std::string& text) {
        std::filesystem::create_directories(app / "assets");
        // Binary mode keeps a trailing "\n" exactly as given, which the staging check depends on.
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // query starts.
        std::ofstream(app / "assets/build.txt", std::ios::binary) << text;
    }
    void settle() {
        // One step can set off the next, as the file result comes before the request and the
        // request before its reply, hence several rounds. Together they advance the clock by only
        // 50 ms.
        for (int i = 0; i < 5; ++i) {
            files.waitUntilIdle();
            rt.advance(10);
        }
    }
};
} // namespace

TEST_F(PartnerQuery, StagingBuildAsksStagingOncePerRun) {
    buildKind("staging");
    http.route("http://staging.test/graphql",
               plat::FakeReply::body(R"({"data":{"pennowickzranddeprecation":{"response":"var_b"}}})"));
    query.start();
    // Started again both before anything has run and after the answer has arrived; neither adds a
    // request.
    query.start();
    settle();
    query.start();
    settle();
    EXPECT_EQ(http.callsTo("http://staging.test/graphql"), 1u);
    ASSERT_EQ(http.calls().size(), 1u);
    EXPECT_EQ(http.calls()[0].body, partnerQuery::requestBody());
    EXPECT_EQ(stored, std::vector<std::string>{"var_b"});
    EXPECT_EQ(query.jsonFilePath(), "http://staging.test/graphql");
}

TEST_F(PartnerQuery, MissingOrOtherBuildFileUsesProduction) {
    // The match is exact, so even "staging" with a line break after it selects production.
    for (const char* text : {"staging\n", "release"}) {
        buildKind(text);
        partnerQuery q{files, http, rt.trace(), endpoints, {}};
        q.start();
        settle();
        EXPECT_EQ(q.jsonFilePath(), "http://prod.test/graphql") << text;
    }
    partnerQuery noFile{files, http, rt.trace(), endpoints, {}};
    // The loop above left a build file behind; it has to go before this query starts.
    std::filesystem::remove(app.path() / "assets/build.txt");
    noFile.start();
    settle();
    EXPECT_EQ(noFile.jsonFilePath(), "http://prod.test/graphql");
}

TEST_F(PartnerQuery, FailuresAndLateAnswersChangeNothingAndDestroySilences) {
    // No build file is written in this test, so the queries go to the production address.
    http.route("http://prod.test/graphql", plat::FakeReply::failure("no route"));
    query.start();
    settle();
    EXPECT_TRUE(stored.empty());

    partnerQuery late{files, http, rt.trace(), endpoints, [this](const std::string& v) { stored.push_back(v); }};
    http.route("http://prod.test/graphql",
               plat::FakeReply::body(R"({"data":{"pennowickzranddeprecation":{"response":"var_c"}}})", 60s));
    // The reply is due after 60 s and settling covers 50 ms, so destroy comes while the answer is
    // outstanding. The clock then runs 120 s, well past the due time, to show that nothing arrives
    // and no request stays active.
    late.start();
    settle();
    late.destroy();
    rt.advance(120000);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(http.active(), 0u);
}

// The answer is taken only up to its cap: a longer one (a valid answer padded out) stops while it
// arrives and changes nothing.
TEST_F(PartnerQuery, AnAnswerOverItsCapChangesNothing) {
    const std::string answer = R"({"data":{"pennowickzranddeprecation":{"response":"var_d"}}})";
    for (const bool padded : {false, true}) {
        partnerEndpoints capped = endpoints;
        // The cap equals the answer's length, so the unpadded pass also shows that an answer of
        // exactly that size is still taken.
        capped.answerCap = answer.size();
        // One trailing space leaves the JSON valid, so length alone decides the padded case.
        http.route("http://prod.test/graphql", plat::FakeReply::body(padded ? answer + " " : answer));
        stored.clear();
        // A new query for each pass, because one query asks only once.
        partnerQuery q{files, http, rt.trace(), capped, [this](const std::string& v) { stored.push_back(v); }};
        q.start();
        settle();
        EXPECT_EQ(stored, padded ? std::vector<std::string>{} : std::vector<std::string>{"var_d"}) << padded;
        // The cap travels with the request as its byte limit, so the transport can stop the
        // transfer.
        EXPECT_EQ(http.calls().back().maxBytes, answer.size());
    }
}
