// quorbit-scrdoc: looks at screen documents.
//   quorbit-scrdoc render DOC FRAME OUT.png [--size WxH] [--with DOC]... [--appdir DIR] [--background RRGGBBAA]
//       renders one frame (a number or a label's text) of a document to a PNG.
//   quorbit-scrdoc lint [APPDIR] [--table FILE]
//       reads every .scrdoc under APPDIR, checks the requirements table and that every label
//       command can run as written.
// Exit codes: 0 fine, 1 a document or requirement failed, 2 bad arguments.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Lint.h"
#include "Render.h"
#include "platform/storage/Folders.h"

#ifndef QUORBIT_APP_DIR
// Used when the command line names no folder. The build may define another value; this one is
// relative, so it depends on the working directory.
#define QUORBIT_APP_DIR "appdir"
#endif
#ifndef QUORBIT_LINT_TABLE
// The same holds for the table, which --table replaces.
#define QUORBIT_LINT_TABLE "scrdoc-lint.txt"
#endif

namespace {

// Returns the exit code for bad arguments, so that callers can print the text and leave in one
// statement.
int usage() {
    std::fprintf(stderr, "usage: quorbit-scrdoc render DOC FRAME OUT.png [--size WxH] [--with DOC]... [--appdir DIR]"
                         " [--background RRGGBBAA]\n"
                         "       quorbit-scrdoc lint [APPDIR] [--table FILE]\n");
    return 2;
}

int render(const std::vector<std::string>& args) {
    // The document, frame and output file come first and in this order; options are looked for
    // only after them.
    if (args.size() < 3) return usage();
    scrdoclint::RenderRequest req;
    req.document = args[0];
    req.frame = args[1];
    const std::string out = args[2];
    req.appDir = QUORBIT_APP_DIR;
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Each option takes one value, so a word left alone at the end is an error, whatever it
        // is.
        if (i + 1 >= args.size()) return usage();
        const std::string& v = args[++i];
        if (a == "--size") {
            // "640x480" sets both sides. Without this option they stay 0 and the document's own
            // size is used.
            if (std::sscanf(v.c_str(), "%dx%d", &req.width, &req.height) != 2 || req.width < 1 || req.height < 1 ||
                req.width > 8192 || req.height > 8192)
                return usage();
        } else if (a == "--with") {
            req.with.emplace_back(v);
        } else if (a == "--appdir") {
            req.appDir = v;
        } else if (a == "--background") {
            char* end = nullptr;
            req.background = static_cast<unsigned>(std::strtoul(v.c_str(), &end, 16));
            // Eight characters are required because the digits fill the number from its low end:
            // "ff8000" would become 00ff8000, with each colour one byte too low.
            if (v.size() != 8 || *end) return usage();
        } else {
            return usage();
        }
    }
    std::string error;
    const plat::Pixmap img = scrdoclint::renderFrame(req, error);
    // The picture alone decides whether rendering failed; the error text is read only in that
    // case.
    if (!img.valid()) {
        std::fprintf(stderr, "quorbit-scrdoc: %s\n", error.c_str());
        return 1;
    }
    if (!img.savePng(out)) {
        std::fprintf(stderr, "quorbit-scrdoc: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int lint(const std::vector<std::string>& args) {
    std::filesystem::path appDir = QUORBIT_APP_DIR;
    std::filesystem::path tableFile = QUORBIT_LINT_TABLE;
    bool haveDir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --table with nothing after it falls through both branches, since it also starts with
        // dashes, and ends in the usage text. So does a second folder.
        if (args[i] == "--table" && i + 1 < args.size()) tableFile = args[++i];
        else if (!haveDir && args[i].rfind("--", 0) != 0) appDir = args[i], haveDir = true;
        else return usage();
    }
    // Only an unreadable table ends the run at once. Malformed rows and unreadable documents join
    // the list of problems, and the remaining checks still run.
    const auto text = plat::readFile(tableFile);
    if (!text) {
        std::fprintf(stderr, "quorbit-scrdoc: cannot read the table %s\n", tableFile.string().c_str());
        return 1;
    }
    const scrdoclint::Table table = scrdoclint::parseTable(*text, tableFile.string());
    const scrdoclint::DocumentSet docs = scrdoclint::readAll(appDir);
    // Table and reading errors go first, as they can be the cause of the lines that follow.
    std::vector<std::string> problems = table.errors;
    problems.insert(problems.end(), docs.errors.begin(), docs.errors.end());
    for (auto& p : scrdoclint::check(table, docs)) problems.push_back(std::move(p));
    for (auto& p : scrdoclint::checkLabels(docs)) problems.push_back(std::move(p));
    for (auto& p : scrdoclint::checkClashes(docs)) problems.push_back(std::move(p));
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    // The counts cover the documents that could be read and the rows that were accepted, not all
    // those found.
    std::printf("quorbit-scrdoc lint: %zu documents, %zu requirements, %zu problems\n", docs.documents.size(),
                table.rows.size(), problems.size());
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    // The check of argc above keeps this range valid; with the command alone it is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Linting draws nothing, so it returns before SDL is started.
    if (cmd == "lint") return lint(args);
    if (cmd != "render") return usage();
    SDL_Init(0);
    // The code is held in a variable so that SDL is shut down after the pictures local to render
    // are gone.
    const int rc = render(args);
    SDL_Quit();
    return rc;
}
