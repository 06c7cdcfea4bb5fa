/*
 * Turns a distance behind the head into a path piece and a progress on it, counting back from the
 * end of the list.
 */
#include "app/caterpillar/tilesTweenList.h"

#include <cmath>

#include "app/caterpillar/caterpillarTurn.h"

namespace quorbit {

std::pair<tilesTweenList::piece, double> tilesTweenList::getTweenTileAndTime(double headProgress, double own,
                                                                             double distance, bool isTail) {
    if (lstTweenTiles.empty()) return {nullptr, own};
    const int count = int(lstTweenTiles.size());
    if (distance == 0) return {lstTweenTiles.back(), own};
    if (distance < headProgress) return {lstTweenTiles.back(), headProgress - distance};
    // With 5 pieces, headProgress 0.25 and distance 1.5, e is 1.25 and k is 2, which gives piece 2
    // at progress 0.75.
    const double e = distance - headProgress;
    const int k = int(std::ceil(e));
    int index = count - 1 - k;
    double progress = k - e;
    if (index < 0) { // fewer pieces than the body needs: the oldest one, from its start
        index = 0;
        progress = 0;
    }
    piece found = lstTweenTiles[std::size_t(index)];
    // One piece before the tail's stays. found shares ownership, so erasing cannot free it.
    if (isTail && index > 1) lstTweenTiles.erase(lstTweenTiles.begin(), lstTweenTiles.begin() + (index - 1));
    return {found, progress};
}

} // namespace quorbit
