#pragma once
// The document class of the main timeline: the hub of the program. Long-lived services hang on
// its static members; the game side reaches back through them.
//
// Each static service is defined (and its operations implemented) next to the subsystem that
// builds it; the shell's start-up creates them in order.
#include <memory>

namespace plat::timeline {
class BitmapData;
}

namespace quorbit {

class saveRetrieveDetails;
class trackUsageApps;
class alertManager;
class playtipsloader;
class displayPreloadImage;
class audioXML;

class main {
public:
    // Settings record keeper; null until the shell's constructor creates it.
    static saveRetrieveDetails* thesaveRetrieveDetails;
    // The live analytics hook; null while the app is deactivated.
    static trackUsageApps* TallyhubTracker;
    static alertManager* myAlert;
    static playtipsloader* theplaytipsloader;
    static displayPreloadImage* thedisplayPreloadImage;
    // The menu audio player.
    static audioXML* sndEffects;

    // Write / read the settings record; do nothing while no record keeper exists.
    static void saveData();
    static void loadData();

    // The screen cover (displayPreloadImage.cpp): shows it (with a handed-in picture, which the
    // cover then owns) or removes it, and re-arms its removal. Nothing while no cover exists.
    static void showScreenShot(bool b_show = true, std::shared_ptr<plat::timeline::BitmapData> picture = nullptr);
    static void screenShotResetTimer();
};

} // namespace quorbit
