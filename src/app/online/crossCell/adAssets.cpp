/*
 * Puts an ad's loaded pictures into display clips and takes them out again, holding the clips by
 * weak reference so that a record does not own them.
 */
#include "app/online/crossCell/adAssets.h"

#include "platform/timeline/Container.h"

namespace quorbit {

using plat::timeline::Container;

namespace {
// A null picture still gets its clip remembered, so isImagesLoaded() tells that both clips were
// given and still exist, not that they hold pictures.
bool put(const std::shared_ptr<plat::timeline::DisplayObject>& picture, Container& clip,
         std::weak_ptr<Container>& remembered) {
    if (picture) clip.addChild(picture);
    remembered = std::static_pointer_cast<Container>(clip.shared_from_this());
    return true;
}
} // namespace

bool adAssets::adSmallImage(Container& clip) { return put(imageSmallAdAsset, clip, theParentSmallImage); }
bool adAssets::adLargeImage(Container& clip) { return put(imageLargeAdAsset, clip, theParentLargeImage); }

bool adAssets::isImagesLoaded() const { return !theParentSmallImage.expired() && !theParentLargeImage.expired(); }

// If either clip is gone, neither picture is taken out of its parent, but the references and the
// count are dropped all the same.
void adAssets::unloadChildren() {
    auto small = theParentSmallImage.lock();
    auto large = theParentLargeImage.lock();
    if (small && large) {
        if (imageSmallAdAsset && imageSmallAdAsset->parent() == small.get())
            small->removeChild(imageSmallAdAsset.get());
        if (imageLargeAdAsset && imageLargeAdAsset->parent() == large.get())
            large->removeChild(imageLargeAdAsset.get());
    }
    imageSmallAdAsset.reset();
    imageLargeAdAsset.reset();
    theParentSmallImage.reset();
    theParentLargeImage.reset();
    imageLoadedCount = 0;
}

} // namespace quorbit
