// The screen document tool: rendered pixels of the packaged sample, the lint table's grammar and
// what the lint reports.
#include <gtest/gtest.h>

#include <fstream>

#include "Lint.h"
#include "Render.h"
#include "support/ScratchFolder.h"

using namespace scrdoclint;
using testsupport::ScratchFolder;

namespace {

// Drives the renderer and the lint through their plain functions and compares pixels or message
// text. The render cases fill a RenderRequest, call renderFrame, and expect either a valid picture
// or an invalid one with the reason in the error string. The lint cases write small documents into
// a scratch folder, load them with readAll, and pass the resulting set to check (with a parsed
// table), checkLabels or checkClashes, which need no table. Files must be written before readAll
// runs. Messages are matched by position, so the order of reports is part of what is tested.
const std::filesystem::path kSample =
    std::filesystem::path(QUORBIT_SOURCE_ROOT) / "assets/files/assets/scrdocSample.scrdoc";

// Compares packed colours one byte at a time. A red of 0x2c against 0x2e is off by 2 and passes,
// though the packed numbers differ by 0x02000000.
void expectNear(unsigned got, unsigned want, int tol = 4) {
    for (int shift : {24, 16, 8, 0}) {
        // The bytes become int before the subtraction, since an unsigned difference below zero
        // would wrap to a huge value.
        const int g = static_cast<int>((got >> shift) & 0xff), w = static_cast<int>((want >> shift) & 0xff);
        EXPECT_LE(std::abs(g - w), tol) << std::hex << "got " << got << " want " << want;
    }
}

// Packed as red, green, blue, alpha from the highest byte down, so the closing ff means fully
// opaque.
constexpr unsigned kWhite = 0xffffffff, kGreen = 0x2e8b57ff, kYellow = 0xffd700ff;

} // namespace

TEST(ScrdocRender, FramesOfTheSampleAtTwoSizes) {
    // The yellow area moves between frames: at (115,160) in frame 1, at (175,160) in frame 12,
    // where the old spot must be white again. The probes at scale 2 are the same points doubled,
    // (272,175) becoming (544,350), so they hold only if the whole stage grows with the requested
    // size.
    const struct {
        const char* frame;
        int scale;
        int x, y;
        unsigned want;
    } probes[] = {
        {"1", 1, 10, 10, kWhite},     {"1", 1, 272, 175, kGreen},
        {"1", 1, 115, 160, kYellow},  {"12", 1, 115, 160, kWhite},
        {"12", 1, 175, 160, kYellow}, {"loop_flash:playMC(2)", 1, 175, 160, kYellow}, // a frame by its label's text
        {"1", 2, 544, 350, kGreen},   {"1", 2, 230, 320, kYellow},
        {"1", 2, 20, 20, kWhite},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::string(p.frame) + " x" + std::to_string(p.scale));
        RenderRequest req;
        req.document = kSample;
        req.frame = p.frame;
        req.appDir = QUORBIT_TEST_APP_DIR;
        req.width = 480 * p.scale;
        req.height = 320 * p.scale;
        std::string error;
        const plat::Pixmap img = renderFrame(req, error);
        // Stops the test here, because a failed render leaves no pixels to read below.
        ASSERT_TRUE(img.valid()) << error;
        EXPECT_EQ(img.width(), 480 * p.scale);
        expectNear(img.pixel(p.x, p.y), p.want);
    }
}

TEST(ScrdocRender, MissingFramesAndBrokenDocumentsAreErrors) {
    RenderRequest req;
    req.document = kSample;
    // One past the end: the sample's main timeline has 12 frames, as the lint table further down
    // also requires.
    req.frame = "13";
    std::string error;
    EXPECT_FALSE(renderFrame(req, error).valid());
    EXPECT_NE(error.find("no frame '13'"), std::string::npos) << error;

    ScratchFolder dir;
    std::ofstream(dir / "bad.scrdoc") << "<scrdoc version=\"1\">\n<root frames=\"2\">\n<bogus/>\n</root></scrdoc>";
    req.document = dir / "bad.scrdoc";
    req.frame = "1";
    EXPECT_FALSE(renderFrame(req, error).valid());
    EXPECT_NE(error.find(":3: <bogus>: unknown element"), std::string::npos) << error;
}

