#pragma once
// The tree rules both display trees follow, written once: the walk up to the root, the transform
// between two objects of a tree, lookups by instance name, the automation's tree dump, the
// topmost-first hit walk and the child-order contract.
//
// A tree's node type gives: name(), visible(), parent() (its container, null at the root),
// typeName(), stageBounds() and dumpDetails(std::ostream&) (what the dump line adds for its kind),
// and stage() (the stage it is on, or null; the stage gives runtime().trace()). Its namespace
// gives childrenOf(node): the node's children (a vector of shared pointers, topmost last), or null
// for a node that cannot have any.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/render/DisplayLayer.h"
#include "platform/render/Geometry.h"

namespace plat {

// --- the walk up -----------------------------------------------------------------------------

template <class Node>
const Node* treeRoot(const Node& o) {
    const Node* at = &o;
    while (at->parent()) at = at->parent();
    return at;
}

// True when `ancestor` is `o` or one of its ancestors.
template <class Node>
bool isSelfOrAncestor(const void* ancestor, const Node* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Where a tree's "top" coordinates are. The timeline list's stage space is the stage object's own
// (its transform is left out); the GPU stage's is the space its root is placed in.
enum class TopSpace : std::uint8_t { RootOwn, AroundRoot };

// o's space -> the top space; `localOf(node)` is a node's parent <- node transform.
template <class Node, class LocalOf>
Affine transformToTop(const Node& o, TopSpace top, LocalOf&& localOf) {
    Affine m;
    for (const Node* at = &o; at; at = at->parent()) {
        if (top == TopSpace::RootOwn && !at->parent()) break;
        m = localOf(*at) * m;
    }
    return m;
}

// from's space -> target's space (null target: the top space).
template <class Node, class LocalOf>
Affine transformBetween(const Node& from, const Node* target, TopSpace top, LocalOf&& localOf) {
    if (target == &from) return Affine{};
    if (target && target == from.parent()) return localOf(from);
    const Affine mine = transformToTop(from, top, localOf);
    if (!target) return mine;
    return transformToTop(*target, top, localOf).inverted() * mine;
}

// --- lookups by name ---------------------------------------------------------------------------

// True when `o` bears the last name of `names` and the names before it belong to its ancestors in
// that order (other ancestors may come between).
template <class Node>
bool matchesNamePath(const Node& o, const std::vector<std::string_view>& names) {
    if (names.empty() || o.name() != names.back()) return false;
    std::size_t want = names.size() - 1;
    for (const auto* a = o.parent(); a && want > 0; a = a->parent())
        if (a->name() == names[want - 1]) --want;
    return want == 0;
}

// The first object at or below `o`, depth first, topmost first, children before their parent,
// that matches the name path. `leaveOut(node)` drops a node and its subtree from the search.
template <class Node, class LeaveOut>
const Node* findByNamePath(const Node& o, const std::vector<std::string_view>& names, LeaveOut&& leaveOut) {
    if (leaveOut(o)) return nullptr;
    if (const auto* kids = childrenOf(o))
        for (auto it = kids->rbegin(); it != kids->rend(); ++it)
            if (const Node* f = findByNamePath(static_cast<const Node&>(**it), names, leaveOut)) return f;
    return matchesNamePath(o, names) ? &o : nullptr;
}

// Follows "a/b/c" down through direct children by name (the first child of each name); empty
// segments are skipped. Null when a name is missing or the path is empty.
template <class Node>
auto childAtNamePath(const Node& from, std::string_view path) {
    using Ptr = typename std::remove_cvref_t<decltype(*childrenOf(from))>::value_type;
    Ptr found;
    const Node* at = &from;
    for (std::string_view name : splitNamePath(path)) {
        const auto* kids = at ? childrenOf(*at) : nullptr;
        if (!kids) return Ptr{};
        const auto it = std::find_if(kids->begin(), kids->end(), [&](const Ptr& c) { return c->name() == name; });
        if (it == kids->end()) return Ptr{};
        found = *it;
        at = found.get();
    }
    return found;
}

// --- the tree dump -------------------------------------------------------------------------------

// One line per object, children indented by two spaces under their parent, in child order:
//   NAME TYPE[ DETAILS] bounds=X,Y,W,H[ hidden]
// NAME is "-" for an object without one; the bounds are in stage pixels with one decimal.
template <class Node>
void writeTree(std::ostream& out, const Node& o, int depth = 0) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << (o.name().empty() ? "-" : o.name()) << ' '
        << o.typeName();
    o.dumpDetails(out);
    const Rect b = o.stageBounds();
    char box[128];
    std::snprintf(box, sizeof box, " bounds=%.1f,%.1f,%.1f,%.1f", b.x, b.y, b.w, b.h);
    out << box;
    if (!o.visible()) out << " hidden";
    out << '\n';
    if (const auto* kids = childrenOf(o))
        for (const auto& c : *kids) writeTree(out, static_cast<const Node&>(*c), depth + 1);
}

// --- hit tests -----------------------------------------------------------------------------------

// A point of the parent's space in the child's (childToParent: the child's local transform);
// nothing when the child is flattened to a line or a point and cannot be hit.
inline std::optional<Point> intoChildSpace(const Affine& childToParent, Point p) {
    if (!childToParent.invertible()) return std::nullopt;
    return childToParent.inverted().apply(p);
}

// Tries the children topmost first with the point mapped into each one's space; the first
// non-null answer of `test(child, pointInChild)`, or null.
template <class Ptr, class LocalOf, class Test>
auto hitTopmostChild(const std::vector<Ptr>& kids, Point p, LocalOf&& localOf, Test&& test)
    -> decltype(test(*kids.front(), p)) {
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const auto q = intoChildSpace(localOf(**it), p);
        if (!q) continue;
        if (auto hit = test(**it, *q)) return hit;
    }
    return nullptr;
}

