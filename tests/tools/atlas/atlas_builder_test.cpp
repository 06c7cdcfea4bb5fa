// The atlas builder: manifests, generated frames, trimming, packing identical frames once, the
// Sparrow description and the three folder scales.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <pugixml.hpp>

#include "Builder.h"
#include "Generators.h"
#include "Manifest.h"
#include "Packer.h"
#include "support/CaseNames.h"

using namespace atlas;

namespace {

// Wraps SDL start and shutdown around the tests that work with pixmaps; the flag 0 asks for no
// particular subsystem. Tests that only read text or check error messages use plain TEST instead.
class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override { SDL_Init(0); }
    void TearDown() override { SDL_Quit(); }
};

// A frame of w x h with an opaque block of colour at (bx, by, bw, bh).
plat::Pixmap block(int w, int h, int bx, int by, int bw, int bh, unsigned rgba = 0xff0000ffu) {
    // Colours are packed as 0xRRGGBBAA, so the default is opaque red. Only the block is written;
    // the trimming tests rely on the rest of a new pixmap being fully transparent.
    plat::Pixmap img(w, h);
    for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) img.setPixel(x, y, rgba);
    return img;
}

// Moves each argument into the vector in the order given. A braced initializer list would copy its
// elements, pixels included.
template <class... F>
std::vector<SourceFrame> frames(F... f) {
    std::vector<SourceFrame> out;
    (out.push_back(std::move(f)), ...);
    return out;
}

// The reference points into the atlas passed in, so that atlas must outlive it. A name that is
// absent throws, which googletest reports as a failure of the running test.
const PackedFrame& named(const PackedAtlas& a, const std::string& n) {
    for (const auto& f : a.frames)
        if (f.name == n) return f;
    throw std::runtime_error("no frame " + n);
}

TEST(AtlasManifest, ReadsFramesAndNumberedSequences) {
    // The '#' has two roles here: after white space it starts a comment, as on frame a, but inside
    // fill=#ff0000 it belongs to the value and must survive parsing.
    const ManifestResult r = readManifest(R"(# art
atlas things game2
padding 3
frame a 10 20 svg art/a.svg   # a comment
frame b 30 40 gen star points=6 fill=#ff0000
sequence walk_ 3 8 8 gen leaf fill=#00ff00 vein=#000000 seed={i} t={t}
)");
    ASSERT_TRUE(r.manifest) << r.error;
    const Manifest& m = *r.manifest;
    EXPECT_EQ(m.atlas, "things");
    EXPECT_EQ(m.folder, "game2");
    EXPECT_EQ(m.padding, 3);
    // Two single frames plus a sequence of three. Sequence names are the prefix and a four-digit
    // index that starts at 0, so walk_0000 to walk_0002 follow a and b.
    ASSERT_EQ(m.frames.size(), 5u);
    EXPECT_EQ(m.frames[0].svgFile, "art/a.svg");
    EXPECT_EQ(m.frames[0].width, 10);
    EXPECT_EQ(m.frames[1].generator, "star");
    EXPECT_EQ(m.frames[1].params.at("fill"), "#ff0000");
    EXPECT_EQ(m.frames[2].name, "walk_0000");
    EXPECT_EQ(m.frames[4].name, "walk_0002");
    EXPECT_EQ(m.frames[3].params.at("seed"), "1");
    // t is the index divided by the count, 2 / 3 for the last of three frames. It stops short of
    // 1, so a cyclic drawing does not show its first pose twice.
    EXPECT_EQ(m.frames[4].params.at("t"), "0.666667");
}

// One faulty manifest: what labels the case, text is the input, and fragment is a piece of the
// message that must appear in the error.
struct BadManifest {
    const char* what;
    const char* text;
    const char* fragment;
};
// googletest finds this by argument-dependent lookup and prints the label; without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const BadManifest& b, std::ostream* os) { *os << b.what; }

class AtlasManifestErrors : public ::testing::TestWithParam<BadManifest> {};

