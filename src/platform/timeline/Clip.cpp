#include "platform/timeline/Clip.h"

#include <algorithm>
#include <string>

#include "platform/runtime/Trace.h"
#include "platform/timeline/DisplayEnv.h"

namespace plat::timeline {

namespace {

const TimelineDef& emptyTimeline() {
    static const TimelineDef empty = [] {
        TimelineDef t;
        t.buildIndex();
        return t;
    }();
    return empty;
}

const std::string& emptyString() {
    static const std::string s;
    return s;
}

constexpr int kLayerDepthStride = 1 << 16;

// Arrivals one run may work through when frame actions keep moving the playhead (two frames
// sending it to each other, say); the arrival still due then runs on the clip's next tick.
constexpr int kMaxArrivalsPerRun = 64;

} // namespace

Clip::Clip(DisplayEnv& env) : Container(Kind::Clip), env_(&env), timeline_(&emptyTimeline()) {}

Clip::Clip(DisplayEnv& env, SymbolPtr symbol)
    : Container(Kind::Clip), env_(&env), symbol_(std::move(symbol)), timeline_(&emptyTimeline()) {
    if (symbol_ && symbol_->clip() && symbol_->clip()->timeline.index.built) timeline_ = &symbol_->clip()->timeline;
    else if (symbol_ && symbol_->clip()) {
        // A symbol made without the library (tests, code): index a private copy.
        auto own = std::make_shared<Symbol>(*symbol_);
        std::get<ClipDef>(own->def).timeline.buildIndex();
        symbol_ = own;
        timeline_ = &symbol_->clip()->timeline;
    }
    layerKey_.assign(timeline_->layers.size(), -1);
    for (int li = 0; li < static_cast<int>(timeline_->layers.size()); ++li) placeLayer(li, 1);
}

Clip::~Clip() = default;

void Clip::play() { playing_ = true; }
void Clip::stop() { playing_ = false; }

bool Clip::gotoAndPlay(int frame) { return gotoFrame(frame, true); }
bool Clip::gotoAndStop(int frame) { return gotoFrame(frame, false); }
bool Clip::gotoAndPlay(std::string_view label) { return gotoLabel(label, true); }
bool Clip::gotoAndStop(std::string_view label) { return gotoLabel(label, false); }

void Clip::nextFrame() {
    if (frame_ < totalFrames()) gotoFrame(frame_ + 1, false);
    else stop();
}

void Clip::prevFrame() {
    if (frame_ > 1) gotoFrame(frame_ - 1, false);
    else stop();
}

bool Clip::gotoFrame(int frame, bool play) {
    if (destroyed()) return false;
    if (frame < 1 || frame > totalFrames()) {
        trace("has no frame " + std::to_string(frame) + " (1.." + std::to_string(totalFrames()) + ")");
        return false;
    }
    playing_ = play;
    if (frame == frame_ && !firstPending_) return true;
    moveTo(frame);
    return true;
}

bool Clip::gotoLabel(std::string_view label, bool play) {
    const int f = frameOfLabel(label);
    if (f < 0) {
        trace("has no label \"" + std::string(label) + "\"");
        return false;
    }
    return gotoFrame(f, play);
}

const std::string* Clip::frameLabel() const {
    for (const auto& l : timeline_->labels) {
        if (l.frame == frame_) return &l.name;
        if (l.frame > frame_) break;
    }
    return nullptr;
}

const std::string& Clip::currentLabel() const {
    const std::string* best = nullptr;
    for (const auto& l : timeline_->labels) {
        if (l.frame > frame_) break;
        best = &l.name;
    }
    return best ? *best : emptyString();
}

int Clip::frameOfLabel(std::string_view label) const {
    for (const auto& l : timeline_->labels)
        if (l.name == label) return l.frame;
    return -1;
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
    if (script) scripts_[frame] = std::move(script);
    else scripts_.erase(frame);
}

void Clip::tick() {
    if (destroyed()) return;
    if (firstPending_) {
        firstPending_ = false;
        arrivalDue_ = true;
        runArrivals();
        return;
    }
    if (arrivalDue_) {
        runArrivals(); // left over by a run that reached its bound
        return;
    }
    if (!playing_ || totalFrames() <= 1) return;
    moveTo(frame_ == totalFrames() ? 1 : frame_ + 1);
}

void Clip::moveTo(int frame) {
    firstPending_ = false;
    frame_ = frame;
    ++moves_;
    const std::uint64_t mark = moves_;
    for (int li = 0; li < static_cast<int>(timeline_->layers.size()); ++li) {
        placeLayer(li, frame);
        if (moves_ != mark || destroyed()) return;
    }
    arrivalDue_ = true;
    // A move made by an arrival's own work is run by the loop of that arrival, not nested in it.
    if (!inArrivals_) runArrivals();
}

void Clip::runArrivals() {
    inArrivals_ = true;
    for (int run = 0; arrivalDue_ && !destroyed(); ++run) {
        if (run == kMaxArrivalsPerRun) {
            if (!boundTraced_)
                trace("moved its playhead " + std::to_string(kMaxArrivalsPerRun) +
                      " times in one frame; the next arrival waits for the next frame");
            boundTraced_ = true;
            break;
        }
        arrivalDue_ = false;
        runArrival();
    }
    inArrivals_ = false;
}

void Clip::runArrival() {
    const std::uint64_t mark = moves_;
    if (env_->frameSound) {
        for (const FrameSound& sound : timeline_->soundsAt(frame_)) {
            env_->frameSound(sound.name, *this);
            if (moves_ != mark || destroyed()) return;
        }
    }
    for (const FrameAction& a : timeline_->actionsAt(frame_)) {
        switch (a.kind) {
        case FrameActionKind::Stop: stop(); break;
        case FrameActionKind::Play: play(); break;
        case FrameActionKind::Hide: setVisible(false); break;
        case FrameActionKind::GotoAndStop:
        case FrameActionKind::GotoAndPlay: {
            const bool playOn = a.kind == FrameActionKind::GotoAndPlay;
            if (a.targetLabel.empty()) gotoFrame(a.targetFrame, playOn);
            else gotoLabel(a.targetLabel, playOn);
            break;
        }
        case FrameActionKind::GotoLanguage: {
            const std::string lang = env_->language ? env_->language() : std::string();
            if (lang.empty() || frameOfLabel(lang) < 0) {
                stop();
                trace("has no frame for the language \"" + lang + "\"");
            } else {
                gotoLabel(lang, false);
            }
            break;
        }
        }
        if (moves_ != mark || destroyed()) return;
    }
    auto it = scripts_.find(frame_);
    if (it != scripts_.end()) {
        // Copy: the script may replace or remove itself.
        const std::function<void()> fn = it->second;
        fn();
    }
}

bool Clip::presentThroughout(int layer, const std::string& id, int keyA, int keyB) const {
    if (id.empty()) return false;
    const auto& keys = timeline_->layers[static_cast<std::size_t>(layer)].keys;
    const int lo = std::min(keyA, keyB), hi = std::max(keyA, keyB);
    for (int k = lo; k <= hi; ++k) {
        const auto& ps = keys[static_cast<std::size_t>(k)].placements;
        if (std::none_of(ps.begin(), ps.end(), [&](const Placement& p) { return p.id == id; })) return false;
    }
    return true;
}

int Clip::insertIndexFor(int depth) const {
    int at = 0;
    for (int i = 0; i < numChildren(); ++i) {
        const int d = children()[static_cast<std::size_t>(i)]->placedDepth();
        if (d >= 0 && d < depth) at = i + 1;
    }
    return at;
}

void Clip::placeLayer(int li, int frame) {
    const auto& layer = timeline_->layers[static_cast<std::size_t>(li)];
    const int newKey = timeline_->keyAt(li, frame);
    const int oldKey = layerKey_[static_cast<std::size_t>(li)];
    if (newKey == oldKey) {
        if (newKey >= 0 && layer.keys[static_cast<std::size_t>(newKey)].tween) tweenLayer(li, frame);
        return;
    }
    layerKey_[static_cast<std::size_t>(li)] = newKey;

    // Take this layer's instances out of the list; keep those whose span goes on.
    std::vector<Placed> mine;
    for (auto it = placed_.begin(); it != placed_.end();) {
        if (it->layer == li) {
            mine.push_back(std::move(*it));
            it = placed_.erase(it);
        } else {
            ++it;
        }
    }
    const Keyframe* key = newKey >= 0 ? &layer.keys[static_cast<std::size_t>(newKey)] : nullptr;
    const Keyframe* next = key && key->tween && static_cast<std::size_t>(newKey) + 1 < layer.keys.size()
                               ? &layer.keys[static_cast<std::size_t>(newKey) + 1]
                               : nullptr;
    std::vector<bool> reused(mine.size(), false);
    std::vector<Placed> now;
    if (key) {
        for (std::size_t pi = 0; pi < key->placements.size(); ++pi) {
            const Placement& p = key->placements[pi];
            const int depth = li * kLayerDepthStride + static_cast<int>(pi);
            DisplayPtr obj;
            for (std::size_t m = 0; m < mine.size(); ++m) {
                if (reused[m] || mine[m].placement->id != p.id || oldKey < 0) continue;
                if (!presentThroughout(li, p.id, oldKey, newKey)) continue;
                if (mine[m].object->parent() != this) continue; // taken away by code: not ours now
                reused[m] = true;
                obj = mine[m].object;
                break;
            }
            if (obj) {
                obj->applyAuthored(p);
                obj->setPlaced(li, depth);
            } else {
                obj = env_->instantiate(env_->library().find(p.symbol));
                if (!obj) continue;
                obj->setName(p.name);
                obj->applyAuthored(p);
                obj->setPlaced(li, depth);
                insertChild(obj, insertIndexFor(depth));
            }
            const Placement* to = nullptr;
            if (next)
                for (const auto& q : next->placements)
                    if (!p.id.empty() && q.id == p.id) to = &q;
            now.push_back(Placed{li, newKey, &p, to, obj});
        }
    }
    for (std::size_t m = 0; m < mine.size(); ++m) {
        if (reused[m]) continue;
        DisplayPtr gone = mine[m].object;
        if (gone->parent() == this) removeChild(gone.get());
        gone->destroy();
    }
    for (auto& p : now) placed_.push_back(std::move(p));
    if (key && key->tween) tweenLayer(li, frame);
}

void Clip::tweenLayer(int li, int frame) {
    const auto& keys = timeline_->layers[static_cast<std::size_t>(li)].keys;
    for (auto& p : placed_) {
        if (p.layer != li || !p.tweenTo) continue;
        const auto k = static_cast<std::size_t>(p.key);
        if (k + 1 >= keys.size()) continue;
        const int span = keys[k + 1].frame - keys[k].frame;
        const double t = span > 0 ? static_cast<double>(frame - keys[k].frame) / span : 0.0;
        p.object->applyAuthoredBlend(*p.placement, *p.tweenTo, t);
    }
}

void Clip::destroy() {
    playing_ = false;
    scripts_.clear();
    placed_.clear();
    Container::destroy();
}

void Clip::trace(std::string_view what) const {
    std::string line = "timeline: clip \"" + name() + "\"";
    if (symbol_ && !symbol_->className.empty()) line += " (" + symbol_->className + ")";
    line += " ";
    line += what;
    env_->trace().write(line);
}

} // namespace plat::timeline
