#pragma once
// The caterpillar's path: its path pieces in the order the head laid them, oldest first; the
// last is the head's. Every body part finds its piece and its progress on it from its fixed
// distance behind the head, with one index computed from that distance (no search); the tail's
// lookup drops the pieces more than one behind its own, so the list stays a few pieces long.
#include <memory>
#include <utility>
#include <vector>

namespace quorbit {

class caterpillarTurn;

class tilesTweenList {
public:
    using piece = std::shared_ptr<caterpillarTurn>;

    void addTweenTile(piece p) { lstTweenTiles.push_back(std::move(p)); }
    // (piece, progress) for a part `distance` tiles behind a head at progress `headProgress` on
    // the last piece; `own` is the part's own progress (the head's, at distance 0). A distance
    // reaching past the oldest piece gives the oldest piece (the build always lays enough).
    std::pair<piece, double> getTweenTileAndTime(double headProgress, double own, double distance, bool isTail);
    // The newest piece (the head's), or null.
    caterpillarTurn* last() const { return lstTweenTiles.empty() ? nullptr : lstTweenTiles.back().get(); }
    void destroy() { lstTweenTiles.clear(); }

    std::vector<piece> lstTweenTiles;
};

} // namespace quorbit
