// The packaged caterpillar art, at every folder scale: seven clips of 812 frames of one size,
// none empty, none cut by its frame, the parts joining into one body on a straight path, the
// action overlays and the headlights picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <pugixml.hpp>

#include "CaterpillarArt.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/caterpillar/segmentKind.h"

namespace {

const std::filesystem::path kTextures = std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/textures/game1";

struct Scale {
    const char* folder;
    double units; // pixels per caterpillar unit at that folder
};
const Scale kScales[] = {{"1x", 2.0}, {"2x", 8.0 / 3}, {"3x", 4.0}};

bool opaque(unsigned rgba) { return (rgba & 0xffu) > 24; }

int opaqueCount(const plat::Pixmap& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += opaque(img.pixel(x, y));
    return n;
}

class CaterpillarArtTest : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override {
        SDL_Init(0);
        renderer_ = plat::Renderer::createHeadless(1000, 200);
        std::string error;
        ASSERT_TRUE(art_.load(*renderer_, kTextures / GetParam().folder, error)) << error;
    }
    void TearDown() override {
        renderer_.reset();
        SDL_Quit();
    }
    std::unique_ptr<plat::Renderer> renderer_;
    sheet::CaterpillarArt art_;
};

TEST_P(CaterpillarArtTest, EveryClipHas812FramesOfOneSizeAndNoneIsEmpty) {
    for (const auto& prefix : sheet::clipNames()) {
        SCOPED_TRACE(prefix);
        const auto& frames = art_.clip(prefix);
        ASSERT_EQ(int(frames.size()), quorbit::kSegmentFrames);
        const auto& first = frames.front();
        for (int i = 0; i < quorbit::kSegmentFrames; ++i) {
            const auto& f = frames[std::size_t(i)];
            ASSERT_EQ(f.frameWidth, first.frameWidth) << "frame " << i;
            ASSERT_EQ(f.frameHeight, first.frameHeight) << "frame " << i;
            // Even a part out of sight under the ground shows its hump of earth.
            ASSERT_GT(opaqueCount(art_.framePicture(prefix, i)), 20) << "frame " << i << " is (nearly) empty";
        }
    }
}

// A drawing that reaches an edge of its frame has been cut off there (a part going into the
// ground or the water is cut on purpose, inside its frame).
TEST_P(CaterpillarArtTest, NoFrameIsCutOffByItsEdges) {
    for (const auto& prefix : sheet::clipNames()) {
        std::string cut;
        for (int i = 0; i < quorbit::kSegmentFrames; ++i) {
            const plat::Pixmap img = art_.framePicture(prefix, i);
            std::string edges;
            for (int x = 0; x < img.width(); ++x) {
                if (opaque(img.pixel(x, 0))) edges += "t";
                if (opaque(img.pixel(x, img.height() - 1))) edges += "u";
            }
            for (int y = 0; y < img.height(); ++y) {
                if (opaque(img.pixel(0, y))) edges += "b";
                if (opaque(img.pixel(img.width() - 1, y))) edges += "f";
            }
            if (!edges.empty()) {
                cut += " " + std::to_string(i);
                for (char e : std::string("tubf"))
                    if (edges.find(e) != std::string::npos) cut += e;
            }
        }
        EXPECT_EQ(cut, "") << prefix << ": frames cut off at an edge";
    }
}

// Straight on a path the parts overlap into one body: along the path every column from the
// tail's tip to the head holds some of the caterpillar, in the rest pose and in every step of the
// walk with the game's stagger (each part one frame on); and the body parts lie on the path.
TEST_P(CaterpillarArtTest, ThePartsJoinIntoOneBodyOnAStraightPath) {
    const double units = GetParam().units;
    const double headX = 170 * units, pathY = 45 * units;
    auto draw = [&](int width, const std::function<int(int)>& frameOf) {
        return renderer_->renderToImage(width, int(60 * units), plat::Color{0, 0, 0, 0}, [&] {
            sheet::drawStraight(*renderer_, art_, headX, pathY, units, 8, frameOf);
        });
    };
    const int width = int(200 * units);
    for (int step = -1; step < 24; ++step) {
        SCOPED_TRACE(step < 0 ? std::string("rest") : "walk step " + std::to_string(step));
        const plat::Pixmap img = draw(width, [&](int part) {
            if (step < 0) return 0;
            return quorbit::segmentFrames::walk.first + (step + part) % 24;
        });
        ASSERT_TRUE(img.valid());
        int left = img.width(), right = -1;
        std::vector<int> filled(std::size_t(img.width()), 0);
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (opaque(img.pixel(x, y)))
                    filled[std::size_t(x)] = 1, left = std::min(left, x), right = std::max(right, x);
        ASSERT_LT(left, right);
        for (int x = left; x <= right; ++x) ASSERT_TRUE(filled[std::size_t(x)]) << "a gap in the body at column " << x;
        // Head to tail tip: about 145 units for ten parts.
        EXPECT_GT(right - left, 130 * units);
    }
    // Each body part's round, at its own pivot, runs along the path: its top and bottom edges
    // there lie the same distance from the path line.
    const auto distance = sheet::pivotDistances(10);
    const plat::Pixmap rest = draw(width, [](int) { return 0; });
    for (int part = 1; part <= 8; ++part) {
        const int x = int(std::lround(headX - distance[std::size_t(part)] * units));
        int top = -1, bottom = -1;
        for (int y = 0; y < rest.height(); ++y)
            if (opaque(rest.pixel(x, y))) bottom = y, top = top < 0 ? y : top;
        ASSERT_GE(top, 0);
        EXPECT_LE(std::abs((top + bottom) / 2.0 - pathY), 1.5 * units) << "body part " << part << " off the path";
    }
}

