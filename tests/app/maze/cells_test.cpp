// Reading one cell of the levels file: kinds, defaults and the value conversions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/common/cellOptions.h"
#include "app/common/tileInfo.h"

using quorbit::tileInfo;
using json = nlohmann::json;

namespace {

// One cell as JSON text and the checks on the record read from it. The check is a plain function
// pointer, so its lambda cannot capture anything.
struct cellCase {
    const char* name;
    const char* cell;
    void (*check)(const tileInfo&);
};

const cellCase kCells[] = {
    {"plain block keeps the defaults", R"(["block","tree"])",
     [](const tileInfo& t) {
         // With only two fields given, the offsets and the rotation stay 0 but the scale stays 1;
         // a default of 0 there would shrink the picture to nothing.
         EXPECT_EQ(t.type, "block");
         EXPECT_EQ(t.graphicId, "tree");
         EXPECT_EQ(t.xposOffset, 0);
         EXPECT_EQ(t.yposOffset, 0);
         EXPECT_EQ(t.irotationblock, 0);
         EXPECT_EQ(t.iscale, 1);
         EXPECT_FALSE(t.isPath());
     }},
    {"block numbers written as texts", R"(["block","bush3","-60","10","180","1"])",
     [](const tileInfo& t) {
         // The fields after the picture are x offset, y offset, rotation and scale, and each may
         // be a number written as text.
         EXPECT_EQ(t.xposOffset, -60);
         EXPECT_EQ(t.yposOffset, 10);
         EXPECT_EQ(t.irotationblock, 180);
         EXPECT_EQ(t.iscale, 1);
     }},
    {"block decimals, and the empty text as 0", R"(["block","lily1","30","-50","60",".75"])",
     [](const tileInfo& t) {
         EXPECT_EQ(t.xposOffset, 30);
         EXPECT_EQ(t.yposOffset, -50);
         EXPECT_EQ(t.irotationblock, 60);
         EXPECT_DOUBLE_EQ(t.iscale, 0.75);
     }},
    {"block numbers as numbers, bad text as 0", R"(["block","x",1.5,"abc","",2])",
     [](const tileInfo& t) {
         // Real JSON numbers are taken as they are, so 1.5 keeps its fraction. The text "abc" and
         // the empty text both read as 0 and do not reject the cell.
         EXPECT_DOUBLE_EQ(t.xposOffset, 1.5);
         EXPECT_EQ(t.yposOffset, 0);
         EXPECT_EQ(t.irotationblock, 0);
         EXPECT_EQ(t.iscale, 2);
     }},
    {"path of 3 fields is a plain path without options", R"(["path","tile2",""])",
     [](const tileInfo& t) {
         // Three fields stop before the direction, so it keeps its default "-1" and the cell
         // counts as filled in, which means it is no gap.
         EXPECT_TRUE(t.isPath());
         EXPECT_EQ(t.idirection, "-1");
         EXPECT_EQ(t.sCaterpillarDirection, "");
         EXPECT_TRUE(t.b_Fillin);
         EXPECT_FALSE(t.b_startPosition);
     }},
    {"path of 11 fields has no action", R"(["path","tile2","","up","forward",false,false,false,false,"",1])",
     [](const tileInfo& t) {
         // The 11th field is the last one here. The action flags begin with the 12th, so they stay
         // false and the cell has no effect.
         EXPECT_FALSE(t.b_Fillin);
         EXPECT_FALSE(t.b_eat || t.b_swim || t.b_dig || t.b_climb || t.b_Headlights || t.b_Special || t.b_tunnel);
         EXPECT_FALSE(t.b_effectTile);
         EXPECT_EQ(t.sTunnelGraphic, "");
         EXPECT_EQ(t.iFrame, 0);
     }},
    {"hint and frame clamps", R"(["path","tile2","","up","forward",true,false,false,false,-2,3])",
     [](const tileInfo& t) {
         // A negative hint is raised to 0. The frame is counted from 1 in the file and from 0 in
         // the record, so 3 becomes 2.
         EXPECT_EQ(t.iHint, 0);
         EXPECT_EQ(t.iFrame, 2);
     }},
    {"hint as the empty text and a numeric text",
     R"(["path","tile2","","up","forward",true,false,false,false,"","7.9"])",
     [](const tileInfo& t) {
         // The text "7.9" is cut to 7 and then lowered by one, which gives 6.
         EXPECT_EQ(t.iHint, 0);
         EXPECT_EQ(t.iFrame, 6);
     }},
    {"null overlay and tunnel are empty",
     R"(["path","tile2",null,"up","forward",false,false,false,false,"",1,false,false,false,false,false,false,null])",
     [](const tileInfo& t) {
         EXPECT_EQ(t.s_animateGraphicObject, "");
         EXPECT_EQ(t.sTunnelGraphic, "");
     }},
    {"the 19th field makes a tunnel cell",
     R"(["path","tile2","","up","forward",false,false,false,false,"",1,false,false,false,false,false,false,"",true])",
     [](const tileInfo& t) {
         // The five action flags and the special flag are false here, so the tunnel flag alone is
         // enough to make this an effect cell.
         EXPECT_TRUE(t.b_tunnel);
         EXPECT_TRUE(t.b_effectTile);
     }},
    {"a special cell is no effect cell",
     R"(["path","tile2","","up","forward",false,false,false,false,"",1,false,false,false,false,false,true,""])",
     [](const tileInfo& t) {
         // The special flag is the 17th field, right after the five action flags. Unlike those, it
         // does not turn on b_effectTile.
         EXPECT_TRUE(t.b_Special);
         EXPECT_FALSE(t.b_effectTile);
     }},
    {"each action flag in its place",
     R"(["path","tile2","leafpile","up","forward",false,false,false,false,"",1,true,true,true,true,true,false,"arch"])",
     [](const tileInfo& t) {
         // Fields 12 to 16 are swim, eat, dig, climb and headlights, in that order, and the 18th
         // is the tunnel picture. A shift by one field would misread them.
         EXPECT_TRUE(t.b_swim && t.b_eat && t.b_dig && t.b_climb && t.b_Headlights);
         EXPECT_TRUE(t.b_effectTile);
         EXPECT_EQ(t.s_animateGraphicObject, "leafpile");
         EXPECT_EQ(t.sTunnelGraphic, "arch");
     }},
    {"another kind reads the block fields", R"(["rock","stone","4"])",
     [](const tileInfo& t) {
         // Any kind but "path" is read by the block layout, so the third field is the x offset and
         // not an overlay.
         EXPECT_EQ(t.type, "rock");
         EXPECT_FALSE(t.isPath());
         EXPECT_EQ(t.xposOffset, 4);
     }},
    {"not an array gives an empty record", R"(3)",
     [](const tileInfo& t) {
         EXPECT_EQ(t.type, "");
         EXPECT_FALSE(t.isPath());
     }},
};

class Cells : public ::testing::TestWithParam<cellCase> {};

TEST_P(Cells, Read) {
    const cellCase& c = GetParam();
    SCOPED_TRACE(c.name);
    tileInfo t(json::parse(c.cell));
    // The record is built from parsed JSON first, so a malformed cell text throws in the parser
    // and never reaches the check.
    c.check(t);
}

INSTANTIATE_TEST_SUITE_P(Maze, Cells, ::testing::ValuesIn(kCells));

// Flags: booleans, and for anything else the truth of the value ("false" is a non-empty text).
TEST(CellValues, FlagsCountNonEmptyTextsAndNonZeroNumbersAsTrue) {
    // The number -0.5 is true because it is compared with zero as it stands; cut to a whole number
    // first, it would be 0 and false.
    const std::pair<const char*, bool> cases[] = {{"true", true},  {"false", false}, {"\"false\"", true},
                                                  {"\"\"", false}, {"0", false},     {"null", false},
                                                  {"1", true},     {"\"x\"", true},  {"-0.5", true}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(quorbit::cellValue::flag(json::parse(text)), expected) << text;
}

TEST(CellValues, WholeNumbersAreCutTowardZero) {
    // A value beyond int, such as 1e30, stops at 2147483647, since converting it directly would be
    // undefined in C++. Blanks around a number in a text are ignored.
    const std::pair<const char*, int> cases[] = {{"3.9", 3},       {"-3.9", -3},         {"\"12\"", 12},
                                                 {"\"-2.5\"", -2}, {"\"\"", 0},          {"\"x\"", 0},
                                                 {"null", 0},      {"1e30", 2147483647}, {"\" 4 \"", 4}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(quorbit::cellValue::whole(json::parse(text)), expected) << text;
}

// The piece a path cell is drawn with when the atlas lacks its picture (the documented "tile2"
// names no piece of our atlas).
TEST(CellValues, AMissingPathPictureStandsInForThePieceItsKindAndExitsCallFor) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(["path","tile2","","right","forward",true])", "roadh"},
        {R"(["path","tile2","","up","forward",false])", "gapv"},
        {R"(["path","tile2","","up","turnrightup",false])", "gapnw"},
        {R"(["path","tile2","","down","turnleftdown",false])", "gapse"},
        {R"(["path","tile2","","left,up","turnupleft,forward",false])", "gapsw"},
        {R"(["path","tile2","","right","forward",false,false,false,false,"",1,true])", "wgaph"},
        {R"(["path","tile2","","up","forward",false,false,false,false,"",1,false,false,false,false,true])", "cgapv"},
        {R"(["path","tile2","","-1","",true])", "roadh"},
        {R"(["path","tile2","","up","forward",true,true])", "tileoriginTile"},
        {R"(["path","nothing","","up","forward",true,false,true])", "tiledestinationTile"},
        {R"(["block","tree"])", ""},
    };
    for (const auto& [cell, piece] : cases) {
        const quorbit::tileInfo info(json::parse(cell));
        EXPECT_EQ(quorbit::standInPicture(info), piece) << cell;
    }
}

} // namespace
