#pragma once
// The text form of a shared object's data: JSON in which every value carries its type as the
// single member name of a small object ({"int": 4}, {"real": 1.0}, {"null": null}, ...). The
// layout is documented in docs/formats/settings-store.md. Every text comes back byte for byte:
// one that is not UTF-8 is written under the tag "bytes", one character per byte.
//
// Decoding is strict at the top (the file must be a JSON object of our format) and forgiving per
// entry: a key whose value is malformed is left out and named in `problems`, every other key is
// kept.
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Value.h"

namespace plat {

// Encodes the data keys of one shared object (e.g. "obj" -> record).
std::string encodeSharedObject(const Record& data);

struct DecodedSharedObject {
    bool readable = false; // false: nothing of the text could be used
    std::string error; // why it is not readable
    Record data; // the usable keys
    std::vector<std::string> problems; // keys left out, with the reason
};

DecodedSharedObject decodeSharedObject(std::string_view text);

} // namespace plat
