#pragma once
// The operations that label commands may reach, by name. Documents are data: a label can call
// only what a controller (the "custom" table) or the document layer (the "flash" table)
// registered here, each with typed parameters and their defaults. Nothing else is reachable.
//
// A call converts every argument to its parameter's type (labelValue.h); missing trailing
// arguments take their defaults. A call is refused (nothing runs, the result says why) for an
// unknown name, more than kMaxLabelArgs arguments, more arguments than the operation has
// parameters, or fewer than its parameters without defaults.
//
// Tables extend each other: a derived controller adds its operations to the table its base
// filled; adding a name again replaces the earlier entry (an override).
//
// Re-entrancy: an operation may change the table (or destroy its owner) while it runs; call()
// keeps the entry it runs alive until it returns.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/scrdocLoader/labelCommand.h"
#include "app/common/scrdocLoader/labelValue.h"

namespace quorbit {

constexpr std::size_t kMaxLabelArgs = labelgrammar::kMaxLabelArgsInGrammar;

enum class labelParamType { Text, Number, Int, Flag };

struct labelParam {
    std::string name;
    labelParamType type = labelParamType::Text;
    std::optional<labelValue> fallback; // the default; none = the argument is required

    static labelParam text(std::string name) { return {std::move(name), labelParamType::Text, std::nullopt}; }
    static labelParam text(std::string name, labelValue def) {
        return {std::move(name), labelParamType::Text, std::move(def)};
    }
    static labelParam number(std::string name) { return {std::move(name), labelParamType::Number, std::nullopt}; }
    static labelParam number(std::string name, double def) { return {std::move(name), labelParamType::Number, def}; }
    static labelParam integer(std::string name) { return {std::move(name), labelParamType::Int, std::nullopt}; }
    static labelParam integer(std::string name, double def) { return {std::move(name), labelParamType::Int, def}; }
    static labelParam flag(std::string name) { return {std::move(name), labelParamType::Flag, std::nullopt}; }
    static labelParam flag(std::string name, bool def) {
        return {std::move(name), labelParamType::Flag, def ? 1.0 : 0.0};
    }
};

// The arguments of one call, converted to their parameters' types.
class labelArgs {
public:
    explicit labelArgs(std::vector<labelValue> converted) : values_(std::move(converted)) {}
    std::size_t size() const { return values_.size(); }
    // Text parameters may be null.
    std::optional<std::string> text(std::size_t i) const { return labelvalue::toText(at(i)); }
    double number(std::size_t i) const { return labelvalue::toNumber(at(i)); }
    std::int32_t integer(std::size_t i) const { return labelvalue::toInt(at(i)); }
    bool flag(std::size_t i) const { return labelvalue::toFlag(at(i)); }
    const labelValue& raw(std::size_t i) const { return at(i); }

private:
    const labelValue& at(std::size_t i) const;
    std::vector<labelValue> values_;
};

class labelOperations {
public:
    using Invoker = std::function<void(const labelArgs&)>;

    enum class result { Ran, Unknown, TooManyForLabels, TooMany, TooFew };

    void add(std::string name, std::vector<labelParam> params, Invoker fn);
    bool remove(std::string_view name);
    bool has(std::string_view name) const;
    const std::vector<labelParam>* params(std::string_view name) const;
    std::vector<std::string> names() const;

    result call(std::string_view name, const std::vector<labelValue>& args) const;

    static const char* describe(result r);

private:
    struct Entry {
        std::vector<labelParam> params;
        Invoker fn;
    };
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> ops_;
};

} // namespace quorbit