TEST_P(AtlasManifestErrors, NameTheLineAndTheFault) {
    const ManifestResult r = readManifest(GetParam().text);
    EXPECT_FALSE(r.manifest.has_value());
    EXPECT_NE(r.error.find(GetParam().fragment), std::string::npos) << r.error;
}

// Widths 0 and 5000 test both ends of the allowed range, and "twice" expects the line of the
// second use, 3, not of the first. The labels go through caseName because googletest does not
// accept spaces in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasManifestErrors,
    ::testing::Values(BadManifest{"empty", "", "no 'atlas' line"},
                      BadManifest{"frame first", "frame a 1 1 gen glow\n", "line 1: the manifest must begin"},
                      BadManifest{"bad folder", "atlas a game3\n", "game1 or game2"},
                      BadManifest{"no frames", "atlas a game1\n", "no frames"},
                      BadManifest{"twice", "atlas a game1\nframe x 4 4 gen glow\nframe x 4 4 gen glow\n",
                                  "line 3: frame 'x' is named twice"},
                      BadManifest{"size", "atlas a game1\nframe x 0 4 gen glow\n", "width must be"},
                      BadManifest{"huge", "atlas a game1\nframe x 5000 4 gen glow\n", "width must be"},
                      BadManifest{"source", "atlas a game1\nframe x 4 4 png x.png\n", "unknown frame source"},
                      BadManifest{"escape", "atlas a game1\nframe x 4 4 svg ../secret.svg\n", "below the manifest"},
                      BadManifest{"bad name", "atlas a game1\nframe a/b 4 4 gen glow\n", "not a valid frame name"},
                      BadManifest{"param", "atlas a game1\nframe x 4 4 gen glow colour\n", "not key=value"},
                      BadManifest{"sequence from svg", "atlas a game1\nsequence s 2 4 4 svg a.svg\n",
                                  "drawn by a generator"},
                      BadManifest{"unknown", "atlas a game1\nimage x\n", "unknown entry 'image'"}),
    [](const auto& info) { return testsupport::caseName(info.param.what); });

TEST_F(AtlasTest, EveryGeneratorDrawsSomething) {
    for (const auto& g : generatorNames()) {
        // The empty parameter map means each generator has to draw from its defaults alone.
        const SvgResult r = generateSvg(g, {}, 64, 48);
        ASSERT_TRUE(r.svg) << g << ": " << r.error;
        const plat::Pixmap img = plat::Pixmap::loadSvgText(*r.svg, 64, 48);
        ASSERT_TRUE(img.valid()) << g;
        const PixelBox box = opaqueBounds(img);
        // Compares the area of the bounding box, not the number of opaque pixels: it must exceed
        // 64 * 48 / 20 = 153, about a twentieth of the picture.
        EXPECT_GT(box.width * box.height, 64 * 48 / 20) << g << " draws (almost) nothing";
    }
}

// The background tile is tiled edge to edge: at every folder size the step from its last column
// (row) to its first is no bigger than a typical step between neighbouring columns (rows).
TEST_F(AtlasTest, TheGrassTileIsSeamlessAtEveryScale) {
    for (int size : {240, 320, 480}) {
        const SvgResult r = generateSvg("grasstile", {{"seed", "7"}}, 480, 480);
        ASSERT_TRUE(r.svg) << r.error;
        const plat::Pixmap tile = plat::Pixmap::loadSvgText(*r.svg, size, size);
        ASSERT_EQ(tile.width(), size);
        // Sums the differences of blue, green and red, which sit at bits 8, 16 and 24. Alpha in
        // the low byte is left out and is checked separately below.
        auto step = [&](int x0, int y0, int x1, int y1) {
            const unsigned a = tile.pixel(x0, y0), b = tile.pixel(x1, y1);
            double d = 0;
            for (int shift : {8, 16, 24}) d += std::abs(int((a >> shift) & 0xffu) - int((b >> shift) & 0xffu));
            return d;
        };
        double across = 0, inside = 0, down = 0, insideRows = 0;
        for (int i = 0; i < size; ++i) {
            across += step(size - 1, i, 0, i);
            down += step(i, size - 1, i, 0);
            // Samples eight neighbouring pairs per line, at k = 0, 30, ... 210 for size 240.
            // Dividing each by 8 makes inside a mean step summed over all lines, the same measure
            // as across.
            for (int k = 0; k + 1 < size; k += size / 8) {
                inside += step(k, i, k + 1, i) / 8;
                insideRows += step(i, k, i, k + 1) / 8;
            }
        }
        // The seam may be half as large again as a typical step, plus one colour level per line on
        // average, so a tile with very smooth insides does not fail over rounding.
        EXPECT_LE(across, inside * 1.5 + size) << size;
        EXPECT_LE(down, insideRows * 1.5 + size) << size;
        for (int x = 0; x < size; x += 17) EXPECT_EQ(tile.pixel(x, size / 2) & 0xffu, 0xffu) << "the tile is opaque";
    }
}

