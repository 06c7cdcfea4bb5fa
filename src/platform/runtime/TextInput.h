#pragma once
// Typed text, as the device's keyboard delivers it: whole UTF-8 pieces (a key, a composed
// character, a pasted word) and the erase key. The window turns SDL's text input and Backspace
// into these; the automation mode's `type` and `erase` commands do the same. Whoever holds the
// keyboard focus (an input text field's stage) listens.
#include <string>

#include "platform/runtime/Signal.h"

namespace plat {

class TextInput {
public:
    Signal<const std::string&> typed;
    Signal<> erased;

    void type(const std::string& utf8) {
        if (!utf8.empty()) typed.emit(utf8);
    }
    void erase() { erased.emit(); }
};

} // namespace plat