TEST(ScrdocRender, APictureTooLargeToMakeIsAnErrorWithItsSize) {
    RenderRequest req;
    req.document = kSample;
    req.frame = "1";
    req.appDir = QUORBIT_TEST_APP_DIR;
    // The width still fits an int, but its row needs 2^30 * 4 = 2^32 bytes, beyond a signed 32-bit
    // count. With a height of 1, only the row length can be at fault.
    req.width = 1 << 30; // four bytes a pixel: more than a surface's row can hold
    req.height = 1;
    std::string error;
    EXPECT_FALSE(renderFrame(req, error).valid());
    EXPECT_NE(error.find("1073741824x1"), std::string::npos) << error;
}

TEST(ScrdocLint, TableGrammar) {
    const Table t = parseTable("# comment\n\n"
                               "a.scrdoc exists\n"
                               "a.scrdoc\tframes\t.\t12\n"
                               "a.scrdoc label mc open_custom:say(hello, world)\n"
                               "a.scrdoc child x/y\n"
                               "a.scrdoc colour . red\n"
                               "a.scrdoc frames . twelve\n"
                               "a.scrdoc child\n"
                               "a.scrdoc exists extra\n",
                               "t.txt");
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[1].clip, ".");
    EXPECT_EQ(t.rows[1].value, "12");
    EXPECT_EQ(t.rows[2].value, "open_custom:say(hello, world)"); // the rest of the line
    EXPECT_EQ(t.rows[3].value, "x/y");
    ASSERT_EQ(t.errors.size(), 4u);
    EXPECT_NE(t.errors[0].find("t.txt:7: unknown check 'colour'"), std::string::npos);
    EXPECT_NE(t.errors[1].find("t.txt:8:"), std::string::npos);
    EXPECT_NE(t.errors[2].find("t.txt:9:"), std::string::npos);
    EXPECT_NE(t.errors[3].find("t.txt:10:"), std::string::npos);
}

