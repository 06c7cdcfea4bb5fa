/*
 * Feeds good, broken and oversized documents to the reader and drives the loader on a virtual
 * clock. The reader tests call readDocument or readDocumentFile directly and inspect the result,
 * which holds a document or an error with file, line and reason. The loader tests pass load() a
 * list of file and name pairs and then advance the runtime, because the outcome is reported on a
 * later turn. Loaders built on the same DisplayEnv share its symbol library, and createClip makes
 * clips from it by class name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/scrdoc/DocumentLoader.h"
#include "platform/timeline/scrdoc/DocumentReader.h"
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"

using namespace plat;
using namespace plat::scrdoc;
using testsupport::ScratchFolder;

namespace {

const std::string kSample = std::string(QUORBIT_SOURCE_ROOT) + "/assets/files/assets/scrdocSample.scrdoc";

std::string wrap(const std::string& body, const std::string& lib = "") {
    return "<scrdoc version=\"1\">\n<library>\n" + lib + "</library>\n<root frames=\"3\">\n" + body +
           "</root>\n</scrdoc>\n";
}

} // namespace

TEST(DocumentReader, ReadsThePackagedSample) {
    const ReadResult r = readDocumentFile(kSample, "assets/scrdocSample.scrdoc");
    // The reader's own message is streamed on failure. The assertion also has to stop the test
    // here, since the lines below dereference the document.
    ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "");
    const auto& doc = *r.document;
    EXPECT_EQ(doc.width, 480);
    EXPECT_EQ(doc.frameRate, 12);
    EXPECT_TRUE(doc.library.has("playButton"));
    EXPECT_TRUE(doc.library.has("captionText"));
    const auto& tl = doc.root->clip()->timeline;
    EXPECT_EQ(tl.totalFrames, 12);
    ASSERT_EQ(tl.labels.size(), 2u);
    // The label holds a colon and parentheses and must come through unchanged, as plain text.
    EXPECT_EQ(tl.labels[0].name, "intro_custom:setVisible(1)");
    const auto* text = doc.library.find("captionText")->text();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->html);
    // With html set, the text keeps its tags instead of being reduced to the visible word.
    EXPECT_EQ(text->text, "<b>Play</b>");
}

// Each malformed document fails with the line that is wrong and a reason, never a crash.
TEST(DocumentReader, MalformedDocumentsFailWithLineAndReason) {
    const struct {
        const char* what;
        std::string xml;
        int line;
        // Only a fragment of the expected reason, matched by substring, so the full wording can
        // change as long as this part stays.
        const char* reason;
    } cases[] = {
        {"empty", "", 1, "not well-formed"},
        {"not xml", "hello", 1, "not well-formed"},
        {"unclosed", "<scrdoc version=\"1\">\n<root frames=\"1\">\n", 2, "not well-formed"},
        {"wrong element", "<screen/>", 1, "must be <scrdoc>"},
        {"no version", "<scrdoc><root frames=\"1\"/></scrdoc>", 1, "missing attribute 'version'"},
        {"future version", "<scrdoc version=\"2\"><root frames=\"1\"/></scrdoc>", 1, "unsupported version"},
        {"no root", "<scrdoc version=\"1\">\n<library/>\n</scrdoc>", 1, "missing <root>"},
        {"two roots", "<scrdoc version=\"1\">\n<root frames=\"1\"/>\n<root frames=\"1\"/>\n</scrdoc>", 3,
         "only one <root>"},
        {"unknown element", wrap("<script>run()</script>\n"), 5, "unknown element"},
        {"unknown attribute", wrap("<label frame=\"1\" name=\"a\" onload=\"x\"/>\n"), 5, "unknown attribute 'onload'"},
        {"label outside", wrap("<label frame=\"4\" name=\"a\"/>\n"), 5, "'frame'"},
        {"label frame zero", wrap("<label frame=\"0\" name=\"a\"/>\n"), 5, "'frame'"},
        {"label not a number", wrap("<label frame=\"1x\" name=\"a\"/>\n"), 5, "got '1x'"},
        {"two labels on a frame", wrap("<label frame=\"1\" name=\"a\"/>\n<label frame=\"1\" name=\"b\"/>\n"), 6,
         "already has a label"},
        {"unknown action", wrap("<action frame=\"1\" do=\"eval\"/>\n"), 5, "unknown action 'eval'"},
        {"goto without target", wrap("<action frame=\"1\" do=\"gotoAndStop\"/>\n"), 5, "exactly one"},
        {"stop with target", wrap("<action frame=\"1\" do=\"stop\" to-frame=\"2\"/>\n"), 5, "take a target"},
        {"unknown symbol", wrap("<layer><key frame=\"1\">\n<place symbol=\"nothing\"/>\n</key></layer>\n"), 6,
         "unknown symbol 'nothing'"},
        {"keys out of order", wrap("<layer>\n<key frame=\"2\"/>\n<key frame=\"1\"/>\n</layer>\n"), 7, "ascending"},
        {"nan position",
         wrap("<layer><key frame=\"1\">\n<place symbol=\"s\" x=\"nan\"/>\n</key></layer>\n",
              "<shape class=\"s\"><rect w=\"1\" h=\"1\"/></shape>\n"),
         7, "attribute 'x'"},
        {"alpha above one",
         wrap("<layer><key frame=\"1\">\n<place symbol=\"s\" alpha=\"2\"/>\n</key></layer>\n",
              "<shape class=\"s\"><rect w=\"1\" h=\"1\"/></shape>\n"),
         7, "attribute 'alpha'"},
        {"bad colour", wrap("", "<shape class=\"s\"><rect w=\"1\" h=\"1\" fill=\"red\"/></shape>\n"), 3, "#rrggbb"},
        {"rect without size", wrap("", "<shape class=\"s\"><rect w=\"1\"/></shape>\n"), 3, "missing attribute 'h'"},
        {"class twice", wrap("", "<shape class=\"s\"/>\n<shape class=\"s\"/>\n"), 4, "defined twice"},
        {"self placing clip",
         wrap("",
              "<clip class=\"c\" frames=\"1\"><layer><key frame=\"1\"><place symbol=\"c\"/></key></layer></clip>\n"),
         3, "places itself"},
        {"clips placing each other",
         wrap("",
              "<clip class=\"a\" frames=\"1\"><layer><key frame=\"1\"><place symbol=\"b\"/></key></layer></clip>\n"
              "<clip class=\"b\" frames=\"1\"><layer><key frame=\"1\"><place symbol=\"a\"/></key></layer></clip>\n"),
         3, "places itself"},
        {"bitmap outside the folder", wrap("", "<bitmap class=\"b\" src=\"../../etc/passwd\"/>\n"), 3,
         "not a safe path"},
        {"bitmap absolute", wrap("", "<bitmap class=\"b\" src=\"/etc/passwd\"/>\n"), 3, "not a safe path"},
        {"too many frames", "<scrdoc version=\"1\"><root frames=\"100001\"/></scrdoc>", 1, "'frames'"},
        {"markup in plain text", wrap("", "<text class=\"t\">\n<b>x</b></text>\n"), 4, "html=\"true\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOptions opt;
        // Bitmap sources are confined to this folder. The two bitmap cases try to leave it, one
        // with .. steps and one with an absolute path, and expect a refusal, so nothing has to
        // exist there.
        opt.resolveAsset = [](std::string_view src) { return confine("/nonexistent-folder", src); };
        const ReadResult r = readDocument(c.xml, "doc.scrdoc", opt);
        EXPECT_FALSE(r.ok());
        // Must be an ASSERT: the checks below dereference the error, and an empty optional there
        // would be undefined behaviour. A failure here ends the whole table, not just this case.
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->file, "doc.scrdoc");
        EXPECT_EQ(r.error->line, c.line) << r.error->text();
        EXPECT_NE(r.error->reason.find(c.reason), std::string::npos) << r.error->text();
    }
}

TEST(DocumentReader, RefusesOversizedFiles) {
    ScratchFolder dir;
    const auto file = dir.path() / "big.scrdoc";
    {
        // The stream lives in an inner block so that it is flushed and closed before the file is
        // read.
        std::ofstream out(file, std::ios::binary);
        // The padding sits inside an XML comment, so the document is otherwise well formed and
        // size is the only reason left to refuse it.
        out << "<scrdoc version=\"1\"><root frames=\"1\"/><!--";
        const std::string chunk(1 << 16, 'x');
        // The <= writes one chunk more than the division gives, so the file always passes the
        // limit. For a limit of 100000 bytes, 100000 / 65536 is 1 and two chunks make 131072
        // bytes.
        for (std::size_t i = 0; i <= kMaxDocumentBytes / chunk.size(); ++i) out << chunk;
        out << "--></scrdoc>";
    }
    const ReadResult r = readDocumentFile(file, "big.scrdoc");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error->reason.find("larger than"), std::string::npos);
}

namespace {

// Members are built in the order they are declared and destroyed in reverse. The order matters:
// the runtime needs the clock, the environment needs the runtime's trace, and the loader needs the
// runtime's loop and the environment. Time moves only when a test calls rt.advance(), so a test
// can look at the state between load() and its report.
struct LoaderFixture : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile{}};
    timeline::DisplayEnv env{rt.trace()};
    DocumentLoader loader{rt.loop(), env};
    // Both counts run over the whole test and are not reset between loads.
    int completed = 0, failed = 0;
    std::string lastError;

    LoaderFixture() {
        rt.trace().setEchoToStderr(false);
        loader.onComplete = [this](DocumentLoader&) { ++completed; };
        loader.onError = [this](DocumentLoader&, const ReadError& e) {
            ++failed;
            lastError = e.text();
        };
    }
};

} // namespace

TEST_F(LoaderFixture, CompletesOnALaterTurnNeverInsideLoad) {
    loader.load({{kSample, "assets/scrdocSample.scrdoc"}});
    // Reporting from inside load() would run the callback before the caller has finished its own
    // set-up, so the count must still be 0 here.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(loader.loading());
    rt.advance(1);
    EXPECT_EQ(completed, 1);
    ASSERT_NE(loader.content(), nullptr);
    EXPECT_EQ(loader.content()->totalFrames(), 12);
    EXPECT_NE(loader.content()->childByName("butPlay"), nullptr);
    EXPECT_TRUE(env.library().has("playButton")); // shared with the program's class domain
}

// Two documents define the class "bar" differently (the shell's loading bar and a dialog's, say):
// each document's clips, and its clips made by class name, draw its own "bar" whichever document
// was loaded last; a class only the other document defines still comes from the class domain.
TEST_F(LoaderFixture, ADocumentsOwnSymbolsTakePrecedenceOverTheClassDomain) {
    ScratchFolder dir;
    // Builds a document with its own "bar" of the given width, whose root places one instance
    // named "holder" of the given class. extra adds more library entries, among them the holder
    // class itself.
    const auto doc = [](const std::string& barWidth, const std::string& extra, const std::string& holder) {
        return wrap("<layer><key frame=\"1\"><place id=\"h\" name=\"holder\" symbol=\"" + holder +
                        "\"/></key></layer>\n",
                    "<shape class=\"bar\"><rect x=\"0\" y=\"0\" w=\"" + barWidth +
                        "\" h=\"4\" fill=\"#00ff00\"/></shape>\n" + extra);
    };
    // Makes a clip class whose child "b" is placed by the shared name "bar", so the width of "b"
    // shows which document's bar was used. more adds further places to the same key.
    const auto holderOf = [](const std::string& cls, const std::string& more) {
        return "<clip class=\"" + cls +
               "\" frames=\"1\"><layer><key frame=\"1\"><place id=\"b\" name=\"b\" symbol=\"bar\"/>" + more +
               "</key></layer></clip>\n";
    };
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // any loader opens it.
    std::ofstream(dir / "a.scrdoc") << doc(
        "10",
        holderOf("holderA", "") +
            "<shape class=\"onlyA\"><rect x=\"0\" y=\"0\" w=\"7\" h=\"7\" fill=\"#000000\"/></shape>\n",
        "holderA");
    // This document places onlyA without defining it. The first document does define it and is
    // loaded first, so the class is already in the shared library when this one is read.
    std::ofstream(dir / "b.scrdoc") << doc("90", holderOf("holderB", "<place id=\"o\" name=\"o\" symbol=\"onlyA\"/>"),
                                           "holderB");
    // Uses the same env as the fixture's loader, so two definitions of "bar" meet in one library.
    DocumentLoader second{rt.loop(), env};
    loader.load({{(dir / "a.scrdoc").string(), "a"}});
    rt.advance(1);
    second.load({{(dir / "b.scrdoc").string(), "b"}});
    rt.advance(1);
    ASSERT_NE(loader.content(), nullptr);
    ASSERT_NE(second.content(), nullptr);
    // A missing holder or child gives -1, which equals none of the expected widths, so the check
    // fails with a message instead of dereferencing null.
    const auto widthOf = [](const std::shared_ptr<timeline::Clip>& holder, const char* child) {
        const auto c = holder ? holder->childByName(child) : nullptr;
        return c ? c->width() : -1.0;
    };
    const auto holderIn = [](const std::shared_ptr<timeline::Clip>& root) {
        return root->childByNameAs<timeline::Clip>("holder");
    };
    EXPECT_DOUBLE_EQ(widthOf(holderIn(loader.content()), "b"), 10) << "the first document keeps its own bar";
    EXPECT_DOUBLE_EQ(widthOf(holderIn(second.content()), "b"), 90);
    // No document is named in this call, so the clip has to remember where its class was defined.
    // Looking "bar" up by name alone could give the 90 of the document loaded last.
    EXPECT_DOUBLE_EQ(widthOf(env.createClip("holderA"), "b"), 10) << "made by class name, from its own document";
    EXPECT_DOUBLE_EQ(widthOf(env.createClip("holderB"), "b"), 90);
    EXPECT_DOUBLE_EQ(widthOf(holderIn(second.content()), "o"), 7) << "another document's class still places";
}

TEST_F(LoaderFixture, CancelledLoadNeverReports) {
    loader.load({{kSample, "a"}});
    loader.cancel();
    rt.advance(100);
    // The sum is 0 only if neither callback ran, so a cancel reported as an error would fail here
    // too.
    EXPECT_EQ(completed + failed, 0);
    EXPECT_EQ(loader.content(), nullptr);
}

TEST_F(LoaderFixture, UnloadStopsEverythingAndRepeatsHarmlessly) {
    loader.load({{kSample, "a"}});
    rt.advance(1);
    // These shared pointers keep the tree alive after the loader lets go of it, so its state can
    // still be checked after the unload.
    auto root = loader.content();
    auto button = std::dynamic_pointer_cast<timeline::Clip>(root->childByName("butPlay"));
    ASSERT_NE(button, nullptr);
    button->addListener(timeline::PointerType::Press, this, [](timeline::DisplayEvent&) {});
    int stopped = 0, envStopped = 0;
    loader.stopSounds = [&](timeline::Clip&) { ++stopped; };
    // Adds 1 only when the clip passed in is this root, so calls for other clips do not count.
    env.stopFrameSounds = [&](timeline::Clip& r) { envStopped += &r == root.get(); };
    loader.unloadAndStop();
    // The repeated calls find no content left. Each hook must therefore have run once, not three
    // times.
    loader.unloadAndStop();
    loader.unloadAndStop();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(envStopped, 1);
    EXPECT_FALSE(button->hasListener(timeline::PointerType::Press));
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(button->isPlaying());
    EXPECT_EQ(loader.content(), nullptr);
}

TEST_F(LoaderFixture, UnloadDuringALoadDropsIt) {
    loader.load({{kSample, "a"}});
    loader.unloadAndStop();
    rt.advance(100);
    EXPECT_EQ(completed, 0);
}

TEST_F(LoaderFixture, BadCopyFallsBackAndMissingFilesReportTheLastError) {
    ScratchFolder dir;
    const auto bad = dir.path() / "bad.scrdoc";
    std::ofstream(bad) << "<scrdoc version=\"1\">\n<root frames=\"x\"/>\n</scrdoc>\n";
    loader.load({{bad, "storage:menu.scrdoc"}, {kSample, "menu.scrdoc"}});
    rt.advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loader.loadedName(), "menu.scrdoc");
    EXPECT_TRUE(rt.trace().contains("scrdoc: storage:menu.scrdoc:2: <root>: attribute 'frames'"));

    loader.load({{bad, "storage:menu.scrdoc"}, {dir.path() / "missing.scrdoc", "menu.scrdoc"}});
    rt.advance(1);
    // The count has run since the start of the test, so 1 also proves that the first load, which
    // recovered, reported no error.
    EXPECT_EQ(failed, 1);
    // Of the two failures the last entry's is reported. It has no line number, because no text was
    // ever read.
    EXPECT_EQ(lastError, "menu.scrdoc: cannot be opened");
}

TEST_F(LoaderFixture, CallbackMayDestroyTheLoader) {
    auto owned = std::make_unique<DocumentLoader>(rt.loop(), env);
    // After the reset the loader is gone while its own callback is still running. Neither this
    // lambda nor the loader's code that called it may touch a member afterwards.
    owned->onComplete = [&](DocumentLoader&) { owned.reset(); };
    owned->load({{kSample, "a"}});
    rt.advance(1);
    EXPECT_EQ(owned, nullptr);
}

// Every truncation and a few hundred byte changes of a real document either read or fail with a
// reason; none crashes (the sanitizers watch) or reads past the text.
TEST(DocumentReader, DamagedCopiesOfTheSampleFailCleanly) {
    const std::optional<std::string> text = readFile(kSample);
    ASSERT_TRUE(text);
    ReadOptions opt;
    // Gives no path for any asset, so a damaged src cannot lead to a file on disk.
    opt.resolveAsset = [](std::string_view) { return std::optional<std::filesystem::path>{}; };
    int failures = 0;
    // A damaged copy may still read, and that counts as a pass. The ASSERT inside returns from
    // this lambda only, so it must return void, and the loops go on with the next copy.
    auto check = [&](const std::string& damaged) {
        const ReadResult r = readDocument(damaged, "damaged.scrdoc", opt);
        if (r.ok()) return;
        ++failures;
        ASSERT_TRUE(r.error);
        EXPECT_FALSE(r.error->reason.empty());
        EXPECT_GE(r.error->line, 0);
        EXPECT_LE(r.error->line, 1 + static_cast<int>(std::count(damaged.begin(), damaged.end(), '\n')));
    };
    // Tries the prefixes of 0, 5, 10 and so on bytes, always shorter than the whole text, so cuts
    // fall inside tags, names and values alike.
    for (std::size_t cut = 0; cut < text->size(); cut += 5) check(text->substr(0, cut));
    // The fixed seed gives the same damage on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // Bytes that matter to an XML parser, plus a zero byte and 0xff, which is never valid in
    // UTF-8. The list has no terminator, so sizeof is exactly the number of choices.
    const char bytes[] = {'<', '>', '"', '/', '=', '&', '\0', 'x', '9', ' ', '\n', '\xff'};
    for (int i = 0; i < 400; ++i) {
        std::string d = *text;
        // Since C++17 the right side of an assignment is evaluated first, which fixes the order of
        // the two draws. A position may come up twice, so at most three bytes change and the
        // length stays the same.
        for (int k = 0; k < 3; ++k) d[next() % d.size()] = bytes[next() % sizeof(bytes)];
        check(d);
    }
    EXPECT_GT(failures, 300); // the damage is mostly caught
}

// The complete example of docs/scrdoc.md is the packaged sample, so the documented example reads.
TEST(DocumentReader, TheDocumentedExampleIsThePackagedSample) {
    const std::optional<std::string> doc = readFile(std::filesystem::path(QUORBIT_SOURCE_ROOT) / "docs/scrdoc.md");
    const std::optional<std::string> sample = readFile(kSample);
    ASSERT_TRUE(doc && sample);
    const auto start = doc->find("```xml\n");
    ASSERT_NE(start, std::string::npos);
    const auto end = doc->find("```", start + 7);
    // The opening fence with its newline is 7 characters long. With start 100 and end 150 the
    // block begins at 107 and is 43 characters long, its last newline included.
    EXPECT_EQ(doc->substr(start + 7, end - start - 7), *sample);
}

// Deep nesting (markup in a text field, unknown elements, chains of clips placing each other) and
// trees too large to make fail with a clear reason instead of exhausting the stack or the memory;
// up to the limits a document reads and is made whole.
TEST(DocumentReader, DeepNestingIsBounded) {
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const auto markup = [&](int n) {
        return wrap("", "<text class=\"t\" html=\"true\">" + repeat("<b>", n) + "x" + repeat("</b>", n) + "</text>\n");
    };
    // These elements are unknown as well as deep, but the case expects the nesting error, so depth
    // has to be caught before the names are judged.
    const auto elements = [&](int n) { return wrap(repeat("<x>", n) + repeat("</x>", n)); };
    // The root places c0, c0 places c1 ... c(n-1) places a shape: an instance tree n + 2 deep.
    const auto chain = [](int n, int placesEach = 1) {
        std::string lib = "<shape class=\"s\"><rect w=\"1\" h=\"1\"/></shape>\n";
        for (int i = 0; i < n; ++i) {
            // The last clip places the shape, which ends the chain: chain(2) gives root, c0, c1
            // and s, four deep.
            const std::string next = i + 1 < n ? "c" + std::to_string(i + 1) : "s";
            lib += "<clip class=\"c" + std::to_string(i) + "\" frames=\"1\"><layer><key frame=\"1\">";
            // Repeats the same symbol under different ids, which multiplies the instances at each
            // level. Ten clips with 3 places each make 29524 clips and 59049 shapes, still below
            // the limit of 100000 display objects.
            for (int k = 0; k < placesEach; ++k)
                lib += "<place symbol=\"" + next + "\" id=\"p" + std::to_string(k) + "\"/>";
            lib += "</key></layer></clip>\n";
        }
        return "<scrdoc version=\"1\"><library>" + lib +
               "</library><root frames=\"1\"><layer><key frame=\"1\"><place "
               "symbol=\"c0\"/></key></layer></root></scrdoc>";
    };
    // A chain of deepest - 2 clips is exactly as deep as allowed, since the root and the shape add
    // two levels. The sharing case stays two levels below that, so only its object count can
    // refuse it.
    const int deepest = plat::timeline::kMaxSymbolNesting;
    // <scrdoc><library><text> puts the markup three levels down.
    const struct {
        const char* what;
        std::string xml;
        const char* fault; // null: reads (and, with `make`, is made whole)
        bool make = false;
    } cases[] = {
        {"markup at the limit", markup(kMaxNesting - 3), nullptr},
        {"markup one deeper", markup(kMaxNesting - 2), "nest"},
        {"very deep markup", markup(50000), "nest"},
        {"very deep unknown elements", elements(50000), "nest"},
        {"clip chain at the limit", chain(deepest - 2), nullptr, true},
        {"clip chain one longer", chain(deepest - 1), "nests symbols deeper"},
        {"very long clip chain", chain(20000), "nests symbols deeper"},
        // Each clip places the next one 3 times: 3^10 shapes.
        {"shared clips within the count", chain(10, 3), nullptr},
        // 4^28 objects from a few kilobytes: refused without visiting the paths.
        {"exponential sharing", chain(deepest - 4, 4), "more than 100000 display objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readDocument(c.xml, "deep");
        if (!c.fault) {
            ASSERT_TRUE(r.ok()) << r.error->text();
            if (!c.make) continue;
            Trace trace;
            trace.setEchoToStderr(false);
            // A new environment for each case, because the chains reuse the class names c0, c1 and
            // s.
            timeline::DisplayEnv env{trace};
            // Reading alone does not register the symbols. They must be in the library before the
            // root is made from them.
            env.library().addAll(r.document->library);
            EXPECT_NE(env.createRoot(*r.document), nullptr);
            // A root that is not null does not prove that the deepest levels were made, so the
            // trace is checked as well.
            EXPECT_FALSE(trace.contains("nests deeper"));
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_GT(r.error->line, 0);
        EXPECT_NE(r.error->reason.find(c.fault), std::string::npos) << r.error->text();
    }
}
