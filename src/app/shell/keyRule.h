#pragma once
// What the device's back or Home key does on each screen state of the main timeline.
//
//   exit dialog armed (level menu, game, lost-context frames): the dialog plays, or, while it
//       shows, confirms the return to the main menu; before the dialog has loaded nothing happens
//   main menu ("mommyMenu1") with its controller: the key is offered to the menu; when the menu
//       does not take it (or has no controller yet) the app exits
//   frames 1 to 16 (start-up, intro, content update, menu preload): the app exits
// Every exit is asked of the screen-pinning check first; a pinned screen drops it.
#include <string>
#include <string_view>
#include <vector>

namespace quorbit {

struct keyRule {
    enum class action { ignore, playExitDialog, offerToMainMenu, exitUnlessPinned };

    struct state {
        int frame = 1; // current frame of the main timeline
        std::string_view label; // label of the current frame ("" when none)
        bool exitDialogArmed = false; // b_exitAnimationForAndroid
        bool exitDialogReady = false; // the dialog exists and its clip has loaded
        bool mainMenuExists = false; // a main-menu controller exists
    };

    static action forState(const state& s);
    // After the key was offered to the main menu: its answer.
    static action afterMainMenu(bool handled) { return handled ? action::ignore : action::exitUnlessPinned; }
    static constexpr int kLastExitFrame = 16;
};

// The invoke (start) arguments: a link of the sibling app begins with "pennowick" and contains
// "://drumlet". Once a start was seen as such it stays so for the run.
struct launchArguments {
    static bool fromSiblingApp(const std::vector<std::string>& arguments);
};

} // namespace quorbit