TEST(ScrdocLint, ReportsUnmetRequirementsAndUnreadableDocuments) {
    ScratchFolder app;
    // copy_file does not make missing parent folders, so this comes first.
    std::filesystem::create_directories(app / "assets");
    std::filesystem::copy_file(kSample, app / "assets/sample.scrdoc");
    // A document placing the sample's symbol reads once the sample's symbols are known.
    std::ofstream(app / "assets/user.scrdoc")
        << "<scrdoc version=\"1\"><root frames=\"1\"><layer><key frame=\"1\">"
           "<place name=\"b\" symbol=\"playButton\"/></key></layer></root></scrdoc>";
    std::ofstream(app / "assets/broken.scrdoc") << "<scrdoc version=\"1\">\n<root/>\n</scrdoc>";
    std::ofstream(app / "assets/unlisted.scrdoc") << "<scrdoc version=\"1\"><root frames=\"1\"/></scrdoc>";
    // Rows 1, 5 and 7 are met and stay silent. The other five each give a problem, in table order,
    // and the document without a row comes last, making six.
    const Table t = parseTable("assets/sample.scrdoc frames . 12\n"
                               "assets/sample.scrdoc frames butPlay 4\n"
                               "assets/sample.scrdoc label butPlay pressed\n"
                               "assets/sample.scrdoc child butStop\n"
                               "assets/sample.scrdoc child butPlay/theTextBox\n"
                               "assets/sample.scrdoc symbol nothing\n"
                               "assets/user.scrdoc label b up\n"
                               "assets/missing.scrdoc exists\n",
                               "t");
    const DocumentSet docs = readAll(app.path());
    // The broken document is counted in errors only. It therefore does not appear below as one
    // without a row either.
    EXPECT_EQ(docs.documents.size(), 3u);
    ASSERT_EQ(docs.errors.size(), 1u);
    EXPECT_NE(docs.errors[0].find("assets/broken.scrdoc:2: <root>: missing attribute 'frames'"), std::string::npos)
        << docs.errors[0];
    const std::vector<std::string> problems = check(t, docs);
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_NE(problems[0].find("has 3 frames, expected 4 (table line 2)"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("no label 'pressed'"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("no child 'butStop'"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("does not define 'nothing'"), std::string::npos) << problems[3];
    EXPECT_NE(problems[4].find("assets/missing.scrdoc: missing or unreadable"), std::string::npos) << problems[4];
    EXPECT_NE(problems[5].find("assets/unlisted.scrdoc: has no row"), std::string::npos) << problems[5];
}

TEST(ScrdocLint, LabelCommandsThatCannotRunAreReported) {
    ScratchFolder app;
    // Four labels, three faults: setVisible(1) is well formed, while the others have ten
    // arguments, no operation name and no opening bracket. The root's labels are reported before
    // the clip's, although the library stands first in the document.
    std::ofstream(app / "d.scrdoc") << "<scrdoc version=\"1\"><library><clip class=\"k\" frames=\"2\">"
                                       "<label frame=\"2\" name=\"open_custom:animationCompleted\"/></clip></library>"
                                       "<root frames=\"3\"><label frame=\"1\" name=\"intro_custom:setVisible(1)\"/>"
                                       "<label frame=\"2\" name=\"custom:f(1,2,3,4,5,6,7,8,9,10)\"/>"
                                       "<label frame=\"3\" name=\"flash:(2)\"/></root></scrdoc>";
    const DocumentSet docs = readAll(app.path());
    ASSERT_EQ(docs.documents.size(), 1u);
    const std::vector<std::string> problems = checkLabels(docs);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("the root frame 2 label 'custom:f(1,2,3,4,5,6,7,8,9,10)': more than 9"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("frame 3 label 'flash:(2)': a command without an operation name"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("clip 'k' frame 2 label 'open_custom:animationCompleted': a command without '('"),
              std::string::npos)
        << problems[2];
}

TEST(ScrdocLint, AClassTwoDocumentsDefineDifferentlyIsReported) {
    ScratchFolder app;
    const auto doc = [](const std::string& library) {
        return "<scrdoc version=\"1\"><library>" + library + "</library><root frames=\"1\"/></scrdoc>";
    };
    const std::string bar = "<shape class=\"bar\"><rect x=\"0\" y=\"0\" w=\"10\" h=\"2\" fill=\"#00ff00\"/></shape>";
    const std::string wideBar =
        "<shape class=\"bar\"><rect x=\"0\" y=\"0\" w=\"90\" h=\"2\" fill=\"#00ff00\"/></shape>";
    const std::string dot = "<shape class=\"dot\"><ellipse x=\"0\" y=\"0\" w=\"4\" h=\"4\" fill=\"#000000\"/></shape>";
    std::ofstream(app / "a.scrdoc") << doc(bar + dot);
    // The line breaks around the shapes must not count as a difference, so dot goes unreported.
    std::ofstream(app / "b.scrdoc") << doc("\n  " + dot + "\n  " + wideBar + "\n"); // same dot, other bar
    std::ofstream(app / "c.scrdoc") << doc(wideBar);
    const DocumentSet docs = readAll(app.path());
    ASSERT_EQ(docs.documents.size(), 3u);
    // Each later document is compared with the first one that defines the class: c matches b but
    // is still reported, against a. Comparing the whole list also proves that nothing is said
    // about dot.
    EXPECT_EQ(checkClashes(docs),
              (std::vector<std::string>{"b.scrdoc: defines the class 'bar' otherwise than a.scrdoc",
                                        "c.scrdoc: defines the class 'bar' otherwise than a.scrdoc"}));
}
