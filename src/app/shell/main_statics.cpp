#include "app/shell/main.h"

namespace quorbit {

saveRetrieveDetails* main::thesaveRetrieveDetails = nullptr;
trackUsageApps* main::TallyhubTracker = nullptr;
alertManager* main::myAlert = nullptr;
playtipsloader* main::theplaytipsloader = nullptr;
displayPreloadImage* main::thedisplayPreloadImage = nullptr;
audioXML* main::sndEffects = nullptr;

} // namespace quorbit
