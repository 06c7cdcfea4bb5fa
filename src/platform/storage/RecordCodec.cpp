/*
 * Turns a Record into JSON text and back, keeping the kind of each value by wrapping it in a
 * one-member object named after that kind. Both directions recurse between a record function and a
 * value function, so nested records take the same path as top-level keys. decodeSharedObject
 * checks the envelope (format, version, data) and stops at the first mismatch there. Past that
 * point a bad entry only adds a line to one problems list, which is passed down through all
 * nesting levels.
 */
#include "platform/storage/RecordCodec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace plat {

namespace {

using Json = nlohmann::ordered_json;

// Written into each file and compared on reading: with another text here, files saved earlier
// would be refused as foreign.
constexpr const char* kFormatName = "quorbit-shared-object";
// The highest version the decoder accepts; versions from 1 up to this one are read by the same
// code.
constexpr int kFormatVersion = 1;

Json encodeValue(const Value& v);

// Lets the JSON library do the check: dump() with its default handler throws type_error on an
// invalid sequence. The dumped text itself is thrown away.
bool isUtf8(const std::string& s) {
    try {
        (void)Json(s).dump(); // the strict error handler refuses what is not UTF-8
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// A text that is not UTF-8 is kept as its bytes: each byte one character from U+0000 to U+00FF,
// so that every byte comes back as it went in.
std::string bytesAsLatin1(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // Builds the two-byte UTF-8 form of U+0080 to U+00FF. Byte 0xE9 gives 0xC0 | 3 = 0xC3,
            // then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// The inverse; false when a character lies above U+00FF.
bool latin1AsBytes(const std::string& utf8, std::string& bytes) {
    bytes.clear();
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            bytes += utf8[i];
            continue;
        }
        // Only the lead bytes 0xC2 and 0xC3 encode U+0080 to U+00FF, so another lead byte, or a
        // lead byte with nothing after it, ends the decoding. For 0xC3 0xA9 the last line of the
        // loop gives (3 << 6) | 0x29 = 0xE9.
        if ((b != 0xC2 && b != 0xC3) || i + 1 >= utf8.size()) return false;
        const auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80) return false;
        bytes += static_cast<char>(((b & 0x03) << 6) | (next & 0x3F));
    }
    return true;
}

// Json is ordered_json, so the members appear in the file in the record's own key order, and
// decoding sets them again in that order.
Json encodeRecord(const Record& r) {
    Json out = Json::object();
    for (const auto& e : r.entries()) out[e.key] = encodeValue(e.value);
    return out;
}

// JSON has no number form for NaN or the infinities and the library would write null for them, so
// they become strings that decodeValue maps back.
Json encodeReal(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    return d;
}

Json encodeValue(const Value& v) {
    Json out = Json::object();
    switch (v.kind()) {
    case ValueKind::Null:
        out["null"] = nullptr;
        break;
    case ValueKind::Text:
        // The check decides the tag, so a text that reaches "text" can be dumped unchanged. Both
        // tags decode to a Text value.
        if (isUtf8(*v.asText())) out["text"] = *v.asText();
        else out["bytes"] = bytesAsLatin1(*v.asText());
        break;
    case ValueKind::Flag:
        out["flag"] = *v.asFlag();
        break;
    case ValueKind::Int:
        out["int"] = *v.asInt();
        break;
    case ValueKind::UInt:
        out["uint"] = *v.asUInt();
        break;
    case ValueKind::Real:
        out["real"] = encodeReal(*v.asReal());
        break;
    case ValueKind::Record:
        out["record"] = encodeRecord(*v.asRecord());
        break;
    }
    return out;
}

// Decodes one tagged value; empty text on success, else the reason.
std::string decodeValue(const Json& j, Value& out, const std::string& path, std::vector<std::string>& problems,
                        int depth);

// Adds the entries it can decode to out and reports the others, without ever failing as a whole. A
// bad entry inside a nested record therefore costs only that entry, and its siblings and the
// enclosing record are kept.
void decodeRecordInto(const Json& obj, Record& out, const std::string& path, std::vector<std::string>& problems,
                      int depth) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // The dotted path exists for the problem text: a bad key "a" in the record "obj" is
        // reported as "obj.a: ...".
        const std::string keyPath = path.empty() ? it.key() : path + "." + it.key();
        Value v;
        std::string why = decodeValue(it.value(), v, keyPath, problems, depth + 1);
        if (!why.empty()) {
            problems.push_back(keyPath + ": " + why);
            continue;
        }
        out.set(it.key(), std::move(v));
    }
}