TEST(AtlasGenerators, BadParametersAreErrors) {
    EXPECT_NE(generateSvg("nothing", {}, 8, 8).error.find("unknown generator"), std::string::npos);
    EXPECT_NE(generateSvg("star", {{"colour", "#ffffff"}}, 8, 8).error.find("unknown parameter 'colour'"),
              std::string::npos);
    EXPECT_NE(generateSvg("star", {{"fill", "red"}}, 8, 8).error.find("not a colour"), std::string::npos);
    EXPECT_NE(generateSvg("star", {{"points", "many"}}, 8, 8).error.find("not a number"), std::string::npos);
    // A well-formed number can still be refused: one point is no star. Only the absence of a
    // drawing is checked here, not the wording.
    EXPECT_FALSE(generateSvg("star", {{"points", "1"}}, 8, 8).svg);
}

TEST_F(AtlasTest, IdenticalFramesArePackedOnce) {
    // b is a's pixels, c the same pixels shifted inside a larger frame: all three share one
    // rectangle; d differs.
    PackResult r =
        pack(frames(SourceFrame{"a", block(10, 10, 0, 0, 10, 10)}, SourceFrame{"b", block(10, 10, 0, 0, 10, 10)},
                    SourceFrame{"c", block(20, 16, 5, 3, 10, 10)},
                    SourceFrame{"d", block(10, 10, 0, 0, 10, 10, 0x00ff00ffu)}),
             2);
    ASSERT_TRUE(r.atlas) << r.error;
    const PackedAtlas& a = *r.atlas;
    // One rectangle serves a, b and c, the other d, which has the same shape and differs only in
    // colour.
    EXPECT_EQ(a.distinctRectangles, 2);
    const auto &fa = named(a, "a"), &fb = named(a, "b"), &fc = named(a, "c"), &fd = named(a, "d");
    EXPECT_EQ(fa.x, fb.x);
    EXPECT_EQ(fa.y, fb.y);
    EXPECT_EQ(fa.x, fc.x);
    EXPECT_EQ(fa.y, fc.y);
    EXPECT_FALSE(fa.trimmed);
    EXPECT_TRUE(fc.trimmed);
    // The offsets are the trimmed margins negated: c's block starts 5 columns and 3 rows into its
    // frame.
    EXPECT_EQ(fc.frameX, -5);
    EXPECT_EQ(fc.frameY, -3);
    EXPECT_FALSE(fd.x == fa.x && fd.y == fa.y);
}

