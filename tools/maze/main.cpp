// quorbit-maze: the maze levels file's tools.
//
//   quorbit-maze build SOURCE OUT [--textures DIR]   writes the levels file from its source and checks it
//   quorbit-maze check [FILE] [--textures DIR]       checks a levels file (default: the packaged one)
//
// The check prints one solution per maze and the shortest solution of each level, then every
// error; it exits 0 when there is none, 1 when there are errors, 2 on bad arguments or a file
// that cannot be read. With --textures it also checks that every picture the mazes name is in
// the atlases of DIR (a packaged folder such as assets/glint/textures/game1/3x).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "MazeSource.h"
#include "app/maze/mazeCheck.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fputs("usage: quorbit-maze build SOURCE OUT [--textures DIR]\n"
               "       quorbit-maze check [FILE] [--textures DIR]\n",
               stderr);
    return 2;
}

bool readText(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// Every texture name of a folder: the frames of its atlas descriptions and its lone pictures.
std::set<std::string> texturesOf(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const fs::path p = e.path();
        if (p.extension() == ".xml") {
            pugi::xml_document doc;
            if (!doc.load_file(p.c_str()) || std::string(doc.document_element().name()) != "TextureAtlas") continue;
            for (pugi::xml_node s : doc.document_element().children("SubTexture"))
                names.insert(s.attribute("name").as_string(""));
        } else if (p.extension() == ".png" && !fs::exists(fs::path(p).replace_extension(".xml"))) {
            names.insert(p.stem().string());
        }
    }
    return names;
}

int check(const std::string& text, const quorbit::mazeCheckOptions& options) {
    const quorbit::mazeCheckReport report = quorbit::checkLevelsText(text, options);
    quorbit::printReport(report, std::cout);
    return report.ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    std::vector<std::string> args;
    quorbit::mazeCheckOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--textures") {
            if (++i >= argc) return usage();
            if (!fs::is_directory(argv[i])) {
                std::fprintf(stderr, "quorbit-maze: %s is not a folder\n", argv[i]);
                return 2;
            }
            options.textures = texturesOf(argv[i]);
        } else {
            args.push_back(a);
        }
    }
    if (cmd == "check") {
        if (args.size() > 1) return usage();
        const fs::path file = args.empty() ? fs::path(QUORBIT_DEFAULT_APP_DIR) / "assets/glint/textures/game1/mazes.xml"
                                           : fs::path(args[0]);
        std::string text;
        if (!readText(file, text)) {
            std::fprintf(stderr, "quorbit-maze: cannot read %s\n", file.c_str());
            return 2;
        }
        return check(text, options);
    }
    if (cmd == "build") {
        if (args.size() != 2) return usage();
        std::string source;
        if (!readText(args[0], source)) {
            std::fprintf(stderr, "quorbit-maze: cannot read %s\n", args[0].c_str());
            return 2;
        }
        const mazesource::BuildResult built = mazesource::build(source, fs::path(args[0]).filename().string());
        if (!built.errors.empty()) {
            // "line N: ..." -> "SOURCE:N: ..."
            for (const auto& e : built.errors) std::fprintf(stderr, "%s:%s\n", args[0].c_str(), e.substr(5).c_str());
            return 1;
        }
        const quorbit::mazeCheckReport report = quorbit::checkLevelsText(built.xml, options);
        if (!report.ok()) {
            quorbit::printReport(report, std::cerr);
            return 1;
        }
        const fs::path out = args[1];
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        const fs::path tmp = fs::path(out).concat(".part");
        {
            std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
            o << built.xml;
            if (!o.flush()) {
                std::fprintf(stderr, "quorbit-maze: cannot write %s\n", out.c_str());
                return 2;
            }
        }
        fs::rename(tmp, out, ec);
        if (ec) {
            std::fprintf(stderr, "quorbit-maze: cannot write %s\n", out.c_str());
            return 2;
        }
        return 0;
    }
    return usage();
}