std::string decodeValue(const Json& j, Value& out, const std::string& path, std::vector<std::string>& problems,
                        int depth) {
    // Bounds the recursion on deeply nested input. Top-level values have depth 1 and each nested
    // record adds one, so a record at depth 64 is still accepted while its own entries, at depth
    // 65, are left out.
    if (depth > 64) return "nested too deeply";
    // Exactly one member is required, because its name is the type; {} and {"int": 1, "uint": 1}
    // are both refused.
    if (!j.is_object() || j.size() != 1) return "not a tagged value";
    const std::string& tag = j.begin().key();
    const Json& x = j.begin().value();
    if (tag == "null") {
        if (!x.is_null()) return "null tag with a value";
        out = Value::null();
    } else if (tag == "text") {
        if (!x.is_string()) return "text tag without text";
        out = Value::text(x.get<std::string>());
    } else if (tag == "bytes") {
        std::string bytes;
        if (!x.is_string() || !latin1AsBytes(x.get_ref<const std::string&>(), bytes))
            return "bytes tag without a text of characters up to U+00FF";
        out = Value::text(std::move(bytes));
    } else if (tag == "flag") {
        if (!x.is_boolean()) return "flag tag without true or false";
        out = Value::flag(x.get<bool>());
    } else if (tag == "int") {
        // The parser stores a non-negative whole number as unsigned and a negative one as signed,
        // so each form has its own range check before the narrowing cast. 2147483647 passes,
        // 2147483648 does not, and 4.0 is refused because it is parsed as a floating-point number.
        if (x.is_number_unsigned()) {
            const auto u = x.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return "int out of range";
            out = Value::integer(static_cast<std::int32_t>(u));
        } else if (x.is_number_integer()) {
            const auto i = x.get<std::int64_t>();
            if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
                return "int out of range";
            out = Value::integer(static_cast<std::int32_t>(i));
        } else {
            return "int tag without a whole number";
        }
    } else if (tag == "uint") {
        // is_number_integer() is true for signed and unsigned numbers alike, so this refuses
        // fractions and non-numbers before the two forms are told apart.
        if (!x.is_number_integer()) return "uint tag without a whole number";
        if (x.is_number_unsigned()) {
            const auto u = x.get<std::uint64_t>();
            if (u > std::numeric_limits<std::uint32_t>::max()) return "uint out of range";
            out = Value::uinteger(static_cast<std::uint32_t>(u));
        } else {
            const auto i = x.get<std::int64_t>();
            if (i < 0 || i > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()))
                return "uint out of range";
            out = Value::uinteger(static_cast<std::uint32_t>(i));
        }
    } else if (tag == "real") {
        // A whole number is accepted too: {"real": 1} gives the real 1.0.
        if (x.is_number()) {
            out = Value::real(x.get<double>());
        } else if (x.is_string()) {
            const auto s = x.get<std::string>();
            if (s == "nan") out = Value::real(std::numeric_limits<double>::quiet_NaN());
            else if (s == "inf") out = Value::real(std::numeric_limits<double>::infinity());
            else if (s == "-inf") out = Value::real(-std::numeric_limits<double>::infinity());
            else return "real tag with unknown text";
        } else {
            return "real tag without a number";
        }
    } else if (tag == "record") {
        if (!x.is_object()) return "record tag without an object";
        Record r;
        // The depth is passed on unchanged, since decodeRecordInto adds the one for its entries.
        decodeRecordInto(x, r, path, problems, depth);
        out = Value::record(std::move(r));
    } else {
        return "unknown type tag \"" + tag + "\"";
    }
    return {};
}

} // namespace

std::string encodeSharedObject(const Record& data) {
    Json doc = Json::object();
    doc["format"] = kFormatName;
    doc["version"] = kFormatVersion;
    doc["data"] = encodeRecord(data);
    // Indents by one space and leaves non-ASCII characters unescaped. Texts were checked in
    // encodeValue, so the replace handler concerns keys: an invalid byte there is written as
    // U+FFFD instead of throwing.
    return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

DecodedSharedObject decodeSharedObject(std::string_view text) {
    DecodedSharedObject out;
    // The last argument turns exceptions off, so malformed text gives a discarded value to test
    // for.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = "not well-formed JSON (truncated or damaged)";
        return out;
    }
    if (!doc.is_object()) {
        out.error = "not a JSON object";
        return out;
    }
    auto fmt = doc.find("format");
    if (fmt == doc.end() || !fmt->is_string() || fmt->get<std::string>() != kFormatName) {
        out.error = "not a shared-object file";
        return out;
    }
    auto ver = doc.find("version");
    if (ver == doc.end() || !ver->is_number_integer() || ver->get<std::int64_t>() < 1) {
        out.error = "missing format version";
        return out;
    }
    // With kFormatVersion at 1, version 2 stops here, while 0 was already refused by the check
    // above.
    if (ver->get<std::int64_t>() > kFormatVersion) {
        out.error = "written by a newer format version " + std::to_string(ver->get<std::int64_t>());
        return out;
    }
    auto data = doc.find("data");
    if (data == doc.end() || !data->is_object()) {
        out.error = "no data object";
        return out;
    }
    // The result counts as readable even when entries were left out, so callers must look at
    // problems to learn whether the data is complete.
    decodeRecordInto(*data, out.data, "", out.problems, 0);
    out.readable = true;
    return out;
}

} // namespace plat