// Each part's round lies where the placement table says (segmentKind.h), so the game can put it
// on the path's middle: a body part and the tail are centred across their way on it, the head's
// face is centred on it left to right and its widest row (its middle) lies on it. Every frame of
// a body part keeps its round's middle there, so no pose pushes it off the path.
TEST_P(CaterpillarArtTest, EveryPartsRoundLiesOnItsMiddleFromThePlacementTable) {
    struct Part {
        const char* prefix;
        quorbit::segmentKind kind;
    };
    const Part parts[] = {{"caterpillarHead", quorbit::segmentKind::head},
                          {"caterpillarbodyseg2", quorbit::segmentKind::body},
                          {"caterpillartail", quorbit::segmentKind::tail}};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.prefix);
        const auto info = quorbit::segmentKindOf(part.kind);
        const plat::Pixmap img = art_.framePicture(part.prefix, 0);
        const double perUnit = img.height() / (info.designHeight / quorbit::kSegmentAssetScale);
        const double mx = info.pivotX * img.width() + info.middleX * perUnit,
                     my = info.pivotY * img.height() + info.middleY * perUnit;
        int left = img.width(), right = -1, top = img.height(), bottom = -1, widest = 0, widestRow = -1;
        for (int y = 0; y < img.height(); ++y) {
            int l = -1, r = -1;
            for (int x = 0; x < img.width(); ++x)
                if (opaque(img.pixel(x, y))) r = x, l = l < 0 ? x : l;
            if (l < 0) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, l), right = std::max(right, r);
            if (r - l > widest) widest = r - l, widestRow = y;
        }
        ASSERT_GE(bottom, 0);
        if (part.kind == quorbit::segmentKind::head) {
            EXPECT_NEAR((left + right) / 2.0, mx, 1.5 * perUnit);
            EXPECT_NEAR(widestRow, my, 1.5 * perUnit);
        } else {
            EXPECT_NEAR((top + bottom) / 2.0, my, 1.0 * perUnit);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, CaterpillarArtTest, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& i) { return std::string("at") + i.param.folder; });

// The overlays the actions lay on a tile or on a part, and the headlights picture.
TEST(CaterpillarOverlays, EveryOverlaySequenceAndTheHeadlightsArePackaged) {
    struct Sequence {
        const char* name;
        int frames;
    };
    const Sequence overlays[] = {
        {"EatingMessDouble", 10},      {"DirtPiles", 8},  {"DigDirtFly", 10},   {"tileOverlayDirtFallIn", 10},
        {"HeadSplashEnterOverlay", 8}, {"HeadSplash", 8}, {"SegmentSplash", 8}, {"TailSplash", 8}};
    for (const char* scale : {"1x", "2x", "3x"}) {
        SCOPED_TRACE(scale);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kTextures / scale / "game1caterpillarp7.xml").c_str()));
        for (const auto& o : overlays) {
            int n = 0;
            for (auto s : doc.child("TextureAtlas").children("SubTexture")) {
                const std::string name = s.attribute("name").value();
                const std::string rest = name.rfind(o.name, 0) == 0 ? name.substr(std::strlen(o.name)) : "x";
                n += !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
            }
            EXPECT_EQ(n, o.frames) << o.name;
        }
        // Dark at 60 % along its edges (where the darkness around it continues), clear in the
        // light ahead of its left edge.
        const plat::Pixmap light = plat::Pixmap::loadFile((kTextures / scale / "HeadlightsBlacktest.png").string());
        ASSERT_TRUE(light.valid());
        pugi::xml_document atlas;
        ASSERT_TRUE(atlas.load_file((kTextures / scale / "HeadlightsBlacktest.xml").c_str()));
        const auto frame = atlas.child("TextureAtlas").child("SubTexture");
        ASSERT_STREQ(frame.attribute("name").value(), "HeadlightsBlacktest");
        const int x0 = frame.attribute("x").as_int(), y0 = frame.attribute("y").as_int();
        const int w = frame.attribute("width").as_int(), h = frame.attribute("height").as_int();
        for (auto [fx, fy] : {std::pair{0.02, 0.02}, {0.98, 0.02}, {0.02, 0.98}, {0.98, 0.98}, {0.5, 0.02}}) {
            const unsigned p = light.pixel(x0 + int(fx * (w - 1)), y0 + int(fy * (h - 1)));
            EXPECT_NEAR(int(p & 0xffu), 153, 3) << fx << "," << fy;
            EXPECT_LT(p >> 8, 0x0a0a0au) << "the darkness is black";
        }
        // In the middle of the light ahead of the head nothing darkens: the pixel is clear or a
        // light tint.
        const unsigned c = light.pixel(x0 + int(0.47 * w), y0 + int(0.43 * h));
        const int alpha = int(c & 0xffu), brightest = int(std::max({c >> 24, (c >> 16) & 0xffu, (c >> 8) & 0xffu}));
        EXPECT_LT(alpha * (255 - brightest) / 255, 20) << "the cone is clear";
    }
}

} // namespace
