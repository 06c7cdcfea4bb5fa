#pragma once
// Typed values as the shared-object store keeps them: null, text, flag, int (32-bit signed),
// uint (32-bit unsigned), real (64-bit) and nested records. A key that holds null is present;
// a key that is not in a record is absent, and the two are never confused.
//
// A Record keeps its keys in the order they were first set; setting an existing key replaces its
// value in place. Lookups are linear: records here hold a few dozen keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

class Value;

class Record {
public:
    struct Entry;

    Record();
    Record(const Record&);
    Record(Record&&) noexcept;
    Record& operator=(const Record&);
    Record& operator=(Record&&) noexcept;
    ~Record();

    // The value under key; null pointer when the key is absent. The pointer stays valid until the
    // record is changed.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // True when the key exists and holds something other than null.
    bool holdsValue(std::string_view key) const;

    void set(std::string_view key, Value value);
    bool erase(std::string_view key);
    void clear();

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const Record& other) const;

private:
    std::vector<Entry> entries_;
};

enum class ValueKind { Null, Text, Flag, Int, UInt, Real, Record };

// The name of a kind as used in traces and in the store's file ("null", "text", "flag", "int",
// "uint", "real", "record").
std::string_view kindName(ValueKind kind);

class Value {
public:
    Value() = default; // null
    static Value null() { return Value(); }
    static Value text(std::string s) { return Value(Storage(std::in_place_index<1>, std::move(s))); }
    static Value flag(bool b) { return Value(Storage(std::in_place_index<2>, b)); }
    static Value integer(std::int32_t i) { return Value(Storage(std::in_place_index<3>, i)); }
    static Value uinteger(std::uint32_t u) { return Value(Storage(std::in_place_index<4>, u)); }
    static Value real(double d) { return Value(Storage(std::in_place_index<5>, d)); }
    static Value record(Record r) { return Value(Storage(std::in_place_index<6>, std::move(r))); }

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }

    // The held value when it is of exactly that kind; no conversion.
    const std::string* asText() const { return std::get_if<1>(&v_); }
    std::optional<bool> asFlag() const { return get<2>(); }
    std::optional<std::int32_t> asInt() const { return get<3>(); }
    std::optional<std::uint32_t> asUInt() const { return get<4>(); }
    std::optional<double> asReal() const { return get<5>(); }
    const Record* asRecord() const { return std::get_if<6>(&v_); }
    Record* asRecord() { return std::get_if<6>(&v_); }

    // Equality by kind and value (an int 1 differs from a real 1; reals compare bit-for-bit so
    // NaN equals NaN).
    bool operator==(const Value& other) const;

private:
    using Storage = std::variant<std::monostate, std::string, bool, std::int32_t, std::uint32_t, double, Record>;
    explicit Value(Storage v) : v_(std::move(v)) {}
    template <std::size_t I>
    auto get() const -> std::optional<std::variant_alternative_t<I, Storage>> {
        if (auto* p = std::get_if<I>(&v_)) return *p;
        return std::nullopt;
    }
    Storage v_;
};

struct Record::Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
};

} // namespace plat
