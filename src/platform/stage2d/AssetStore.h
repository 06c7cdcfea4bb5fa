#pragma once
// The asset store of the GPU stage: loads textures, texture atlases, XML and raw files from the
// application or storage folder and keeps them by name.
//
// Names: the file name without folder and extension ("assets/glint/mazes.xml" -> "mazes",
// "Very Final Target Sparkle.spj" -> "Very Final Target Sparkle"). A later file of the same name
// replaces an earlier one of the same kind.
// Kinds, by extension: .png .jpg .jpeg .bmp .gif .webp -> texture; .xml -> XML, kept parsed,
// except that an XML whose root is <TextureAtlas> (Sparrow format, see TextureAtlas.h) becomes an
// atlas over the texture named by its imagePath (else by its own name), and that picture is
// then the atlas's page, no longer a texture of its own (so a frame may bear the picture's
// name); the atlas XML stays available as XML too unless setKeepAtlasXml(false); anything
// else -> bytes.
// Texture scale: source pixels per point of every texture made here (4 for the game store).
//
// Loading: enqueue() files or whole folders (every regular file directly inside, by name order),
// then loadQueue(onProgress). Work is spread over loop turns, one file per turn, so frames go on
// between files. onProgress gets ratios in (0, 1) as files are done and exactly 1 once, last,
// after the atlases are built; a file that cannot be read or decoded is skipped with a trace line
// and still counts, so the report of 1 always comes. cancel() drops what is left of the queue
// (no further reports); purge() disposes every asset and cancels. onProgress may call cancel(),
// purge() or destroy the store's owner.
//
// Pictures: decoded through a PictureCache. Given the program's (setPictureCache), a picture
// file unchanged since an earlier store decoded it is neither read nor decoded again and shares
// that store's GPU copy; without one, each store decodes its own.
//
// Lost GPU context: given a GpuContext, the store hears its contextCreated event, uploads its
// textures again from their kept pixels (when a renderer exists) and then emits texturesRestored
// on a later loop turn.
//
// Disposed textures (removeTexture with dispose, purge) draw nothing where images still show them.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/PictureCache.h"
#include "platform/stage2d/Texture.h"
#include "platform/stage2d/TextureAtlas.h"
#include "platform/storage/Folders.h"

namespace plat::stage2d {

enum class FolderRoot { App, Storage };

class AssetStore {
public:
    AssetStore(Runtime& runtime, double textureScale = 1.0, std::shared_ptr<GpuContext> context = nullptr);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    double scale() const { return scale_; }
    void setVerbose(bool v) { verbose_ = v; }
    void setKeepAtlasXml(bool k) { keepAtlasXml_ = k; }
    void setContext(std::shared_ptr<GpuContext> context);
    // The cache to decode pictures through (not owned; it outlives the store); null: our own.
    void setPictureCache(PictureCache* cache) { pictures_ = cache ? cache : &ownPictures_; }

    // Queue a file or a folder by absolute path.
    void enqueue(const std::filesystem::path& fileOrFolder);
    // Queue a file or folder under a root; false (nothing queued) when the path is refused by
    // confinement (absolute, "..", outside the root).
    bool enqueue(const Folders& folders, FolderRoot root, std::string_view relative);
    std::size_t numQueuedAssets() const { return queue_.size(); }

    void loadQueue(std::function<void(double)> onProgress);
    bool isLoading() const { return loading_; }
    void cancel();
    void purge();

    // Lookups.
    TextureRef getTexture(std::string_view name) const;
    // The frames of a sequence: textures named prefix + digits only, sorted by name.
    std::vector<TextureRef> getTextures(std::string_view prefix) const;
    // Every texture name (atlas frames included) beginning with prefix, sorted.
    std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
    const TextureAtlas* getTextureAtlas(std::string_view name) const;
    const pugi::xml_document* getXml(std::string_view name) const;
    // The same document, shared: it stays valid after the store drops or replaces it.
    std::shared_ptr<const pugi::xml_document> getXmlShared(std::string_view name) const;
    std::vector<std::string> getXmlNames(std::string_view prefix = {}) const;
    const std::string* getByteArray(std::string_view name) const;
    std::vector<std::string> getByteArrayNames(std::string_view prefix = {}) const;

    void addTexture(const std::string& name, TextureRef texture);
    void addXml(const std::string& name, std::unique_ptr<pugi::xml_document> xml);
    void addByteArray(const std::string& name, std::string bytes);

    void removeTexture(std::string_view name, bool dispose = true);
    // Removes the atlas, its picture's texture entry and its XML.
    void removeTextureAtlas(std::string_view name, bool dispose = true);
    void removeXml(std::string_view name);
    void removeByteArray(std::string_view name);

    Signal<> texturesRestored;

    // The asset name of a path: file name without folder and extension.
    static std::string nameOf(const std::filesystem::path& path);

private:
    void step(std::uint64_t generation);
    void loadOne(const std::filesystem::path& path);
    void finishLoad();
    void restoreTextures();
    void trace(const std::string& line) const;

    Runtime& runtime_;
    double scale_;
    bool verbose_ = false, keepAtlasXml_ = true;
    std::shared_ptr<GpuContext> context_;
    PictureCache ownPictures_{0};
    PictureCache* pictures_ = &ownPictures_;
    std::vector<std::filesystem::path> queue_;
    // Running load.
    std::vector<std::filesystem::path> items_;
    std::size_t done_ = 0;
    std::function<void(double)> onProgress_;
    bool loading_ = false;
    std::uint64_t loadGeneration_ = 0;
    Timer timer_;
    std::vector<std::pair<std::string, std::unique_ptr<pugi::xml_document>>> pendingAtlases_;

    std::map<std::string, TextureRef, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<TextureAtlas>, std::less<>> atlases_;
    std::map<std::string, std::shared_ptr<const pugi::xml_document>, std::less<>> xmls_;
    std::map<std::string, std::string, std::less<>> bytes_;
    Lifetime life_;
};

} // namespace plat::stage2d
