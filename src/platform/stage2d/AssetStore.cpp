/*
 * Turns queued paths into named textures, atlases, XML documents and byte strings. loadQueue()
 * expands the queue into items_, and a zero-delay timer then runs step() once per file; loadOne()
 * files each result under its name, except that atlas XML waits for finishLoad(), when all the
 * pictures are in. A generation number, raised by loadQueue() and cancel(), makes steps of an
 * older load return without effect. Callbacks may destroy the store, so step() checks a life token
 * after reporting progress.
 */
#include "platform/stage2d/AssetStore.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace plat::stage2d {

namespace {
std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool isImageExt(const std::string& ext) {
    static const std::set<std::string> exts{".png", ".jpg", ".jpeg", ".bmp", ".gif", ".webp"};
    return exts.count(ext) != 0;
}
template <class Map>
std::vector<std::string> namesWithPrefix(const Map& m, std::string_view prefix) {
    // The map is sorted, so names sharing a prefix lie together: start at the first name not below
    // it and stop at the first that differs. An empty prefix gives every name.
    std::vector<std::string> out;
    for (auto it = m.lower_bound(prefix); it != m.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}
} // namespace

// A scale of zero, below zero or NaN becomes 1.
AssetStore::AssetStore(Runtime& runtime, double textureScale, std::shared_ptr<GpuContext> context)
    : runtime_(runtime), scale_(textureScale > 0 ? textureScale : 1.0) {
    setContext(std::move(context));
}

AssetStore::~AssetStore() {
    life_.end();
    // The context is shared and may outlive the store, so it must not keep a listener that points
    // here.
    if (context_) context_->contextCreated.removeOwner(this);
}

void AssetStore::setContext(std::shared_ptr<GpuContext> context) {
    if (context_) context_->contextCreated.removeOwner(this);
    context_ = std::move(context);
    if (!context_) return;
    // The upload is posted to the loop, not run inside the context's own emit; the guard ties the
    // posted call to the store's life.
    context_->contextCreated.add(this, [this] { runtime_.loop().post(life_.guard([this] { restoreTextures(); })); });
}

void AssetStore::restoreTextures() {
    if (context_ && context_->renderer() && !context_->lost()) {
        // Several textures can share one source, which needs a single upload. Atlas pages are
        // visited separately because finishLoad() takes them out of textures_.
        std::set<TextureSource*> seen;
        auto upload = [&](const TextureRef& t) {
            if (!t || !t->source() || !seen.insert(t->source().get()).second) return;
            t->source()->gpu(*context_->renderer(), context_->generation());
        };
        for (auto& [n, t] : textures_) upload(t);
        for (auto& [n, a] : atlases_) upload(a->atlasTexture());
    }
    // Emitted even when the upload was skipped for want of a usable renderer.
    texturesRestored.emit();
}

void AssetStore::trace(const std::string& line) const { runtime_.trace().write(line); }

std::string AssetStore::nameOf(const fs::path& path) { return path.stem().string(); }

bool AssetStore::isPicture(const fs::path& path) { return isImageExt(lower(path.extension().string())); }

bool AssetStore::filesOf(const fs::path& fileOrFolder, std::vector<fs::path>& out) {
    std::error_code ec;
    // A path that is no folder, even a missing one, passes through unchecked; loadOne() reports it
    // if it cannot be read, and it still counts as progress.
    if (!fs::is_directory(fileOrFolder, ec)) {
        out.push_back(fileOrFolder);
        return true;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fileOrFolder, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
    // Directory order is unspecified, and load order decides which of two assets with the same
    // name and kind stays.
    std::sort(files.begin(), files.end());
    out.insert(out.end(), files.begin(), files.end());
    return !ec;
}

void AssetStore::enqueue(const fs::path& p) { queue_.push_back(p); }

bool AssetStore::enqueue(const Folders& folders, FolderRoot root, std::string_view relative) {
    auto p = root == FolderRoot::App ? folders.inApp(relative) : folders.inStorage(relative);
    if (!p) {
        trace("asset store: refused path " + std::string(relative));
        return false;
    }
    queue_.push_back(*p);
    return true;
}

void AssetStore::loadQueue(std::function<void(double)> onProgress) {
    // Expand folders now: every regular file directly inside, by name.
    items_.clear();
    for (const auto& p : queue_)
        if (!filesOf(p, items_)) trace("asset store: cannot list " + p.string());
    queue_.clear();
    done_ = 0;
    pendingAtlases_.clear();
    onProgress_ = std::move(onProgress);
    loading_ = true;
    // Starting while another load runs replaces it: its remaining files are dropped and its
    // callback gets no further reports.
    const std::uint64_t gen = ++loadGeneration_;
    timer_.start(runtime_.loop(), Duration::zero(), [this, gen] { step(gen); });
}

void AssetStore::step(std::uint64_t gen) {
    if (!loading_ || gen != loadGeneration_) return;
    const LifeToken alive = life_.token();
    if (done_ < items_.size()) {
        loadOne(items_[done_]);
        ++done_;
        // The extra 1 stands for the atlas stage. Three files report 0.25, 0.5 and 0.75 before the
        // final 1; an empty queue reports only 1.
        const double ratio = double(done_) / double(items_.size() + 1);
        if (onProgress_) {
            // Called through a copy, because cancel() inside the callback clears onProgress_ and
            // would destroy the function while it runs.
            auto f = onProgress_;
            f(ratio);
            // alive comes first: if the callback destroyed the store, no member may be read. The
            // other two tests catch a cancel and a new load begun inside the callback.
            if (!alive || !loading_ || gen != loadGeneration_) return;
        }
        timer_.start(runtime_.loop(), Duration::zero(), [this, gen] { step(gen); });
        return;
    }
    finishLoad();
    // All load state is reset before the last report, so the callback may start another load or
    // destroy the store; nothing here touches a member after it.
    loading_ = false;
    auto f = std::move(onProgress_);
    onProgress_ = nullptr;
    items_.clear();
    if (f) f(1.0);
}

void AssetStore::loadOne(const fs::path& path) {
    const std::string name = nameOf(path);
    const std::string ext = lower(path.extension().string());
    if (verbose_) trace("asset store: loading " + path.string());
    if (isImageExt(ext)) {
        PictureCache::Result r = pictures_->load(path);
        if (!r.picture) {
            trace("asset store: cannot " +
                  std::string(r.failure == PictureCache::Failure::Unreadable ? "read " : "decode ") + path.string() +
                  " (skipped)");
            return;
        }
        addTexture(name,
                   std::make_shared<Texture>(std::make_shared<TextureSource>(std::move(r.picture), name), scale_));
        return;
    }
    std::optional<std::string> data = readFile(path);
    if (!data) {
        trace("asset store: cannot read " + path.string() + " (skipped)");
        return;
    }
    if (ext == ".xml") {
        auto doc = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result r = doc->load_buffer(data->data(), data->size());
        if (!r) {
            trace("asset store: cannot parse " + path.string() + ": " + r.description() + " (skipped)");
            return;
        }
        // Atlases wait because their picture may come later in the queue, as when "a.xml" names
        // "b.png".
        if (std::string_view(doc->document_element().name()) == "TextureAtlas") {
            pendingAtlases_.emplace_back(name, std::move(doc));
            return;
        }
        addXml(name, std::move(doc));
        return;
    }
    addByteArray(name, std::move(*data));
}

void AssetStore::finishLoad() {
    for (auto& [name, doc] : pendingAtlases_) {
        const pugi::xml_node root = doc->document_element();
        // Only the bare name of imagePath counts: "img/tiles.png" looks for the texture "tiles".
        // If there is none, the atlas's own name is tried.
        std::string textureName = root.attribute("imagePath") ? nameOf(root.attribute("imagePath").as_string()) : name;
        TextureRef tex = getTexture(textureName);
        if (!tex && textureName != name) tex = getTexture(name);
        if (!tex) {
            trace("asset store: no picture for atlas " + name + " (skipped)");
            continue;
        }
        // The page now belongs to its atlas: a frame named like the picture (the background
        // tile "bgtile" in "bgtile.png") is the frame, never the whole padded page.
        for (const std::string& n : {textureName, name})
            if (auto it = textures_.find(n); it != textures_.end() && it->second == tex) textures_.erase(it);
        auto atlas = std::make_unique<TextureAtlas>(tex, root);
        for (const auto& s : atlas->skipped()) trace("asset store: atlas " + name + ": bad frame \"" + s + "\"");
        atlases_[name] = std::move(atlas);
        if (keepAtlasXml_) xmls_[name] = std::move(doc);
    }
    pendingAtlases_.clear();
}

void AssetStore::cancel() {
    queue_.clear();
    items_.clear();
    pendingAtlases_.clear();
    loading_ = false;
    onProgress_ = nullptr;
    // A step() that is now inside its callback sees the change on return and stops, even if a new
    // load has set loading_ again.
    ++loadGeneration_;
    timer_.cancel();
}

void AssetStore::purge() {
    // Stop the load first, so no later step puts assets into the emptied maps.
    cancel();
    for (auto& [n, t] : textures_) t->dispose();
    for (auto& [n, a] : atlases_) a->dispose();
    textures_.clear();
    atlases_.clear();
    xmls_.clear();
    bytes_.clear();
}

TextureRef AssetStore::getTexture(std::string_view name) const {
    // A texture of its own hides an atlas frame of the same name; among atlases, the first by name
    // that has the frame wins.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    for (const auto& [n, a] : atlases_)
        if (auto t = a->texture(name)) return t;
    return nullptr;
}

std::vector<std::string> AssetStore::getTextureNames(std::string_view prefix) const {
    // The set merges a name held both as a texture and as a frame, and sorts across all atlases.
    std::set<std::string> names;
    for (auto& n : namesWithPrefix(textures_, prefix)) names.insert(n);
    for (const auto& [n, a] : atlases_)
        for (auto& s : a->names(prefix)) names.insert(s);
    return {names.begin(), names.end()};
}

std::vector<TextureRef> AssetStore::getTextures(std::string_view prefix) const {
    std::vector<TextureRef> out;
    // The order is that of text, not of numbers: with prefix "run", "run10" comes before "run2",
    // so frame numbers need equal width.
    for (const auto& n : getTextureNames(prefix))
        if (isSequenceFrameName(n, prefix)) out.push_back(getTexture(n));
    return out;
}

const TextureAtlas* AssetStore::getTextureAtlas(std::string_view name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second.get();
}

// The pointer holds no share of the document, so it lasts only while the store or another holder
// keeps it.
const pugi::xml_document* AssetStore::getXml(std::string_view name) const { return getXmlShared(name).get(); }

std::shared_ptr<const pugi::xml_document> AssetStore::getXmlShared(std::string_view name) const {
    auto it = xmls_.find(name);
    return it == xmls_.end() ? nullptr : it->second;
}

std::vector<std::string> AssetStore::getXmlNames(std::string_view prefix) const {
    return namesWithPrefix(xmls_, prefix);
}

// Points into the map: adding other names leaves it valid, removing this entry or purge() ends it,
// and addByteArray() with the same name changes the bytes it shows.
const std::string* AssetStore::getByteArray(std::string_view name) const {
    auto it = bytes_.find(name);
    return it == bytes_.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetStore::getByteArrayNames(std::string_view prefix) const {
    return namesWithPrefix(bytes_, prefix);
}

// A null texture is ignored. A replaced one is not disposed, so images holding it go on drawing
// it.
void AssetStore::addTexture(const std::string& name, TextureRef texture) {
    if (!texture) return;
    if (auto it = textures_.find(name); it != textures_.end() && it->second != texture) {
        if (verbose_) trace("asset store: replacing texture " + name);
    }
    textures_[name] = std::move(texture);
}

void AssetStore::addXml(const std::string& name, std::unique_ptr<pugi::xml_document> xml) {
    if (xml) xmls_[name] = std::move(xml);
}

void AssetStore::addByteArray(const std::string& name, std::string bytes) { bytes_[name] = std::move(bytes); }

void AssetStore::removeTexture(std::string_view name, bool dispose) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    if (dispose) it->second->dispose();
    textures_.erase(it);
}

void AssetStore::removeTextureAtlas(std::string_view name, bool dispose) {
    auto it = atlases_.find(name);
    if (it == atlases_.end()) return;
    // Taken before the atlas goes, and afterwards only compared, never dereferenced. It finds the
    // entries in textures_ that use the same page under whatever name.
    const TextureSource* src = it->second->atlasTexture() ? it->second->atlasTexture()->source().get() : nullptr;
    if (dispose) it->second->dispose();
    atlases_.erase(it);
    std::erase_if(textures_, [&](const auto& e) { return e.second->source().get() == src; });
    removeXml(name);
}

void AssetStore::removeXml(std::string_view name) {
    if (auto it = xmls_.find(name); it != xmls_.end()) xmls_.erase(it);
}

void AssetStore::removeByteArray(std::string_view name) {
    if (auto it = bytes_.find(name); it != bytes_.end()) bytes_.erase(it);
}

} // namespace plat::stage2d
