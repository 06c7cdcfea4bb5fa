/*
 * Checks how the settings record is saved, loaded and repaired, by driving the fixture's keeper
 * against a store on disk. A typical test puts a record in place, changes the static members of
 * globalSettings, loads or saves, and then compares the members or the stored record. Those
 * members are shared by all the code under test, so loops over cases set them again in each round.
 * A restart leaves the members as loaded from disk, which is how the tests tell saved values from
 * values merely still in memory.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "RecordFixture.h"
#include "platform/storage/Folders.h"

namespace fs = std::filesystem;
using namespace quorbit;
using plat::Record;
using plat::Value;
using recordtest::RecordFixture;

namespace {

// Builds a record with its keys in the order given, so a test can store just the keys it is about.
Record with(std::initializer_list<std::pair<const char*, Value>> entries) {
    Record r;
    for (const auto& [k, v] : entries) r.set(k, v);
    return r;
}

// The version is put in as raw text, which lets the cases try "3" and "3.0" as different
// spellings.
std::string xmlOfVersion(const char* version) {
    return std::string("<?xml version=\"1.0\"?><root xmlFormatVersion=\"") + version + "\"><item/></root>";
}

using SettingsRecord = RecordFixture;

TEST_F(SettingsRecord, AFreshSaveWritesThe32KeysInOrderWithTheirTypes) {
    ASSERT_TRUE(keeper->saveDetails());
    // The save also marks the store as excluded from backup.
    EXPECT_TRUE(store.excludedFromBackup());
    const Record r = storedRecord();
    const char* const order[] = {"UserName",
                                 "BG_Ground_Music_ON",
                                 "b_autoPlay_ReadMode",
                                 "b_firstTimeStarted",
                                 "b_showHomeButton",
                                 "adUpdated",
                                 "adRandomNumber",
                                 "adXmlText",
                                 "playTipsText",
                                 "playTipsUpdated",
                                 "b_showVersionInfo",
                                 "launchNum",
                                 "Language",
                                 "videosVersion",
                                 "irandLevel3Scene",
                                 "autoPlay_levels",
                                 "Age",
                                 "AcceptLicence",
                                 "licenceVersion",
                                 "b_varnelSelected",
                                 "theDate",
                                 "b_resetSettingsVersion",
                                 "KindleDeviceModelsForcameraUpdated",
                                 "b_showUSLanguage",
                                 "b_forceLoadingFromInsideApp",
                                 "LanguageDownloaded",
                                 "videosVersionDownloaded",
                                 "maxLevel",
                                 "gameCompleted",
                                 "b_doonceForJune2016Update",
                                 "b_resetSettingsVersionNewVariable",
                                 "pondleVariable"};
    // The size is asserted before the loop because entries()[i] is read up to index 31.
    ASSERT_EQ(r.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(r.entries()[i].key, order[i]) << i;
    // Values carry their kind, so the whole number 1 must come back as a real here and -1 below as
    // an integer.
    EXPECT_EQ(*r.find("videosVersion"), Value::real(1));
    EXPECT_EQ(*r.find("adRandomNumber"), Value::integer(-1));
    EXPECT_EQ(*r.find("Age"), Value::text("6"));
    // No load has run yet, so the marker is still true, meaning that the one-time migration is
    // pending.
    EXPECT_EQ(*r.find("b_doonceForJune2016Update"), Value::flag(true));
    EXPECT_EQ(*r.find("adXmlText"), Value::text(""));
}

TEST_F(SettingsRecord, AgeIsAWholeNumberOfMonthsFrom6To18) {
    // The stored value is read as a number, cut to a whole one and limited to 6..18: "12.9" gives
    // "12", "25" gives "18" and "-4" gives "6". Text without a number gives "6". The twenty nines
    // exceed a 64-bit integer and must still end at "18", so the limit has to apply before any
    // narrowing.
    const std::pair<Value, const char*> cases[] = {
        {Value::text("25"), "18"},
        {Value::text("3"), "6"},
        {Value::text("abc"), "6"},
        {Value::text("12"), "12"},
        {Value::text("12.9"), "12"},
        {Value::text("-4"), "6"},
        {Value::text(""), "6"},
        {Value::text("18"), "18"},
        {Value::integer(15), "15"},
        {Value::real(99.5), "18"},
        {Value::text("99999999999999999999"), "18"},
    };
    for (const auto& [stored, loaded] : cases) {
        // "9" is not an expected result of any case, so a load that leaves Age alone fails.
        globalSettings::Age = "9";
        storeRecord(with({{"Age", stored}}));
        keeper->retrieveDetails();
        EXPECT_EQ(globalSettings::Age, loaded)
            << plat::kindName(stored.kind()) << " " << (stored.asText() ? *stored.asText() : "");
    }
}

TEST_F(SettingsRecord, TheMigrationMarkerNeverGoesDown) {
    // The larger of the member and the stored number wins: with 3 in memory, 2 stays 3 and 4
    // becomes 4. A real is cut, so 5.5 gives 5. Null and text leave the 3.
    const std::pair<Value, int> cases[] = {
        {Value::integer(2), 3}, {Value::integer(4), 4}, {Value::integer(3), 3},
        {Value::null(), 3},     {Value::real(5.5), 5},  {Value::text("x"), 3},
    };
    for (const auto& [stored, loaded] : cases) {
        // Set again in each round, since the case before may have raised it to 4 or 5.
        globalSettings::b_resetSettingsVersion = 3;
        storeRecord(with({{"b_resetSettingsVersion", stored}}));
        keeper->retrieveDetails();
        EXPECT_EQ(globalSettings::b_resetSettingsVersion, loaded) << plat::kindName(stored.kind());
    }
}

// One stored text with the language stored beside it, and whether the load should hand that text
// to its owner.
struct CachedTextCase {
    const char* what;
    const char* key; // adXmlText or playTipsText
    std::string text;
    const char* language;
    bool accepted;
};

TEST_F(SettingsRecord, CachedTextsAreAcceptedByTheirFormatVersion) {
    // Ads need format 3 for "us" and format 2 for "fr", while tips need 2 in any language tried
    // here. The attribute is compared as a number, so "3.0" counts as 3. XML that does not parse
    // is refused even when its attribute reads 2.
    const CachedTextCase cases[] = {
        {"ads v2, us", "adXmlText", xmlOfVersion("2"), "us", false},
        {"ads v2, fr", "adXmlText", xmlOfVersion("2"), "fr", true},
        {"ads v3, us", "adXmlText", xmlOfVersion("3"), "us", true},
        {"ads v3, fr", "adXmlText", xmlOfVersion("3"), "fr", false},
        {"ads v3.0, us", "adXmlText", xmlOfVersion("3.0"), "us", true},
        {"tips v3", "playTipsText", xmlOfVersion("3"), "fr", false},
        {"tips v2", "playTipsText", xmlOfVersion("2"), "us", true},
        {"tips v2, other language", "playTipsText", xmlOfVersion("2"), "laam", true},
        {"malformed", "playTipsText", "<root xmlFormatVersion=\"2\"><unclosed></root>", "us", false},
        {"malformed ads", "adXmlText", "<root xmlFormatVersion=\"2\"", "fr", false},
        {"missing attribute", "playTipsText", "<root><item/></root>", "us", false},
        {"non-number attribute", "adXmlText", "<root xmlFormatVersion=\"two\"/>", "fr", false},
        {"empty", "playTipsText", "", "us", false},
    };
    for (const CachedTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings both update versions back to 1, the value expected below for a refused text.
        globalSettings::restoreDefaults();
        // A starting text that is not empty separates "never set" from "set to an empty text".
        std::string ads = "before", tips = "before";
        keeper->setAdXmlText({[&] { return ads; }, [&](const std::string& t) { ads = t; }});
        keeper->setPlayTipsText({[&] { return tips; }, [&](const std::string& t) { tips = t; }});
        storeRecord(with({{"Language", Value::text(c.language)},
                          {c.key, Value::text(c.text)},
                          {"adUpdated", Value::real(7)},
                          {"playTipsUpdated", Value::real(8)}}));
        keeper->retrieveDetails();

        const bool isAds = std::string(c.key) == "adXmlText";
        const std::string& owner = isAds ? ads : tips;
        const double version = isAds ? globalSettings::adUpdated : globalSettings::playTipsUpdated;
        EXPECT_EQ(owner, c.accepted ? c.text : "before");
        // A text and its version are restored together or not at all. Accepted ads bring 7 and
        // accepted tips bring 8. A refused text leaves 1, so the old version never describes a
        // text that was dropped.
        EXPECT_EQ(version, c.accepted ? (isAds ? 7 : 8) : 1);
        // The other text was absent: never accepted, its version not restored.
        EXPECT_EQ(isAds ? tips : ads, "before");
        EXPECT_EQ(isAds ? globalSettings::playTipsUpdated : globalSettings::adUpdated, 1);
    }
}

TEST_F(SettingsRecord, TheAdsTestUsesTheLanguageRestoredByTheSameLoad) {
    // With "fr" the version 2 ads would be accepted, but the record says "us", which needs 3. The
    // refusal proves that the language is restored before the ads are tested.
    globalSettings::Language = "fr";
    std::string ads;
    keeper->setAdXmlText({[&] { return ads; }, [&](const std::string& t) { ads = t; }});
    storeRecord(with({{"Language", Value::text("us")},
                      {"adXmlText", Value::text(xmlOfVersion("2"))},
                      {"adUpdated", Value::real(4)}}));
    keeper->retrieveDetails();
    EXPECT_EQ(globalSettings::Language, "us");
    EXPECT_EQ(ads, "");
    EXPECT_EQ(globalSettings::adUpdated, 1);
}

TEST_F(SettingsRecord, TheOneTimeMigrationFinishesAnOldLevel13) {
    // The record has no marker, which counts as migration pending. Level 13 then sets
    // gameCompleted although the record says false, and asks for the celebration.
    storeRecord(with({{"maxLevel", Value::integer(13)}, {"gameCompleted", Value::flag(false)}}));
    keeper->retrieveDetails();
    EXPECT_TRUE(globalSettings::gameCompleted);
    EXPECT_TRUE(globalSettings::playRewardCelebration);

    ASSERT_TRUE(keeper->saveDetails());
    EXPECT_EQ(*storedRecord().find("gameCompleted"), Value::flag(true));
    EXPECT_EQ(*storedRecord().find("b_doonceForJune2016Update"), Value::flag(false));

    // Cleared so that the second load can show it is not set again. The marker is now false, and
    // gameCompleted comes from the record.
    globalSettings::playRewardCelebration = false;
    keeper->retrieveDetails();
    EXPECT_FALSE(globalSettings::playRewardCelebration);
    EXPECT_TRUE(globalSettings::gameCompleted);
}

TEST_F(SettingsRecord, AFreshInstallRunsTheMigrationTestOnceMore) {
    ASSERT_TRUE(keeper->saveDetails()); // marker written true
    EXPECT_EQ(*storedRecord().find("b_doonceForJune2016Update"), Value::flag(true));
    globalSettings::maxLevel = 13; // finished in this run, gameCompleted not set
    // No load has run since the first save, so the marker goes out as true again, now next to
    // level 13 and an unset gameCompleted.
    ASSERT_TRUE(keeper->saveDetails());
    // This load finds the marker still true and runs the migration, after which the next save
    // writes false.
    keeper->retrieveDetails();
    EXPECT_TRUE(globalSettings::playRewardCelebration);
    ASSERT_TRUE(keeper->saveDetails());
    EXPECT_EQ(*storedRecord().find("b_doonceForJune2016Update"), Value::flag(false));
}

TEST_F(SettingsRecord, WithTheMarkerDoneGameCompletedFollowsTheRecord) {
    // With the marker false, level 13 alone no longer completes the game, and an absent or null
    // gameCompleted reads as false. The last record has no marker, so the migration does run, but
    // level 12 is below its limit of 13.
    const std::pair<Record, bool> cases[] = {
        {with({{"b_doonceForJune2016Update", Value::flag(false)}, {"maxLevel", Value::integer(13)}}), false},
        {with({{"b_doonceForJune2016Update", Value::flag(false)}, {"gameCompleted", Value::flag(true)}}), true},
        {with({{"b_doonceForJune2016Update", Value::flag(false)}, {"gameCompleted", Value::null()}}), false},
        {with({{"maxLevel", Value::integer(12)}}), false},
    };
    for (const auto& [record, completed] : cases) {
        // Starting from the opposite value proves that the load writes the member, even when the
        // key is absent.
        globalSettings::gameCompleted = !completed;
        storeRecord(record);
        keeper->retrieveDetails();
        EXPECT_EQ(globalSettings::gameCompleted, completed);
        EXPECT_FALSE(globalSettings::playRewardCelebration);
    }
}

TEST_F(SettingsRecord, AbsentAndNullKeysKeepTheMembers) {
    globalSettings::maxLevel = 5;
    globalSettings::UserName = "Ada";
    globalSettings::videosVersion = 3;
    // Null counts as absent, so maxLevel stays 5. The launchNum entry shows that the record was
    // really loaded.
    storeRecord(with({{"maxLevel", Value::null()}, {"launchNum", Value::integer(2)}}));
    keeper->retrieveDetails();
    EXPECT_EQ(globalSettings::maxLevel, 5);
    EXPECT_EQ(globalSettings::UserName, "Ada");
    EXPECT_EQ(globalSettings::videosVersion, 3);
    EXPECT_EQ(globalSettings::launchNum, 2);
}

TEST_F(SettingsRecord, UnknownKeysSurviveEverySave) {
    // The nested unsigned value checks that unknown keys keep their kind at depth as well.
    Record nested = with({{"inner", Value::uinteger(7)}});
    storeRecord(with({{"oldKey", Value::text("kept")},
                      {"oldNull", Value::null()},
                      {"oldNested", Value::record(nested)},
                      {"maxLevel", Value::integer(4)}}));
    keeper->retrieveDetails();
    // Each round saves and starts again, so the unknown keys must survive three full trips.
    // maxLevel goes from 4 to 7 and shows that no save was lost.
    for (int i = 0; i < 3; ++i) {
        globalSettings::maxLevel += 1;
        ASSERT_TRUE(keeper->saveDetails());
        restart();
    }
    const Record r = storedRecord();
    EXPECT_EQ(*r.find("oldKey"), Value::text("kept"));
    EXPECT_EQ(*r.find("oldNull"), Value::null());
    EXPECT_EQ(*r.find("oldNested"), Value::record(nested));
    EXPECT_EQ(globalSettings::maxLevel, 7);
}

// A downloaded information-pages file declared ISO-8859-1 is kept byte for byte through a save and
// a new start (it used to come back with U+FFFD for each byte that is not UTF-8).
TEST_F(SettingsRecord, ACachedTextInAnotherEncodingSurvivesSaveAndStart) {
    // The single byte e9 is a letter in ISO-8859-1 but not valid UTF-8 before "<". The escape ends
    // there because "<" is not a hex digit.
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root xmlFormatVersion=\"2\"><item>caf\xe9</item></root>";
    std::string tips = latin1;
    keeper->setPlayTipsText({[&] { return tips; }, [&](const std::string& t) { tips = t; }});
    ASSERT_TRUE(keeper->saveDetails());
    restart();
    // Emptied so that the text can only come back through the load. The owner is set again because
    // the restart comes between.
    tips.clear();
    keeper->setPlayTipsText({[&] { return tips; }, [&](const std::string& t) { tips = t; }});
    keeper->retrieveDetails();
    EXPECT_EQ(tips, latin1);
}

TEST_F(SettingsRecord, AWronglyTypedKeyKeepsItsMemberAndTracesOnlyTheKey) {
    // Three keys have the wrong kind and keep their defaults: 1, true and an empty language.
    // launchNum and UserName are well typed and still load, so one bad key does not stop the
    // others.
    storeRecord(with({{"maxLevel", Value::text("lots-of-levels")},
                      {"UserName", Value::text("Secret Sam")},
                      {"BG_Ground_Music_ON", Value::text("loud")},
                      {"launchNum", Value::integer(2)},
                      {"Language", Value::record(Record{})}}));
    keeper->retrieveDetails();
    EXPECT_EQ(globalSettings::maxLevel, 1);
    EXPECT_TRUE(globalSettings::BG_Ground_Music_ON);
    EXPECT_EQ(globalSettings::Language, "");
    EXPECT_EQ(globalSettings::launchNum, 2);
    EXPECT_EQ(globalSettings::UserName, "Secret Sam");
    EXPECT_TRUE(trace.contains("maxLevel"));
    EXPECT_TRUE(trace.contains("BG_Ground_Music_ON"));
    EXPECT_TRUE(trace.contains("Language"));
    // The trace may name a key but must not hold its value, since settings can contain personal
    // text such as the user name.
    for (const std::string& line : trace.recent()) {
        EXPECT_EQ(line.find("lots-of-levels"), std::string::npos) << line;
        EXPECT_EQ(line.find("Secret Sam"), std::string::npos) << line;
    }
}

TEST_F(SettingsRecord, ADamagedFileStartsWithDefaultsAndIsKeptAside) {
    globalSettings::maxLevel = 6;
    ASSERT_TRUE(keeper->saveDetails());
    const fs::path file = store.fileFor("appinfo");
    // Only the first half of the file is written back, so it ends in the middle of its JSON.
    std::string text = plat::readFile(file).value();
    { std::ofstream(file, std::ios::trunc) << text.substr(0, text.size() / 2); }
    restart();
    EXPECT_EQ(globalSettings::maxLevel, 1);
    EXPECT_TRUE(trace.contains("unreadable"));

    ASSERT_TRUE(keeper->saveDetails());
    // Once a save has succeeded, the damaged file exists under a numbered name and the normal name
    // holds a record that loads.
    EXPECT_TRUE(fs::exists(store.folder() / "appinfo.unreadable-1.json"));
    EXPECT_EQ(store.getLocal("appinfo").status, plat::SharedObjectStatus::Loaded);
}

TEST_F(SettingsRecord, AStoredObjWhichIsNotARecordRestoresNothingAndOtherDataKeysStay) {
    plat::Record data;
    // The settings live under "obj" inside the "appinfo" data. A number there cannot be restored
    // from, so the defaults stay. The next save puts a full record of 32 keys in its place and
    // leaves "other" as it was.
    data.set("obj", Value::integer(4));
    data.set("other", Value::text("x"));
    ASSERT_TRUE(store.save("appinfo", data));
    keeper->retrieveDetails();
    EXPECT_EQ(globalSettings::maxLevel, 1);
    EXPECT_TRUE(trace.contains("not a record"));
    ASSERT_TRUE(keeper->saveDetails());
    const plat::SharedObject o = store.getLocal("appinfo");
    EXPECT_EQ(*o.data.find("other"), Value::text("x"));
    EXPECT_EQ(storedRecord().size(), 32u);
}

// Disk full, refused or read-only folder: the save reports failure, nothing in memory or on disk
// is lost, a return to the menus does not bring back the older record, the next save writes all.
TEST_F(SettingsRecord, AFailedSaveLosesNoProgress) {
    for (int err : {ENOSPC, EROFS, EACCES, EIO}) {
        SCOPED_TRACE(err);
        globalSettings::restoreDefaults();
        // Starts each round with an empty fault hook and a record on disk, or none in the first
        // round. Level 3 is then saved as the older record to compare with.
        restart();
        globalSettings::maxLevel = 3;
        ASSERT_TRUE(keeper->saveDetails());

        // The hook returns an error number for the step that should fail and 0 for the rest.
        // Failing in the middle of the write covers the case where part of the new data is already
        // out.
        writer.setFaultHook(
            [err](plat::FileWriter::Step s) { return s == plat::FileWriter::Step::WriteMiddle ? err : 0; });
        // Drops the lines of earlier rounds, so the error found below belongs to this save.
        trace.clearRecent();
        globalSettings::maxLevel = 4;
        EXPECT_FALSE(keeper->saveDetails());
        EXPECT_TRUE(trace.contains("error saving data"));
        EXPECT_EQ(globalSettings::maxLevel, 4);
        EXPECT_EQ(*storedRecord().find("maxLevel"), Value::integer(3)) << "the old record is untouched";

        // The file still says 3. A plain load would undo the progress, so after a failed save the
        // member must keep its 4.
        keeper->retrieveDetails(); // a return to the menus
        EXPECT_EQ(globalSettings::maxLevel, 4);

        writer.setFaultHook(nullptr);
        ASSERT_TRUE(keeper->saveDetails());
        // The restart proves that 4 now comes from disk and not from memory.
        restart();
        EXPECT_EQ(globalSettings::maxLevel, 4);
    }
}

TEST_F(SettingsRecord, AStorageFolderThatCannotBeMadeStartsWithDefaults) {
    // The parent of the wanted folder is an ordinary file, so the folder cannot be created
    // whatever rights the test runs with.
    std::ofstream(scratch / "blocker") << "a file where the folder should be";
    plat::SharedObjectStore blocked(scratch / "blocker" / "sharedobjects", trace, writer);
    saveRetrieveDetails k(blocked, trace);
    k.retrieveDetails();
    EXPECT_EQ(globalSettings::maxLevel, 1);
    globalSettings::maxLevel = 2;
    // The save reports failure by its result and the trace, and the 2 in memory stays.
    EXPECT_FALSE(k.saveDetails());
    EXPECT_TRUE(trace.contains("error saving data"));
    EXPECT_EQ(globalSettings::maxLevel, 2);
}

TEST_F(SettingsRecord, AMissingStorageFolderIsMadeByTheFirstSave) {
    keeper->retrieveDetails();
    // Loading from a folder that does not exist must not create it. Only the save does.
    EXPECT_FALSE(fs::exists(store.folder()));
    EXPECT_EQ(globalSettings::maxLevel, 1);
    ASSERT_TRUE(keeper->saveDetails());
    EXPECT_TRUE(fs::exists(store.fileFor("appinfo")));
}

TEST_F(SettingsRecord, MainForwardsOnlyWhileAKeeperExists) {
    // No keeper is set yet, so both calls do nothing: no file appears and maxLevel stays 8.
    globalSettings::maxLevel = 8;
    main::saveData();
    main::loadData();
    EXPECT_FALSE(fs::exists(store.fileFor("appinfo")));

    // main gets a plain pointer and the fixture goes on owning the keeper.
    main::thesaveRetrieveDetails = keeper.get();
    main::saveData();
    // Overwritten after the save, so the 8 expected at the end must have been loaded from the
    // file.
    globalSettings::maxLevel = 2;
    main::loadData();
    EXPECT_EQ(globalSettings::maxLevel, 8);
}

} // namespace