// --- child order -----------------------------------------------------------------------------------

// Why a container refuses a child: none given, the container itself, or an ancestor of the
// container (the tree would close into a ring). A refused add changes nothing, answers null and
// writes one trace line (when the container or the child is on a stage).
enum class AddRefusal : std::uint8_t { None, NoChild, Itself, Ancestor };

template <class Node>
AddRefusal addRefusal(const Node& container, const Node* child) {
    if (!child) return AddRefusal::NoChild;
    if (child == &container) return AddRefusal::Itself;
    if (isSelfOrAncestor(child, &container)) return AddRefusal::Ancestor;
    return AddRefusal::None;
}

template <class Node>
std::string describeForTrace(const Node& o) {
    return std::string(o.typeName()) + (o.name().empty() ? std::string() : " \"" + o.name() + "\"");
}

template <class Node>
std::string refusedAddLine(AddRefusal why, const Node& container, const Node* child) {
    std::string line = "display: refused to add ";
    line += child ? describeForTrace(*child) : std::string("nothing");
    line += " to " + describeForTrace(container) + ": ";
    switch (why) {
    case AddRefusal::NoChild:
        line += "no child given";
        break;
    case AddRefusal::Itself:
        line += "a container cannot hold itself";
        break;
    case AddRefusal::Ancestor:
        line += "it holds the container";
        break;
    case AddRefusal::None:
        break;
    }
    return line;
}

// Writes the refusal to the trace of the stage the container (or else the child) is on.
template <class Node>
void traceRefusedAdd(AddRefusal why, const Node& container, const Node* child) {
    auto* stage = container.stage();
    if (!stage && child) stage = child->stage();
    if (stage) stage->runtime().trace().write(refusedAddLine(why, container, child));
}

// The ordered child list of a container: the index rules both trees share. An insert index is
// clamped to 0..size, a move index to 0..size-1; positions out of range answer null or false.
template <class Ptr>
class ChildList {
public:
    const std::vector<Ptr>& items() const { return items_; }
    std::vector<Ptr>& items() { return items_; }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    Ptr at(int index) const { return inRange(index) ? items_[static_cast<std::size_t>(index)] : Ptr{}; }
    int indexOf(const void* child) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == child) return static_cast<int>(i);
        return -1;
    }
    Ptr byName(std::string_view name) const {
        for (const auto& c : items_)
            if (c->name() == name) return c;
        return Ptr{};
    }

    // Inserts at the clamped index; returns where it went.
    int insert(Ptr child, int index) {
        index = std::clamp(index, 0, size());
        items_.insert(items_.begin() + index, std::move(child));
        return index;
    }
    // Moves the child at `from` to the clamped index `to`; false when `from` is out of range.
    bool move(int from, int to) {
        if (!inRange(from)) return false;
        to = std::clamp(to, 0, size() - 1);
        if (from == to) return true;
        Ptr keep = std::move(items_[static_cast<std::size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(keep));
        return true;
    }
    bool swap(int i, int j) {
        if (!inRange(i) || !inRange(j)) return false;
        std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
        return true;
    }
    Ptr removeAt(int index) {
        if (!inRange(index)) return Ptr{};
        Ptr c = std::move(items_[static_cast<std::size_t>(index)]);
        items_.erase(items_.begin() + index);
        return c;
    }
    // Empties the list, handing its children over.
    std::vector<Ptr> takeAll() {
        std::vector<Ptr> out;
        out.swap(items_);
        return out;
    }

private:
    bool inRange(int i) const { return i >= 0 && i < size(); }
    std::vector<Ptr> items_;
};

} // namespace plat
