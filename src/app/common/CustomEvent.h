#pragma once
// The result event of the content update: a type text and one read-only integer parameter.
#include <cstdint>
#include <string>

namespace quorbit {

class CustomEvent {
public:
    CustomEvent(std::string type, std::int32_t param, bool bubbles = true, bool cancelable = false)
        : type_(std::move(type)), param_(param), bubbles_(bubbles), cancelable_(cancelable) {}

    const std::string& type() const { return type_; }
    std::int32_t param() const { return param_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    CustomEvent clone() const { return CustomEvent(type_, param_, bubbles_, cancelable_); }

private:
    std::string type_;
    std::int32_t param_;
    bool bubbles_;
    bool cancelable_;
};

} // namespace quorbit
