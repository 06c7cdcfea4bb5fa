#include "app/shell/onlineBridge.h"

#include "app/shell/globalSettings.h"

namespace quorbit::onlineBridge {

void toOnline(onlineSettings& s) {
    s.theURL = globalSettings::theURL;
    s.orginaltheURL = globalSettings::orginaltheURL;
    s.testURL = globalSettings::testURL;
    s.nameAppUpdateFolder = globalSettings::nameAppUpdateFolder;
    s.Language = globalSettings::Language;
    s.videosVersion = globalSettings::videosVersion;
    s.playTipsUpdated = globalSettings::playTipsUpdated;
    s.launchNum = globalSettings::launchNum;
    s.b_showVersionInfo = globalSettings::b_showVersionInfo;
    s.b_firstTimeStarted = globalSettings::b_firstTimeStarted;
    s.AcceptLicence = globalSettings::AcceptLicence;
    s.licenceVersion = globalSettings::licenceVersion;
    s.g_VideoDownloadFeatureOn = globalSettings::g_VideoDownloadFeatureOn;
}

void fromOnline(const onlineSettings& s) {
    globalSettings::theURL = s.theURL;
    globalSettings::videosVersion = s.videosVersion;
    globalSettings::playTipsUpdated = s.playTipsUpdated;
    globalSettings::launchNum = s.launchNum;
    globalSettings::b_showVersionInfo = s.b_showVersionInfo;
    globalSettings::b_firstTimeStarted = s.b_firstTimeStarted;
    globalSettings::AcceptLicence = s.AcceptLicence;
    globalSettings::licenceVersion = s.licenceVersion;
}

} // namespace quorbit::onlineBridge
