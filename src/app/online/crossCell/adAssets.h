#pragma once
// One cross-sell ad as the updater read it: its id and link, where its two pictures are stored
// (or packaged), how many are stored and loaded, the loaded pictures and the clips they were put
// in. Only pictures are ever shown: no code is taken from downloaded content.
#include <memory>
#include <string>

namespace plat::timeline {
class Container;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

struct adAssets {
    std::string id;
    int imageLoadedCount = 0; // pictures loaded in this run
    std::string imageSmallAdAssetLocation, imageLargeAdAssetLocation;
    int downloadCount = 0; // pictures stored; 2 = the ad is usable
    std::shared_ptr<plat::timeline::DisplayObject> imageSmallAdAsset, imageLargeAdAsset;
    std::weak_ptr<plat::timeline::Container> theParentLargeImage, theParentSmallImage;
    std::string theURL;
    bool internalAsset = false; // the pictures are packaged files

    // Puts the banner (large) picture into a clip and remembers the clip. True.
    bool adSmallImage(plat::timeline::Container& clip);
    bool adLargeImage(plat::timeline::Container& clip);
    bool isImagesLoaded() const;
    // Takes both pictures out of their clips (when both are remembered) and forgets them.
    void unloadChildren();
};

} // namespace quorbit
