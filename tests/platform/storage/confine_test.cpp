/*
 * Checks that confine turns a relative path into one under a given root, or returns nothing when
 * the path could lead elsewhere. Each table row runs in a fresh pair of scratch folders, with one
 * symlink that stays inside the root and one that leaves it. The row states whether the path is
 * accepted and, if so, where it ends up. A separate test uses a root that has not been created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/Folders.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using plat::confine;

namespace {

struct ConfineCase {
    // Serves as the failure message, the printed parameter and, through caseName, the test's name
    // suffix.
    const char* name;
    // A std::string and not a char pointer, because two rows carry a NUL that would otherwise cut
    // the path short.
    std::string relative;
    bool accepted;
    const char* expectedTail; // relative to the root when accepted
};

void PrintTo(const ConfineCase& c, std::ostream* os) { *os << c.name; }

class Confinement : public ::testing::TestWithParam<ConfineCase> {
protected:
    void SetUp() override {
        fs::create_directories(root.path() / "inside/deeper");
        // Makes escape/secret a folder that exists, so its refusal cannot be put down to a missing
        // target.
        fs::create_directories(outside.path() / "secret");
        fs::create_symlink(outside.path(), root.path() / "escape");
        fs::create_symlink(root.path() / "inside", root.path() / "shortcut");
    }
    testsupport::ScratchFolder root;
    testsupport::ScratchFolder outside;
};

TEST_P(Confinement, AcceptsOnlyPathsThatStayUnderTheRoot) {
    const ConfineCase& c = GetParam();
    const auto result = confine(root.path(), c.relative);
    // Must be an ASSERT: going on with an accepted row but an empty result would dereference an
    // empty optional.
    ASSERT_EQ(result.has_value(), c.accepted) << c.name;
    if (c.accepted) {
        // The scratch folder may itself be reached through a symlink, so the root is resolved
        // before comparing. The tail is not: shortcut/deeper is expected under its link name, not
        // as inside/deeper.
        const fs::path base = fs::weakly_canonical(root.path());
        EXPECT_EQ(result->lexically_normal(), (base / c.expectedTail).lexically_normal()) << c.name;
    }
}

// The NUL rows pass explicit lengths, as the char pointer constructor would stop at the NUL: 8
// characters, the NUL and 8 more make 17. Rows with a parent component are refused even where the
// path would end inside the root.
INSTANTIATE_TEST_SUITE_P(
    Table, Confinement,
    ::testing::Values(ConfineCase{"plain file", "assets/audio.xml", true, "assets/audio.xml"},
                      ConfineCase{"existing folder", "inside/deeper", true, "inside/deeper"},
                      ConfineCase{"dot components", "./assets/./x.mp3", true, "assets/x.mp3"},
                      ConfineCase{"symlink staying inside", "shortcut/deeper", true, "shortcut/deeper"},
                      ConfineCase{"empty", "", false, ""}, ConfineCase{"absolute", "/etc/passwd", false, ""},
                      ConfineCase{"parent", "..", false, ""},
                      ConfineCase{"parent then name", "../sibling/file", false, ""},
                      ConfineCase{"climbs back out", "a/../..", false, ""},
                      ConfineCase{"parent inside the root is still refused", "inside/../inside", false, ""},
                      ConfineCase{"trailing parent", "inside/deeper/..", false, ""},
                      ConfineCase{"symlink escape", "escape/secret", false, ""},
                      ConfineCase{"symlink escape to a new file", "escape/new.txt", false, ""},
                      ConfineCase{"backslashes", "assets\\..\\..\\x", false, ""},
                      ConfineCase{"single backslash", "assets\\x.mp3", false, ""},
                      ConfineCase{"NUL inside", std::string("assets/x\0/../../y", 17), false, ""},
                      ConfineCase{"NUL at the end", std::string("x.mp3\0", 6), false, ""}),
    [](const ::testing::TestParamInfo<ConfineCase>& info) { return testsupport::caseName(info.param.name); });

TEST(ConfinementRoot, RootNeedNotExistYet) {
    testsupport::ScratchFolder scratch;
    const auto p = confine(scratch.path() / "not/yet", "assets/a.xml");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->filename(), "a.xml");
}

} // namespace
