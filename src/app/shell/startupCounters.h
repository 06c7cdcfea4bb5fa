#pragma once
// The one-time settings migrations and the launch count of a start.
namespace quorbit {

// Which of the two one-time migrations run at this start. Each clears the accepted terms of use
// and the stored information-pages text, asks for the agreement again and saves; the first
// raises b_resetSettingsVersion from 3 to 4, the second b_resetSettingsVersionNewVariable from 1
// to 2. A fresh install runs both.
struct settingsMigrations {
    bool first = false;
    bool second = false;
    static settingsMigrations due(int b_resetSettingsVersion, int b_resetSettingsVersionNewVariable) {
        return {b_resetSettingsVersion == 3, b_resetSettingsVersionNewVariable == 1};
    }
};

// The launch count goes up by one per start until it reaches 3 (the main menu's opening takes it
// from 3 to 4 once).
struct launchCounter {
    static int atStart(int launchNum) { return launchNum < 3 ? launchNum + 1 : launchNum; }
    static int atMainMenu(int launchNum) { return launchNum == 3 ? 4 : launchNum; }
};

} // namespace quorbit
