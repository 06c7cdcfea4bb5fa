/*
 * Moves a clip's playhead and turns the keyframes it lands on into children. Each frame change
 * goes through moveTo, which places the layers one by one and then has runArrivals work off the
 * frame's sounds, actions and script. Code called on the way may move the playhead again, so the
 * loops that call out keep a copy of moves_ and give up once it differs. firstPending_,
 * arrivalDue_ and inArrivals_ decide whether a frame's work runs now, on a later tick, or in a
 * loop further up the stack.
 */
#include "platform/timeline/Clip.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/runtime/Trace.h"
#include "platform/timeline/DisplayEnv.h"

namespace plat::timeline {

namespace {

// Fallback that keeps timeline_ from being null. It is static because clips hold a plain pointer
// to it, and its index is built so that lookups work as on any other timeline.
const TimelineDef& emptyTimeline() {
    static const TimelineDef empty = [] {
        TimelineDef t;
        t.buildIndex();
        return t;
    }();
    return empty;
}

// currentLabel returns a reference, so its "no label" answer needs a string that outlives the
// call.
const std::string& emptyString() {
    static const std::string s;
    return s;
}

// Placed depth is layer * 65536 + index in the keyframe: layer 2, placement 3 gives 131075. A
// higher layer thus sorts above a lower one as long as a keyframe lists no more than 65536
// placements.
constexpr int kLayerDepthStride = 1 << 16;
// Marks, for one pass, the instances a key change removes.
constexpr int kGoneDepth = -2;

// Arrivals one run may work through when frame actions keep moving the playhead (two frames
// sending it to each other, say); the arrival still due then runs on the clip's next tick.
constexpr int kMaxArrivalsPerRun = 64;

} // namespace

Clip::Clip(DisplayEnv& env) : Container(Kind::Clip), env_(&env), timeline_(&emptyTimeline()) {}

// timeline_ points into the symbol, so symbol_ has to be held for as long as the clip lives; the
// same goes for the Placement pointers kept in placed_.
Clip::Clip(DisplayEnv& env, SymbolPtr symbol, std::shared_ptr<const SymbolLibrary> home)
    : Container(Kind::Clip), env_(&env), symbol_(std::move(symbol)), home_(std::move(home)),
      timeline_(&emptyTimeline()) {
    if (symbol_ && symbol_->clip() && symbol_->clip()->timeline.index.built) timeline_ = &symbol_->clip()->timeline;
    else if (symbol_ && symbol_->clip()) {
        // A symbol made without the library (tests, code): index a private copy.
        auto own = std::make_shared<Symbol>(*symbol_);
        // The index is built in the copy because the symbol passed in may be shared. symbol_ then
        // switches to the copy, which keeps timeline_ valid.
        std::get<ClipDef>(own->def).timeline.buildIndex();
        symbol_ = own;
        timeline_ = &symbol_->clip()->timeline;
    }
    // -1 stands for "no keyframe applied", so the placing below sees a change on each layer that
    // has a key at frame 1.
    layerKey_.assign(timeline_->layers.size(), -1);
    placed_.resize(timeline_->layers.size());
    // Places children only. firstPending_ stays true, which leaves frame 1's sounds, actions and
    // script to the first tick or an earlier goto.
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

// The range is checked before playing_ is touched, so a refused goto leaves the play state alone.
bool Clip::gotoFrame(int frame, bool play) {
    if (destroyed()) return false;
    if (frame < 1 || frame > totalFrames()) {
        trace("has no frame " + std::to_string(frame) + " (1.." + std::to_string(totalFrames()) + ")");
        return false;
    }
    playing_ = play;
    // Before the first tick, a goto to frame 1 must still go through moveTo, or frame 1's work
    // would not run at once. The layers already hold that frame's keys, so no child is made twice.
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

// With labels at frames 1, 10 and 20 and the playhead on 12, this gives the label of frame 10,
// while frameLabel gives null. Both stop early and so rely on labels being in ascending order.
const std::string& Clip::currentLabel() const {
    const std::string* best = nullptr;
    for (const auto& l : timeline_->labels) {
        if (l.frame > frame_) break;
        best = &l.name;
    }
    return best ? *best : emptyString();
}

// When a name is listed twice, the first entry wins.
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
    // Tested before playing_, so a clip that has been stopped in the meantime still runs the
    // arrival it owes.
    if (arrivalDue_) {
        runArrivals(); // left over by a run that reached its bound
        return;
    }
    if (!playing_ || totalFrames() <= 1) return;
    moveTo(frame_ == totalFrames() ? 1 : frame_ + 1);
}

void Clip::moveTo(int frame) {
    // This arrival takes the place of the one the first tick would have run: a goto to frame 5
    // before that tick skips frame 1's sounds, actions and script.
    firstPending_ = false;
    frame_ = frame;
    ++moves_;
    // Placing makes, changes and destroys objects, which can lead to another goto. That inner move
    // has then placed its own newer frame on the layers, and carrying on here would put the older
    // frame back over it.
    const std::uint64_t mark = moves_;
    for (int li = 0; li < static_cast<int>(timeline_->layers.size()); ++li) {
        placeLayer(li, frame);
        if (moves_ != mark || destroyed()) return;
    }
    arrivalDue_ = true;
    // A move made by an arrival's own work is run by the loop of that arrival, not nested in it.
    if (!inArrivals_) runArrivals();
}

// The loop replaces recursion: a goto made inside runArrival only sets arrivalDue_ again, and the
// next round picks it up.
void Clip::runArrivals() {
    inArrivals_ = true;
    for (int run = 0; arrivalDue_ && !destroyed(); ++run) {
        // Rounds 0 to 63 do work. On reaching 64 the loop leaves arrivalDue_ set, and tick uses
        // that to resume. The trace is written once per clip, not on each frame.
        if (run == kMaxArrivalsPerRun) {
            if (!boundTraced_)
                trace("moved its playhead " + std::to_string(kMaxArrivalsPerRun) +
                      " times in one frame; the next arrival waits for the next frame");
            boundTraced_ = true;
            break;
        }
        // Cleared before the work runs; clearing it afterwards would lose a goto made by that
        // work.
        arrivalDue_ = false;
        runArrival();
    }
    inArrivals_ = false;
}

// Each step that can move the playhead is followed by a check of moves_, since the rest of the
// work belongs to a frame that is no longer current. A goto to the current frame leaves moves_ as
// it was, so the following actions still run.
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
        case FrameActionKind::Stop:
            stop();
            break;
        case FrameActionKind::Play:
            play();
            break;
        case FrameActionKind::Hide:
            setVisible(false);
            break;
        case FrameActionKind::GotoAndStop:
        case FrameActionKind::GotoAndPlay: {
            const bool playOn = a.kind == FrameActionKind::GotoAndPlay;
            if (a.targetLabel.empty()) gotoFrame(a.targetFrame, playOn);
            else gotoLabel(a.targetLabel, playOn);
            break;
        }
        case FrameActionKind::GotoLanguage: {
            // Without a language hook the name is empty, which is handled like a language that has
            // no label: the clip stops where it is.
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

// Brings one layer to the key that covers the frame, in this order: match old instances to the new
// placements, remove those left over, insert the new ones. Removal comes before insertion because
// the insert positions are list indices, which a later removal would shift.
void Clip::placeLayer(int li, int frame) {
    const auto l = static_cast<std::size_t>(li);
    const auto& layer = timeline_->layers[l];
    const int newKey = timeline_->keyAt(li, frame);
    const int oldKey = layerKey_[l];
    // Within the same key the children are left alone unless it tweens, so changes made by code
    // last until the next key change.
    if (newKey == oldKey) {
        if (newKey >= 0 && layer.keys[static_cast<std::size_t>(newKey)].tween) tweenLayer(li, frame);
        return;
    }
    layerKey_[l] = newKey;
    if (!scratch_) scratch_ = std::make_unique<PlaceScratch>();
    PlaceScratch& sc = *scratch_;
    std::vector<Placed>& mine = placed_[l]; // the instances of the key before
    std::vector<Placed>& now = sc.now;
    now.clear();
    const Keyframe* key = newKey >= 0 ? &layer.keys[static_cast<std::size_t>(newKey)] : nullptr;
    // The last key of a layer has nothing to blend towards, so next stays null even when that key
    // is marked as a tween.
    const Keyframe* next = key && key->tween && static_cast<std::size_t>(newKey) + 1 < layer.keys.size()
                               ? &layer.keys[static_cast<std::size_t>(newKey) + 1]
                               : nullptr;
    sc.reused.assign(mine.size(), 0);
    sc.byId.clear();
    bool byIdBuilt = false;
    // A step to a neighbouring key finds each instance it carries on through the timeline's links
    // (the first of its id in the old key); any other change, or a link that does not serve (the
    // instance was taken away by code, or its id is listed twice), searches the old instances by id.
    const bool neighbour = key && oldKey >= 0 && (newKey == oldKey + 1 || newKey == oldKey - 1);
    if (neighbour) {
        // Entries can be fewer than placements, as a placement whose object could not be made has
        // none. If the old key had three placements and the second failed, slotOf is 0, -1, 1.
        sc.slotOf.assign(layer.keys[static_cast<std::size_t>(oldKey)].placements.size(), -1);
        for (std::size_t m = 0; m < mine.size(); ++m)
            sc.slotOf[static_cast<std::size_t>(mine[m].index)] = static_cast<int>(m);
    }
    auto reusable = [&](std::size_t m) {
        return !sc.reused[m] && mine[m].object->parent() == this; // taken away by code: not ours now
    };
    sc.fresh.clear();
    if (key) {
        for (std::size_t pi = 0; pi < key->placements.size(); ++pi) {
            const Placement& p = key->placements[pi];
            const int depth = li * kLayerDepthStride + static_cast<int>(pi);
            DisplayPtr obj;
            bool searched = false;
            if (neighbour && !p.id.empty()) {
                const auto& ln = timeline_->link(li, newKey, static_cast<int>(pi));
                // Going forward, the old key is the new key's predecessor, hence prevFirst; going
                // back it is the successor, hence nextFirst.
                const int old = newKey > oldKey ? ln.prevFirst : ln.nextFirst;
                const int m = old >= 0 ? sc.slotOf[static_cast<std::size_t>(old)] : -1;
                if (old < 0) searched = true; // the id is new here: nothing to carry on
                else if (m >= 0 && reusable(static_cast<std::size_t>(m))) {
                    sc.reused[static_cast<std::size_t>(m)] = 1;
                    obj = mine[static_cast<std::size_t>(m)].object;
                }
            }
            // A placement without an id is never matched and gets a new instance on each key
            // change.
            if (!obj && !searched && !p.id.empty() && oldKey >= 0) {
                if (!byIdBuilt) {
                    for (std::size_t m = 0; m < mine.size(); ++m)
                        if (!mine[m].placement->id.empty()) sc.byId.emplace_back(mine[m].placement->id, m);
                    // Sorting by id and then by entry number makes duplicates of an id get used in
                    // keyframe order. The search below starts from entry 0 to reach the first of
                    // them.
                    std::sort(sc.byId.begin(), sc.byId.end());
                    byIdBuilt = true;
                }
                auto it =
                    std::lower_bound(sc.byId.begin(), sc.byId.end(), std::pair<std::string_view, std::size_t>{p.id, 0});
                for (; it != sc.byId.end() && it->first == p.id; ++it) {
                    const std::size_t m = it->second;
                    if (!reusable(m)) continue;
                    // One instance when the id is held by every key between the two.
                    const bool held = newKey > oldKey ? timeline_->heldSince(li, newKey, static_cast<int>(pi), oldKey)
                                                      : timeline_->heldSince(li, oldKey, mine[m].index, newKey);
                    // The same id is not enough: if it is missing from a key in between, the old
                    // instance counts as ended and a new one is made.
                    if (!held) continue;
                    sc.reused[m] = 1;
                    obj = mine[m].object;
                    break;
                }
            }
            if (obj) {
                // The object itself is kept and only takes on the new placement's authored values
                // and depth. Its name is set just once, when it is made.
                obj->applyAuthored(p);
                obj->setPlaced(li, depth);
            } else {
                // The clip's own document first; a symbol of another document has no home here.
                SymbolPtr sym = home_ ? home_->find(p.symbol) : nullptr;
                if (sym) obj = env_->instantiate(sym, home_);
                else if ((sym = env_->library().find(p.symbol)))
                    obj = env_->instantiate(sym, env_->library().homeOf(p.symbol));
                // No object means no entry in placed_. Later placements still keep their own
                // index, because each entry stores it.
                if (!obj) continue;
                obj->setName(p.name);
                obj->applyAuthored(p);
                obj->setPlaced(li, depth);
                sc.fresh.emplace_back(depth, obj);
            }
            const int to = next ? timeline_->link(li, newKey, static_cast<int>(pi)).next : -1;
            now.push_back(Placed{newKey, static_cast<int>(pi), &p,
                                 to >= 0 ? &next->placements[static_cast<std::size_t>(to)] : nullptr, obj});
        }
    }
    // The instances whose span ended leave, all in one pass over the children.
    sc.gone.clear();
    bool anyGone = false;
    for (std::size_t m = 0; m < mine.size(); ++m)
        if (!sc.reused[m]) {
            anyGone = true;
            // The depth is borrowed as a mark so that a single pass can take out all the ended
            // instances. One that now has another parent is not marked, as it is not in this child
            // list.
            if (mine[m].object->parent() == this) mine[m].object->setPlaced(li, kGoneDepth);
        }
    if (anyGone) {
        removeChildrenIf([](const DisplayObject& c) { return c.placedDepth() == kGoneDepth; }, sc.gone);
        for (std::size_t m = 0; m < mine.size(); ++m)
            if (!sc.reused[m]) mine[m].object->destroy();
        sc.gone.clear();
    }
    // New instances go just above the topmost child placed with a smaller depth.
    if (!sc.fresh.empty()) {
        // Children with a placed depth, by depth, with the highest list index among those at or
        // below each: one sort, then a binary search per new instance.
        std::vector<std::pair<int, int>> byDepth; // (depth, index)
        byDepth.reserve(children().size());
        for (std::size_t i = 0; i < children().size(); ++i)
            if (const int d = children()[i]->placedDepth(); d >= 0) byDepth.emplace_back(d, static_cast<int>(i));
        std::sort(byDepth.begin(), byDepth.end());
        // List order need not follow depth, since a carried-on child gets a new depth without
        // being moved. Take depth 0 at index 2 and depth 1 at index 0: the running maximum makes
        // both 2, so a new child of depth 5 goes to index 3, above both.
        for (std::size_t i = 1; i < byDepth.size(); ++i)
            byDepth[i].second = std::max(byDepth[i].second, byDepth[i - 1].second);
        for (auto& [depth, obj] : sc.fresh) {
            // The -1 sorts before any real index, so children of equal depth do not count as
            // below.
            const auto below = std::lower_bound(byDepth.begin(), byDepth.end(), std::pair<int, int>{depth, -1});
            depth = below == byDepth.begin() ? 0 : std::prev(below)->second + 1; // now: where it goes
        }
        // All positions were worked out against the list as it stood before any of these
        // insertions.
        insertChildren(sc.fresh);
    }
    mine.swap(now);
    // Needed here as well, because a goto can land in the middle of a span while applyAuthored has
    // set only the starting values.
    if (key && key->tween) tweenLayer(li, frame);
}

// Each blend is computed from the two keyframes and the frame number, not from the previous frame,
// so jumps and backward moves give the same result as playing through.
void Clip::tweenLayer(int li, int frame) {
    const auto& keys = timeline_->layers[static_cast<std::size_t>(li)].keys;
    for (auto& p : placed_[static_cast<std::size_t>(li)]) {
        if (!p.tweenTo) continue;
        const auto k = static_cast<std::size_t>(p.key);
        if (k + 1 >= keys.size()) continue;
        const int span = keys[k + 1].frame - keys[k].frame;
        // With keys at frames 10 and 20, frame 13 gives t = 0.3.
        const double t = span > 0 ? static_cast<double>(frame - keys[k].frame) / span : 0.0;
        p.object->applyAuthoredBlend(*p.placement, *p.tweenTo, t);
    }
}

// The references in placed_ are dropped before the base class takes the subtree down. The outer
// vector keeps its size, so layer numbers remain valid indices.
void Clip::destroy() {
    playing_ = false;
    scripts_.clear();
    for (auto& layer : placed_) layer.clear();
    Container::destroy();
}

void Clip::dumpDetails(std::ostream& out) const {
    out << " frame=" << currentFrame() << '/' << totalFrames();
    if (const std::string* l = frameLabel()) out << " label=\"" << *l << '"';
    out << (isPlaying() ? " playing" : " stopped");
}

// Gives lines such as: timeline: clip "door" (Door) has no frame 9 (1..5). The part in parentheses
// after the name appears only when the symbol has a class name.
void Clip::trace(std::string_view what) const {
    std::string line = "timeline: clip \"" + name() + "\"";
    if (symbol_ && !symbol_->className.empty()) line += " (" + symbol_->className + ")";
    line += " ";
    line += what;
    env_->trace().write(line);
}

} // namespace plat::timeline
