// quorbit-shots: the e2e scripts' screenshots against their stored references.
//   quorbit-shots compare REFERENCES SHOTS   every screenshot under SHOTS has its reference under
//                                            REFERENCES (same relative path) and matches it, and
//                                            every reference has its screenshot; exit 1 otherwise
//   quorbit-shots store REFERENCES SHOTS     REFERENCES becomes the reduced copies of the
//                                            screenshots under SHOTS (what was there goes)
// Screenshots are the .png files under SHOTS outside folders named "storage" (the app's own
// storage folder of a run). References are reduced copies (tools/shots/ShotCompare.h).
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "ShotCompare.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> pngsUnder(const fs::path& root) {
    std::set<std::string> out;
    if (!fs::is_directory(root)) return out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path().filename() == "storage") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".png")
            out.insert(fs::relative(it->path(), root).generic_string());
    }
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: quorbit-shots compare|store REFERENCES SHOTS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string mode = argv[1];
    const fs::path refs = argv[2], shotsDir = argv[3];
    const std::set<std::string> taken = pngsUnder(shotsDir);
    if (mode == "store") {
        std::error_code ec;
        fs::remove_all(refs, ec);
        for (const std::string& rel : taken) {
            const plat::Pixmap small = shots::reduce(plat::Pixmap::loadFile((shotsDir / rel).string()));
            fs::create_directories((refs / rel).parent_path());
            if (!small.valid() || !small.savePng((refs / rel).string())) {
                std::fprintf(stderr, "quorbit-shots: %s: cannot be read or its reference written\n", rel.c_str());
                return 1;
            }
        }
        std::printf("quorbit-shots: %zu references stored in %s\n", taken.size(), refs.string().c_str());
        return 0;
    }
    if (mode != "compare") return usage();
    int faults = 0;
    for (const std::string& rel : taken) {
        if (!fs::exists(refs / rel)) {
            std::fprintf(stderr, "quorbit-shots: %s has no reference\n", rel.c_str());
            ++faults;
            continue;
        }
        const shots::comparison c = shots::compare(plat::Pixmap::loadFile((refs / rel).string()),
                                                   shots::reduce(plat::Pixmap::loadFile((shotsDir / rel).string())));
        if (c.matches()) continue;
        std::fprintf(stderr, "quorbit-shots: %s: %s\n", rel.c_str(), c.describe().c_str());
        ++faults;
    }
    for (const std::string& rel : pngsUnder(refs)) {
        if (taken.count(rel)) continue;
        std::fprintf(stderr, "quorbit-shots: the reference %s has no screenshot\n", rel.c_str());
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}
