/*
 * Checks how alertManager picks its texts and how its alerts are shown and answered. A test writes
 * an alerts file into the storage or application folder, and make builds a manager and moves the
 * clock until the read has come in. Calls on the manager then put alerts into the fixture's list,
 * where the test presses a button by calling onFirst or onSecond. Since b_isAlertOn blocks further
 * alerts, a test must answer, hide or clear one before it expects the next. The last two tests use
 * the packaged file itself, to check its entries and that a manager takes them up.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>

#include "app/online/alertManager.h"
#include "app/online/xmlText.h"
#include "onlineFixture.h"

using namespace quorbit;

namespace {

// Put in front of the files built here because the packaged file starts with the same three bytes,
// so the tests also cover a reader meeting them.
const std::string kBom = "\xEF\xBB\xBF";

// The body is not checked, which lets a test pass in broken XML on purpose.
std::string alertsFile(const std::string& body) { return kBom + "<data>\n" + body + "\n</data>\n"; }

struct Alerts : onlinetest::OnlineWorld {
    std::unique_ptr<alertManager> make() {
        auto m = std::make_unique<alertManager>(services);
        // The read answers only after this delay; without the step a test would still see the
        // built-in texts. A delay beyond the 2000 ms load deadline would let the deadline win, so
        // the deadline test builds its managers directly.
        rt.advance(readDelayMs);
        return m;
    }
};

// Stands for the web view behind an alert. The log keeps the order of calls and the flag given to
// OkAlert, so one comparison checks both.
struct FakeView : alertWebView {
    std::vector<std::string> log;
    void OkAlert(bool page) override { log.push_back(page ? "ok(true)" : "ok(false)"); }
    void cancelAlert() override { log.push_back("cancel"); }
};

} // namespace

TEST_F(Alerts, StorageCopyWinsOverThePackagedFileAndTextsAreTrimmed) {
    writeApp("assets/alerts.xml", alertsFile(R"(<strings id="ok"><string lang="us">Packaged</string></strings>)"));
    writeStorage("assets/alerts.xml",
                 alertsFile("<strings id=\"ok\"><string lang=\"us\">  Okay \n</string></strings>"));
    auto m = make();
    // One read in all: with a storage copy present the packaged file is not even opened.
    EXPECT_EQ(reads, (std::vector<std::string>{"storage:assets/alerts.xml"}));
    EXPECT_EQ(m->text("ok"), "Okay");
    EXPECT_EQ(m->connectionOk(), "Okay");
    // Every problem and connection alert carries that button text.
    for (const char* id :
         {"notenoughspace", "incompleteerror", "accesserror", "internetunreachable", "internettimedout", ""}) {
        // Cleared by hand because no button is pressed here. With the flag still up, the next pass
        // would be blocked and alerts.back() would be the alert of the pass before.
        m->b_isAlertOn = false;
        m->showProblemConnecting(std::string(id));
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back().first, "Okay") << id;
    }
}

TEST_F(Alerts, PackagedFileWhenNoStorageCopyAndDefaultsForMissingEntries) {
    // Three ways to fall short of a full file: a text in another language only, a normal entry,
    // and a text of nothing but spaces. Only the middle one may replace a built-in text, and
    // number4, which has no entry, keeps its own.
    writeApp("assets/alerts.xml", alertsFile(R"(<strings id="accesserror"><string lang="fr">Erreur</string></strings>
                           <strings id="number3"><string lang="us">THREE!</string></strings>
                           <strings id="close"><string lang="us">   </string></strings>)"));
    auto m = make();
    EXPECT_EQ(reads, (std::vector<std::string>{"app:assets/alerts.xml"}));
    EXPECT_EQ(m->text("accesserror"), "Error accessing updates") << "no us entry keeps the default";
    EXPECT_EQ(m->number3, "THREE!");
    EXPECT_EQ(m->number4, "FOUR");
    EXPECT_EQ(m->text("close"), "Close") << "an empty text keeps the default";
}

TEST_F(Alerts, NotWellFormedFileCountsAsNoFile) {
    globalSettings::Language = "laam";
    // The strings element is never closed. Its Vale could be read from the part before the error,
    // but the whole file has to be dropped, not used as far as it goes.
    writeApp("assets/alerts.xml", alertsFile("<strings id=\"ok\"><string lang=\"laam\">Vale</string>"));
    auto m = make();
    EXPECT_EQ(m->text("ok"), "OK");
    // Without a usable file the address is the us one, although the language is laam. The next
    // table shows that a readable file with no adurl entry gives laam its own locale.
    EXPECT_EQ(m->adURL, m->getLangURL("us"));
}

// An alerts file over its cap is not read: the built-in texts stay.
TEST_F(Alerts, AnAlertsFileOverItsCapCountsAsNoFile) {
    const std::string file = alertsFile(R"(<strings id="ok"><string lang="us">Okay</string></strings>)");
    for (const bool over : {false, true}) {
        // Tests both sides of the limit: with the cap equal to the file's size the text is read,
        // and with the cap one byte lower it is refused.
        services.caps.alertsFile = file.size() - (over ? 1 : 0);
        writeStorage("assets/alerts.xml", file);
        auto m = make();
        EXPECT_EQ(m->text("ok"), over ? "OK" : "Okay") << over;
    }
}

TEST_F(Alerts, AppsPageLinkTable) {
    const std::string withIt = alertsFile(
        R"(<strings id="adurl"><string lang="it">https://site.example/it_IT/GamesandActivities/AppsPage/index.html </string></strings>)");
    // Here the adurl entry exists but lacks Italian, which leads to en_US. That differs from a
    // file without any adurl entry, where a language in the table gets its own locale, such as
    // de_DE for de.
    const std::string withoutIt =
        alertsFile(R"(<strings id="adurl"><string lang="fr">https://site.example/fr_FR/page.html</string></strings>)");
    const std::string noAdurl = alertsFile(R"(<strings id="ok"><string lang="us">OK</string></strings>)");
    struct Case {
        std::string lang;
        std::optional<std::string> file;
        // Three sources meet in this column: an address from the file, with its trailing space
        // removed, the language's own locale, or en_US. The last also serves ja, which gets no
        // locale of its own when the entry is missing.
        std::string expect; // a locale of the table, or a full address
    } cases[] = {
        {"it", withIt, "https://site.example/it_IT/GamesandActivities/AppsPage/index.html"},
        {"it", withoutIt, "en_US"},
        {"laam", std::nullopt, "en_US"},
        {"laam", noAdurl, "es_US"},
        {"qe", noAdurl, "en_GB"},
        {"epo", noAdurl, "pt_PT"},
        {"bpo", noAdurl, "pt_BR"},
        {"cs", noAdurl, "es_ES"},
        {"de", noAdurl, "de_DE"},
        {"fr", withoutIt, "https://site.example/fr_FR/page.html"},
        {"ja", noAdurl, "en_US"},
    };
    for (const auto& c : cases) {
        // Takes away the file of the case before, so a case without a file really has none.
        // Nothing happens when there is no file to remove.
        std::filesystem::remove(app.path() / "assets/alerts.xml");
        if (c.file) writeApp("assets/alerts.xml", *c.file);
        globalSettings::Language = c.lang;
        auto m = make();
        // A value with "://" is compared as it stands. Otherwise it is a locale and the address is
        // built round it: es_US becomes the maker's site, then
        // /es_US/GamesandActivities/AppsPage/index.html.
        const std::string expect =
            c.expect.find("://") != std::string::npos
                ? c.expect
                : settings.makerSite + "/" + c.expect + "/GamesandActivities/AppsPage/index.html";
        EXPECT_EQ(m->adURL, expect) << c.lang;
    }
}

TEST_F(Alerts, TheLoadDeadlineFiresInEveryCase) {
    writeApp("assets/alerts.xml", alertsFile(R"(<strings id="ok"><string lang="us">Fine</string></strings>)"));
    // Slow read: arrives at 2500 ms, after the deadline: not used.
    readDelayMs = 2500;
    // Built without make, which would move the clock by the full 2500 ms and run past the moment
    // to be checked.
    alertManager slow(services);
    EXPECT_TRUE(slow.b_loading);
    rt.advance(1999);
    EXPECT_TRUE(slow.b_loading);
    // 1999 + 1 = 2000 ms is the deadline; loading ends there though the read is still out.
    rt.advance(1);
    EXPECT_FALSE(slow.b_loading);
    // Brings the clock to 3000 ms, past the arrival at 2500. The text that came late must change
    // nothing and must not be kept as raw text either.
    rt.advance(1000);
    EXPECT_EQ(slow.text("ok"), "OK");
    EXPECT_FALSE(slow.hasRawText());

    // Quick read at 100 ms: applied, and after the deadline the texts stay but the raw text goes.
    readDelayMs = 100;
    alertManager quick(services);
    rt.advance(100);
    EXPECT_FALSE(quick.b_loading);
    EXPECT_TRUE(quick.hasRawText());
    EXPECT_EQ(quick.text("ok"), "Fine");
    // 100 + 1900 = 2000 ms after this manager was built, so the deadline also runs when loading is
    // long finished. It drops the raw text but leaves the parsed texts alone.
    rt.advance(1900);
    EXPECT_FALSE(quick.hasRawText());
    EXPECT_EQ(quick.text("ok"), "Fine");
    EXPECT_EQ(quick.connectionOk(), "Fine");
}

TEST_F(Alerts, MissingFileKeepsDefaults) {
    auto m = make();
    EXPECT_FALSE(m->b_loading);
    // The packaged file words this as "Internet connection timed out.", so the shorter text proves
    // that the built-in one is in use.
    EXPECT_EQ(m->text("internettimedout"), "Internet timed out");
    EXPECT_EQ(m->number0, "ZERO");
    EXPECT_EQ(m->number9, "NINE");
}

// The five known ids give a message without a title. No id and an unknown id both give the titled
// connection alert, so a misspelt id still shows something.
TEST_F(Alerts, ProblemAlertTable) {
    auto m = make();
    struct Case {
        std::optional<std::string> id;
        std::string title, message;
    } cases[] = {
        {"notenoughspace", "", "Not Enough Storage for updates."},
        {"incompleteerror", "", "Download incomplete"},
        {"accesserror", "", "Error accessing updates"},
        {"internetunreachable", "", "Internet Unreachable"},
        {"internettimedout", "", "Internet timed out"},
        {std::nullopt, "Internet Unreachable", "An internet connection is required to view this content."},
        {"something", "Internet Unreachable", "An internet connection is required to view this content."},
    };
    for (const auto& c : cases) {
        int called = 0;
        m->showProblemConnecting(c.id, [&] { ++called; });
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back().title, c.title) << c.id.value_or("none");
        EXPECT_EQ(alerts.back().message, c.message) << c.id.value_or("none");
        EXPECT_EQ(alerts.back().first, "OK");
        EXPECT_FALSE(alerts.back().second);
        EXPECT_TRUE(m->b_isAlertOn);
        EXPECT_EQ(called, 0);
        // Pressing OK runs the callback once and lowers the flag. The next case depends on that,
        // as its alert would otherwise be blocked.
        alerts.back().onFirst();
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(m->b_isAlertOn);
    }
}

TEST_F(Alerts, OneAlertAtATimeAndABlockedRequestIsAnsweredAtOnce) {
    auto m = make();
    std::vector<std::string> log;
    // A plain pointer for the callback, which reads the flag at the moment it runs and so records
    // whether the flag was already down.
    alertManager* mp = m.get();
    m->showProblemConnecting(std::string("accesserror"),
                             [&] { log.push_back(mp->b_isAlertOn ? "first, flag on" : "first"); });
    // The first alert is still up, so this callback runs inside the call, and so does the custom
    // one below, with 0. The callback of the first alert keeps waiting for its button.
    m->showProblemConnecting(std::string("notenoughspace"), [&] { log.push_back("second"); });
    m->showCustomMessage("T", "M", "Yes", [&](int v) { log.push_back("custom " + std::to_string(v)); });
    m->showProblemConnecting(std::string("x"), {}); // blocked, no callback: nothing at all
    EXPECT_EQ(alerts.size(), 1u) << "nothing else is shown";
    EXPECT_EQ(log, (std::vector<std::string>{"second", "custom 0"})) << "blocked callers do not wait";

    // OK clears the flag before the shown alert's callback runs.
    log.clear();
    alerts[0].onFirst();
    // The entry would be "first, flag on" if the flag were still up at this point. Having it down
    // lets a callback show an alert of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    m->showProblemConnecting(std::string("accesserror"), [&] { log.push_back("next"); });
    EXPECT_EQ(alerts.size(), 2u) << "after OK the next alert shows";
}

TEST_F(Alerts, WithoutACallbackOkClosesTheRegisteredWebView) {
    auto m = make();
    FakeView view;
    m->init(&view);
    m->showProblemConnecting();
    // With no callback given, OK falls to the registered view and calls cancelAlert on it.
    alerts.back().onFirst();
    EXPECT_EQ(view.log, (std::vector<std::string>{"cancel"}));
    // A view that has gone is not called.
    m->showProblemConnecting();
    // The view is forgotten while the alert is already up, so the button has to look for it when
    // pressed and not hold on to the one known when the alert was shown.
    m->forgetWebView(&view);
    alerts.back().onFirst();
    EXPECT_EQ(view.log.size(), 1u);
    EXPECT_FALSE(m->b_isAlertOn);
}

TEST_F(Alerts, CustomMessagePassesZeroAndTwoButtonAlertsReachTheView) {
    auto m = make();
    FakeView view;
    m->init(&view);
    // Starts at -1, so the 0 checked below can only have come from the callback.
    int got = -1;
    m->showCustomMessage("Title", "Message", "Fine", [&](int v) { got = v; });
    EXPECT_EQ(alerts.back().title, "Title");
    EXPECT_EQ(alerts.back().first, "Fine");
    alerts.back().onFirst();
    EXPECT_EQ(got, 0);

    m->showDeleteRecording();
    EXPECT_EQ(alerts.back().message, "Delete Recording?");
    EXPECT_EQ(alerts.back().second.value_or(""), "Cancel");
    // Each alert here is answered before the next is shown, since an open one would block it.
    alerts.back().onSecond();
    m->showGoToGestures();
    EXPECT_EQ(alerts.back().first, "Close");
    alerts.back().onSecond();
    m->showAlertWhenCameraDisabled();
    EXPECT_EQ(alerts.back().title, "");
    alerts.back().onFirst();
    // In order: the second button of the delete question, the second of the gestures alert and the
    // first of the camera alert. The custom message has left no entry, because its own callback
    // took the answer.
    EXPECT_EQ(view.log, (std::vector<std::string>{"cancel", "ok(true)", "ok(true)"}));
}

TEST_F(Alerts, DestroyClearsTheFlagAndALateClickIsHarmless) {
    auto m = make();
    int called = 0;
    m->showProblemConnecting(std::string("accesserror"), [&] { ++called; });
    // Hiding lowers the flag without running the callback, which is why the count at the end is 1
    // and not 2.
    m->hideAlert();
    EXPECT_FALSE(m->b_isAlertOn);
    EXPECT_EQ(hides, 1);
    m->showProblemConnecting(std::string("accesserror"), [&] { ++called; });
    // Keeps a copy of the button's function beyond the life of the manager, as a dialog still on
    // screen would.
    auto click = alerts.back().onFirst;
    m.reset();
    click(); // the manager is gone: the caller's callback still runs, nothing else is touched
    EXPECT_EQ(called, 1);
}

// The packaged alerts file: every id in all eleven languages, the gate's digit words distinct
// in each, the link entries, the byte-order mark.
TEST(PackagedAlerts, EveryIdInEveryLanguage) {
    const auto text = plat::readFile(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/alerts.xml");
    ASSERT_TRUE(text) << "assets/alerts.xml is packaged";
    EXPECT_EQ(text->substr(0, 3), "\xEF\xBB\xBF");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text->c_str()));
    const std::vector<std::string> langs = {"us", "qe", "epo", "bpo", "fr", "de", "it", "cs", "laam", "ja", "zh"};
    const std::vector<std::string> ids = {"camera",
                                          "ok",
                                          "cancel",
                                          "internetunreachabletitle",
                                          "internetunreachablemessage",
                                          "gestures",
                                          "close",
                                          "moreinfo",
                                          "number0",
                                          "number1",
                                          "number2",
                                          "number3",
                                          "number4",
                                          "number5",
                                          "number6",
                                          "number7",
                                          "number8",
                                          "number9",
                                          "incompleteerror",
                                          "accesserror",
                                          "notenoughspace",
                                          "internettimedout",
                                          "adurl"};
    std::set<std::string> seenIds;
    // Gathers the ids first, so a missing entry stops the test with its name before any language
    // is looked up.
    for (pugi::xml_node s : doc.document_element().children("strings")) seenIds.insert(s.attribute("id").value());
    for (const auto& id : ids) {
        ASSERT_TRUE(seenIds.count(id)) << id;
        pugi::xml_node s = doc.document_element().find_child_by_attribute("strings", "id", id.c_str());
        for (const auto& lang : langs) {
            pugi::xml_node e = s.find_child_by_attribute("string", "lang", lang.c_str());
            EXPECT_TRUE(e) << id << " " << lang;
            // Trimmed before the check, because a text of spaces alone counts as missing when the
            // manager reads the file. For an absent node pugixml gives an empty text, so this line
            // then fails without crashing.
            EXPECT_FALSE(quorbit::trimmed(e.text().get()).empty()) << id << " " << lang;
        }
    }
    for (const auto& lang : langs) {
        // A set drops repeats: if two digits shared a word in some language, only 9 would be left.
        // The words are compared untrimmed.
        std::set<std::string> words;
        for (int d = 0; d < 10; ++d) {
            const std::string id = "number" + std::to_string(d);
            words.insert(doc.document_element()
                             .find_child_by_attribute("strings", "id", id.c_str())
                             .find_child_by_attribute("string", "lang", lang.c_str())
                             .text()
                             .get());
        }
        EXPECT_EQ(words.size(), 10u) << "ten distinct digit words in " << lang;
    }
    // Gives an empty string when the id or the language is missing, so a comparison fails and
    // nothing is dereferenced.
    auto msg = [&](const char* id, const char* lang) {
        return std::string(doc.document_element()
                               .find_child_by_attribute("strings", "id", id)
                               .find_child_by_attribute("string", "lang", lang)
                               .text()
                               .get());
    };
    EXPECT_EQ(msg("internettimedout", "us"), "Internet connection timed out.");
    EXPECT_EQ(msg("number7", "fr"), "SEPT");
    EXPECT_EQ(msg("number4", "bpo"), "QUATRO");
    EXPECT_EQ(msg("number9", "laam"), "NUEVE");
    EXPECT_EQ(msg("number3", "de"), "DREI");
    for (const char* lang : {"it", "ja", "zh"}) {
        const std::string link = msg("adurl", lang);
        // The search minds upper and lower case: the Italian link has it_IT, while the Japanese
        // and Chinese ones write their country in small letters.
        EXPECT_NE(link.find(std::string(lang) == "it"   ? "it_IT"
                            : std::string(lang) == "ja" ? "ja_jp"
                                                        : "zh_cn"),
                  std::string::npos)
            << lang;
    }
}

TEST_F(Alerts, ThePackagedFileAppliesForEachMainLanguage) {
    const auto text = plat::readFile(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/alerts.xml");
    ASSERT_TRUE(text);
    writeApp("assets/alerts.xml", *text);
    struct Case {
        // An empty timedOut or zero means that the row makes no check of that text; locale is
        // checked in every row.
        std::string lang, timedOut, zero, locale;
    } cases[] = {
        {"us", "Internet connection timed out.", "ZERO", "en_US"},
        {"fr", "", "ZÉRO", "fr_FR"},
        {"bpo", "", "ZERO", "pt_BR"},
        {"laam", "", "CERO", "es_US"},
        {"it", "", "", "it_IT"},
    };
    for (const auto& c : cases) {
        globalSettings::Language = c.lang;
        auto m = make();
        if (!c.timedOut.empty()) {
            EXPECT_EQ(m->text("internettimedout"), c.timedOut);
        }
        if (!c.zero.empty()) {
            EXPECT_EQ(m->number0, c.zero) << c.lang;
        }
        EXPECT_NE(m->adURL.find(c.locale), std::string::npos) << c.lang << " " << m->adURL;
        // The address ends in "index.html", so its last character is an l; a space left over from
        // the file would show up here.
        EXPECT_EQ(m->adURL.back(), 'l') << "the link's trailing space is trimmed";
    }
}
