/*
 * Keeps a table of named operations and runs them with checked arguments. call() refuses a bad
 * call before anything runs, fills in defaults, converts each value to its declared type and only
 * then invokes the function with a labelArgs view. Entries are held by shared pointers, so a
 * running operation may replace or remove its own entry.
 */
#include "app/common/scrdocLoader/labelOperations.h"

namespace quorbit {

const labelValue& labelArgs::at(std::size_t i) const {
    // A static null gives the reference something lasting to point at. Reading past the end
    // therefore yields no text, 0 or false.
    static const labelValue kNull{};
    return i < values_.size() ? values_[i] : kNull;
}

void labelOperations::add(std::string name, std::vector<labelParam> params, Invoker fn) {
    // A fresh entry is made even for an existing name; changing the old one in place would alter
    // an operation that may be running.
    ops_[std::move(name)] = std::make_shared<Entry>(Entry{std::move(params), std::move(fn)});
}

bool labelOperations::remove(std::string_view name) {
    const auto it = ops_.find(name);
    if (it == ops_.end()) return false;
    ops_.erase(it);
    return true;
}

bool labelOperations::has(std::string_view name) const { return ops_.find(name) != ops_.end(); }

const std::vector<labelParam>* labelOperations::params(std::string_view name) const {
    const auto it = ops_.find(name);
    // The pointer is good only while this entry stays in the table or is otherwise kept alive.
    return it == ops_.end() ? nullptr : &it->second->params;
}

std::vector<std::string> labelOperations::names() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : ops_) out.push_back(n);
    return out;
}

labelOperations::result labelOperations::call(std::string_view name, const std::vector<labelValue>& args) const {
    // Checked before the name, so ten arguments to an unknown operation report TooManyForLabels.
    if (args.size() > kMaxLabelArgs) return result::TooManyForLabels;
    const auto it = ops_.find(name);
    if (it == ops_.end()) return result::Unknown;
    const std::shared_ptr<Entry> entry = it->second; // survives a change of the table during the call
    if (args.size() > entry->params.size()) return result::TooMany;
    std::vector<labelValue> converted;
    converted.reserve(entry->params.size());
    // Leaves exactly one value per parameter: for (a, b = 2), a call with 1 gives 1, 2.
    for (std::size_t i = 0; i < entry->params.size(); ++i) {
        const labelParam& p = entry->params[i];
        if (i < args.size()) {
            converted.push_back(args[i]);
        } else if (p.fallback) {
            converted.push_back(*p.fallback);
        } else {
            return result::TooFew;
        }
    }
    // Normalise each value to its parameter's type, so an operation sees what it declared.
    for (std::size_t i = 0; i < converted.size(); ++i) {
        // Defaults pass through here too, so an Int parameter with default 2.7 receives 2.
        labelValue& v = converted[i];
        switch (entry->params[i].type) {
        case labelParamType::Text: {
            auto t = labelvalue::toText(v);
            v = t ? labelValue(std::move(*t)) : labelValue(std::monostate{});
            break;
        }
        case labelParamType::Number:
            v = labelvalue::toNumber(v);
            break;
        case labelParamType::Int:
            v = static_cast<double>(labelvalue::toInt(v));
            break;
        case labelParamType::Flag:
            v = labelvalue::toFlag(v) ? 1.0 : 0.0;
            break;
        }
    }
    // Nothing of this object is used after the operation returns, since the operation may have
    // destroyed it.
    entry->fn(labelArgs(std::move(converted)));
    return result::Ran;
}

const char* labelOperations::describe(result r) {
    switch (r) {
    case result::Ran:
        return "ran";
    case result::Unknown:
        return "no such operation";
    case result::TooManyForLabels:
        return "more than 9 arguments";
    case result::TooMany:
        return "too many arguments";
    case result::TooFew:
        return "too few arguments";
    }
    return "?";
}

} // namespace quorbit
