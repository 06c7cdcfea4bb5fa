/*
 * Pins down what the usage hook exposes to its callers: the text behind each listed event name,
 * the key and mode kept by startTracking, and the numbers a report carries when the caller gives
 * none. The names are compared straight from the static members. The reports are caught by a
 * subclass that overrides the virtual customevent, so no tracking service takes part.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/common/Tallyhub/eventNames.h"
#include "app/common/Tallyhub/trackUsageApps.h"

using namespace quorbit;

namespace {

// The two exceptions are sound and info_button, whose values start with a capital: "Sound" and
// "Info_button".
TEST(AnalyticsHook, EventNamesAreTheMemberNamesButTwo) {
    const std::pair<const std::string&, const char*> table[] = {
        {eventNames::Background_music, "Background_music"},
        {eventNames::sound, "Sound"},
        {eventNames::Home_button_OnOff, "Home_button_OnOff"},
        {eventNames::Clickables, "Clickables"},
        {eventNames::Cross_sell_Main, "Cross_sell_Main"},
        {eventNames::Cross_sell_Website, "Cross_sell_Website"},
        {eventNames::info_button, "Info_button"},
        {eventNames::Privacy_statement_link, "Privacy_statement_link"},
        {eventNames::Varnel, "Varnel"},
        {eventNames::Name_Plate, "Name_Plate"},
        {eventNames::Start_Story, "Start_Story"},
        {eventNames::Finish_Story, "Finish_Story"},
        {eventNames::Internet_error, "Internet_error"},
        {eventNames::Home_button, "Home_button"},
        {eventNames::Mirror_button, "Mirror_button"},
        {eventNames::Download_new_content, "Download_new_content"},
        {eventNames::Varnel_Info, "Varnel_Info"},
        {eventNames::Baby_gate_exit, "Baby_gate_exit"},
        {eventNames::EULA_decline, "EULA_decline"},
        {eventNames::PrivacyAndLegal_tab, "PrivacyAndLegal_tab"},
        {eventNames::website, "website"},
        {eventNames::Language, "Language"},
        {eventNames::start_Level, "start_Level"},
        {eventNames::end_Level, "end_Level"},
        {eventNames::QRB_MAZE_Incorrect, "QRB_MAZE_Incorrect"},
        {eventNames::QRB_LEAF_Incorrect, "QRB_LEAF_Incorrect"},
        {eventNames::USLanguage, "USLanguage"},
    };
    for (const auto& [member, value] : table) EXPECT_EQ(member, value);
}

// A spy as tests of the senders use it: the hook's reports are virtual.
struct Spy : trackUsageApps {
    void customevent(const std::string& name, int level, int value) override {
        got = name + " " + std::to_string(level) + " " + std::to_string(value);
    }
    // Holds the last report only; each call overwrites it, so check it before sending the next.
    std::string got;
};

TEST(AnalyticsHook, KeepsKeyAndModeAndReportsWithNotGivenArguments) {
    trackUsageApps idle;
    EXPECT_EQ(idle.productKey(), "");
    EXPECT_EQ(idle.mode(), "");
    idle.startTracking("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(idle.productKey(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(idle.mode(), "production");
    // A second start replaces the mode, which was "production" when only a key was given.
    idle.startTracking("k", "test", "5.0.0");
    EXPECT_EQ(idle.mode(), "test");
    idle.customevent(eventNames::Home_button); // records nothing, fails nothing
    idle.destroy();

    Spy spy;
    // The call goes through the base type because default arguments come from the static type: the
    // override declares none, and -1 -1 is filled in from trackUsageApps.
    trackUsageApps& hook = spy;
    hook.customevent(eventNames::Home_button);
    EXPECT_EQ(spy.got, "Home_button -1 -1");
    hook.customevent(eventNames::QRB_MAZE_Incorrect, 2, 5);
    EXPECT_EQ(spy.got, "QRB_MAZE_Incorrect 2 5");
}

} // namespace