// A drawn sequence whose poses repeat (here two poses, alternating by a parameter that only
// takes two values) packs each distinct pose once and names it for every frame.
TEST_F(AtlasTest, ASequenceOfRepeatedPosesPacksEachPoseOnce) {
    const ManifestResult m = readManifest("atlas walk game2\nsequence step_ 60 40 40 gen star points=5 inner=0.{i}\n");
    ASSERT_TRUE(m.manifest) << m.error;
    Manifest twoPoses = *m.manifest;
    // The index in the manifest line would vary inner along the sequence, so the values are
    // replaced: even frames get 0.6 and odd frames 0.3.
    for (std::size_t i = 0; i < twoPoses.frames.size(); ++i) twoPoses.frames[i].params["inner"] = i % 2 ? "0.3" : "0.6";
    std::string error;
    auto frames = renderFrames(twoPoses, ".", 1.0, error);
    ASSERT_TRUE(frames) << error;
    const PackResult r = pack(std::move(*frames), 2);
    ASSERT_TRUE(r.atlas);
    EXPECT_EQ(r.atlas->frames.size(), 60u);
    EXPECT_EQ(r.atlas->distinctRectangles, 2);
    // Frame 58 is even and must share the rectangle of frame 0; frame 1 is odd and must lie
    // elsewhere.
    const auto &a = named(*r.atlas, "step_0000"), &b = named(*r.atlas, "step_0001"), &c = named(*r.atlas, "step_0058");
    EXPECT_TRUE(a.x == c.x && a.y == c.y);
    EXPECT_FALSE(a.x == b.x && a.y == b.y);
}

TEST_F(AtlasTest, TrimOffsetsRebuildTheOriginalFrame) {
    plat::Pixmap original(24, 18);
    // Columns 7 to 19 and rows 4 to 14 are filled, which gives the 13 x 11 region expected below.
    // The blue value changes from each pixel to its neighbours, so a region placed one pixel off
    // would be noticed; it peaks at 48 + 147 = 195 and never carries into green.
    for (int y = 4; y < 15; ++y)
        for (int x = 7; x < 20; ++x) original.setPixel(x, y, 0x102030ffu + unsigned((x * 7 + y) << 8));
    // Packs a copy because the original is compared pixel by pixel at the end.
    PackResult r = pack(frames(SourceFrame{"f", original.copy()}, SourceFrame{"g", block(6, 6, 1, 1, 3, 3)}), 2);
    ASSERT_TRUE(r.atlas);
    const PackedFrame& f = named(*r.atlas, "f");
    ASSERT_TRUE(f.trimmed);
    EXPECT_EQ(f.width, 13);
    EXPECT_EQ(f.height, 11);
    EXPECT_EQ(f.frameWidth, 24);
    EXPECT_EQ(f.frameHeight, 18);
    // The frame rebuilt from the atlas: the region lands at (-frameX, -frameY).
    for (int y = 0; y < f.frameHeight; ++y)
        for (int x = 0; x < f.frameWidth; ++x) {
            // With frameX = -7, frame column 7 maps to region column 0, while column 6 maps to -1
            // and counts as trimmed, so it must have been wholly transparent, colour bits
            // included.
            const int ax = x + f.frameX, ay = y + f.frameY;
            const bool inside = ax >= 0 && ay >= 0 && ax < f.width && ay < f.height;
            const unsigned got = inside ? r.atlas->image.pixel(f.x + ax, f.y + ay) : 0u;
            ASSERT_EQ(got, original.pixel(x, y)) << x << "," << y;
        }
}

TEST_F(AtlasTest, TheXmlIsValidSparrowAndRectanglesStayApart) {
    std::vector<SourceFrame> list;
    // The blue value is i, so no two frames have the same pixels. Merged frames would share a
    // rectangle and fail the distance check below.
    for (int i = 0; i < 30; ++i)
        list.push_back(SourceFrame{"f" + std::to_string(i), block(40, 40, i % 7, i % 5, 10 + i, 8 + i % 9,
                                                                  0xff000000u + unsigned(i) * 0x100u + 0xffu)});
    PackResult r = pack(std::move(list), 2);
    ASSERT_TRUE(r.atlas);
    // The ampersand in the image name has to be escaped in the XML, or the parser would reject the
    // text or return another name.
    const std::string xml = sparrowXml(*r.atlas, "things & more.png");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const auto root = doc.child("TextureAtlas");
    EXPECT_STREQ(root.attribute("imagePath").value(), "things & more.png");
    struct R {
        int x, y, w, h;
    };
    std::vector<R> rects;
    for (auto s : root.children("SubTexture")) {
        R q{s.attribute("x").as_int(), s.attribute("y").as_int(), s.attribute("width").as_int(),
            s.attribute("height").as_int()};
        EXPECT_GE(q.x, 0);
        EXPECT_GE(q.y, 0);
        EXPECT_LE(q.x + q.w, r.atlas->image.width());
        EXPECT_LE(q.y + q.h, r.atlas->image.height());
        ASSERT_FALSE(s.attribute("frameWidth").empty()); // every frame here is trimmed
        EXPECT_LE(s.attribute("frameX").as_int(), 0);
        rects.push_back(q);
    }
    ASSERT_EQ(rects.size(), 30u);
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const R &a = rects[i], &b = rects[j];
            // Two rectangles are apart when a gap of at least 2, the padding given to pack,
            // separates them on either axis. With a.x = 0 and a.w = 10, b must start at 12 or
            // later, unless another side gives the gap.
            const bool apart =
                a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " touch";
        }
}

