/*
 * Implements the ordered key list behind Record and the equality of typed values. Record and Value
 * contain each other, so comparing two records descends through their entries into nested records.
 * Keys stay unique because set, the one way to add an entry, looks the key up first.
 */
#include "platform/storage/Value.h"

#include <algorithm>
#include <bit>

namespace plat {

// Defined here and not in the class, because copying or destroying the vector needs the complete
// Entry, which in turn needs Value.
Record::Record() = default;
Record::Record(const Record&) = default;
Record::Record(Record&&) noexcept = default;
Record& Record::operator=(const Record&) = default;
Record& Record::operator=(Record&&) noexcept = default;
Record::~Record() = default;

const Value* Record::find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

Value* Record::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

bool Record::holdsValue(std::string_view key) const {
    const Value* v = find(key);
    return v && !v->isNull();
}

void Record::set(std::string_view key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return;
    }
    // Appending may reallocate the vector, which invalidates pointers obtained from find.
    entries_.push_back(Entry{std::string(key), std::move(value)});
}

bool Record::erase(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void Record::clear() { entries_.clear(); }
std::size_t Record::size() const { return entries_.size(); }
// Order counts: the same keys and values set in a different order compare unequal.
bool Record::operator==(const Record& other) const { return entries_ == other.entries_; }

// These names match the tags that RecordCodec.cpp spells out as literals, so a change has to be
// made in both places.
std::string_view kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Null:
        return "null";
    case ValueKind::Text:
        return "text";
    case ValueKind::Flag:
        return "flag";
    case ValueKind::Int:
        return "int";
    case ValueKind::UInt:
        return "uint";
    case ValueKind::Real:
        return "real";
    case ValueKind::Record:
        return "record";
    }
    return "?";
}

// Comparing bits makes a NaN equal to itself, but also makes 0.0 differ from -0.0.
bool Value::operator==(const Value& other) const {
    if (kind() != other.kind()) return false;
    if (kind() == ValueKind::Real)
        return std::bit_cast<std::uint64_t>(*asReal()) == std::bit_cast<std::uint64_t>(*other.asReal());
    return v_ == other.v_;
}

} // namespace plat
