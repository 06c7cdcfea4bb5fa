/*
 * Checks how the server address turns into the update base and the reachability probe, and how the
 * version-info mode switches between servers. The addresses are global while the probe belongs to
 * an onlineSettings object, so each case starts from restored defaults and a fresh object.
 */
#include <gtest/gtest.h>

#include "app/common/onlineSettings.h"
#include "app/common/globalSettings.h"

using namespace quorbit;

struct ContentServer : ::testing::Test {
    ~ContentServer() override { globalSettings::restoreDefaults(); }
};

TEST_F(ContentServer, PointsTheBaseAndTheProbeAtAnotherServer) {
    struct Row {
        const char* url;
        bool ok;
        const char* base;
        const char* probe;
    } rows[] = {
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080/vrqupdate/infant/", "http://127.0.0.1:8080/"},
        {"http://127.0.0.1:8080/", true, "http://127.0.0.1:8080/vrqupdate/infant/", "http://127.0.0.1:8080/"},
        {"https://cdn.example/updates", true, "https://cdn.example/updates/", "https://cdn.example/"},
        {"https://cdn.example/u/?x=1", true, "https://cdn.example/u/", "https://cdn.example/"},
        {"ftp://cdn.example/", false, nullptr, nullptr},
        {"/tmp/content", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
    };
    for (const auto& r : rows) {
        // The previous row's server would otherwise remain in theURL and be taken for the default.
        globalSettings::restoreDefaults();
        onlineSettings s;
        const std::string before = globalSettings::theURL;
        EXPECT_EQ(applyContentServer(s, r.url), r.ok) << r.url;
        // A refused address must leave both the base and the probe untouched, not just one of
        // them.
        if (!r.ok) {
            EXPECT_EQ(globalSettings::theURL, before) << r.url;
            EXPECT_EQ(s.reachabilityURL, kProductionUpdateRoot) << r.url;
            continue;
        }
        EXPECT_EQ(globalSettings::theURL, r.base);
        EXPECT_EQ(s.reachabilityURL, r.probe);
        // The version-info mode then stays on the same server.
        useVersionInfoServer(true);
        EXPECT_EQ(globalSettings::theURL, r.base);
    }
}

TEST_F(ContentServer, DefaultsAreTheProductionServerAndTheVersionInfoModeSwitchesToTheTestServer) {
    globalSettings::restoreDefaults();
    globalSettings::Language = "fr";
    onlineSettings s;
    EXPECT_EQ(s.reachabilityURL, kProductionUpdateRoot);
    EXPECT_EQ(contentFolder(), globalSettings::orginaltheURL + "quorbit/fr/content/");
    EXPECT_NE(globalSettings::orginaltheURL.find("/vrqupdate/infant/"), std::string::npos);
    // The default base must begin with the probe's address; a probe of another server would say
    // nothing about this one.
    EXPECT_EQ(globalSettings::orginaltheURL.rfind(s.reachabilityURL, 0), 0u) << "the probe targets the base's server";
    useVersionInfoServer(true);
    EXPECT_EQ(infoPagesURL(), globalSettings::testURL + "quorbit/fr/webupdates/info_google.xml");
    useVersionInfoServer(false);
    EXPECT_EQ(globalSettings::theURL, globalSettings::orginaltheURL);
}
