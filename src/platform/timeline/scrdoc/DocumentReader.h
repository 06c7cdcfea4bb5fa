#pragma once
// Reads the screen document format (docs/scrdoc.md) into the timeline's data model. Strict: an
// unknown element or attribute, a bad number, an undefined or self-placing symbol, a missing or
// unsafe bitmap path all fail the whole document with the line and the reason. Never throws.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/timeline/Document.h"

namespace plat::timeline {
class SymbolLibrary;
}

namespace plat::scrdoc {

struct ReadError {
    std::string file;
    int line = 0; // 1-based; 0 when the error is about the whole file
    std::string reason;
    // "file:line: reason" (or "file: reason" without a line).
    std::string text() const;
};

struct ReadOptions {
    // Symbols a place may name besides the document's own (the program's class domain).
    const timeline::SymbolLibrary* known = nullptr;
    // Turns a bitmap's `src` into a file to read; empty refuses it. Default: confined to the
    // document's folder.
    std::function<std::optional<std::filesystem::path>(std::string_view src)> resolveAsset;
    // Loads a bitmap file; default Image::loadFile. An invalid image fails the document.
    std::function<Pixmap(const std::filesystem::path&)> loadImage;
};

struct ReadResult {
    std::shared_ptr<timeline::Document> document; // null on failure
    std::optional<ReadError> error;
    bool ok() const { return document != nullptr; }
};

constexpr std::size_t kMaxDocumentBytes = 8u << 20;
constexpr int kMaxFrames = 100000;
// Deepest nesting of elements (text markup included). Chains of symbols placing symbols are
// bounded by timeline::kMaxSymbolNesting.
constexpr int kMaxNesting = 64;
// Most display objects one clip (the root included) may make, counting every placement of every
// key as if all stood at once.
constexpr int kMaxInstances = 100000;
// Most memory those objects may take, each counted kObjectBytes and a text field its text besides
// (as if every field held a text of its own, which code may give it).
constexpr std::size_t kObjectBytes = 512;
constexpr std::size_t kMaxInstanceBytes = 64u << 20;

// `name` is used in errors (and becomes Document::path).
ReadResult readDocument(std::string_view xml, const std::string& name, const ReadOptions& options = {});
// Reads a file (at most kMaxDocumentBytes); bitmaps resolve against its folder by default.
ReadResult readDocumentFile(const std::filesystem::path& file, const std::string& name, ReadOptions options = {});

} // namespace plat::scrdoc
