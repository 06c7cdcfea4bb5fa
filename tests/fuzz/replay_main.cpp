// The ordinary builds' main() of a fuzz target: runs its entry point over files, as libFuzzer does
// over a corpus, so that every seed and every regression input is replayed as a test.
//
//   fuzz_NAME [--seeds=LIST] PATH...
//
// LIST is a file of seed patterns, one a line: "FOLDER/PATTERN" stands for every file under FOLDER
// (at any depth) whose name matches the shell pattern PATTERN ("assets/*.scrdoc"). A PATH is a
// file, or a folder whose files all run; a PATH that does not exist is skipped. The inputs run in
// name order; the program fails when there is none, so a seed pattern that matches nothing is
// noticed. A crash or a sanitizer report names the input that was running.
#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

void addFolder(const fs::path& folder, const std::string& pattern, std::vector<fs::path>& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (pattern.empty() || fnmatch(pattern.c_str(), name.c_str(), 0) == 0) out.push_back(it->path());
    }
}

void addSeedList(const fs::path& list, std::vector<fs::path>& out) {
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read the seed list %s\n", list.string().c_str());
        std::exit(2);
    }
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const fs::path p(line);
        addFolder(p.parent_path(), p.filename().string(), out);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--seeds=", 0) == 0) {
            addSeedList(arg.substr(8), inputs);
            continue;
        }
        std::error_code ec;
        if (fs::is_directory(arg, ec)) addFolder(arg, "", inputs);
        else if (fs::is_regular_file(arg, ec)) inputs.emplace_back(arg);
    }
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no input found\n");
        return 1;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", p.string().c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replay: %zu inputs ran\n", inputs.size());
    return 0;
}