TEST_F(AtlasTest, FramesLargerThanAPageAreAnError) {
    // Wider than the largest page.
    const PackResult r = pack(frames(SourceFrame{"wide", block(kLargestPage + 10, 4, 0, 0, kLargestPage + 10, 4)}), 2);
    EXPECT_FALSE(r.atlas);
    EXPECT_NE(r.error.find("do not fit"), std::string::npos);
}

TEST_F(AtlasTest, BuildsTheThreeFolderScales) {
    const auto dir = std::filesystem::temp_directory_path() / ("quorbit-atlas-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "src");
    {
        std::FILE* f = std::fopen((dir / "src/box.svg").c_str(), "w");
        std::fputs("<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'><rect x='6' y='6' width='48' "
                   "height='48' fill='#ff0000'/></svg>",
                   f);
        // Closing flushes the text to disk, which must happen before buildAtlas reads the file.
        std::fclose(f);
    }
    const ManifestResult m = readManifest("atlas kit game2\nframe box 60 60 svg box.svg\nframe dot 30 30 gen glow\n");
    ASSERT_TRUE(m.manifest);
    std::string error;
    ASSERT_TRUE(buildAtlas(*m.manifest, dir / "src", dir / "out", error)) << error;
    for (const auto& s : kFolderScales) {
        const auto folder = dir / "out/game2" / (std::to_string(s.folder) + "x");
        ASSERT_TRUE(std::filesystem::exists(folder / "kit.png")) << folder;
        const plat::Pixmap page = plat::Pixmap::loadFile((folder / "kit.png").string());
        EXPECT_TRUE(page.valid());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((folder / "kit.xml").c_str()));
        const auto box = doc.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", "box");
        ASSERT_TRUE(box);
        EXPECT_EQ(box.attribute("frameWidth").as_int(), scaledSize(60, s.ratio));
        // The square is 48 of the 60 units wide, so trimming leaves about 48 times the ratio. The
        // tolerance of 1.5 pixels allows for edges that fall between pixels when scaled.
        EXPECT_NEAR(box.attribute("width").as_double(), 48 * s.ratio, 1.5);
    }
    EXPECT_EQ(scaledSize(60, 2.0 / 3), 40);
    EXPECT_EQ(scaledSize(60, 0.5), 30);
    // A missing SVG is an error naming the frame.
    const ManifestResult bad = readManifest("atlas kit game2\nframe gone 10 10 svg missing.svg\n");
    // Reading the manifest succeeds although the SVG does not exist; the missing file only shows
    // when the atlas is built.
    ASSERT_TRUE(bad.manifest);
    EXPECT_FALSE(buildAtlas(*bad.manifest, dir / "src", dir / "out", error));
    EXPECT_NE(error.find("gone"), std::string::npos) << error;
    // A description that cannot be written whole (a full disk) is an error, not a success.
    std::filesystem::remove(dir / "out/game2/1x/kit.xml");
    // On Linux every write to /dev/full fails for lack of space. The real file is removed first
    // because create_symlink fails on an existing path.
    std::filesystem::create_symlink("/dev/full", dir / "out/game2/1x/kit.xml");
    EXPECT_FALSE(buildAtlas(*m.manifest, dir / "src", dir / "out", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // Deletes the link itself and does not follow it to the device.
    std::filesystem::remove_all(dir);
}

} // namespace
