// Resolving names as typed into full DOS paths: a table of names and what they
// become with drive C current in \WORK and drive E mapped with its root
// current, drive Q unknown.

#include "platform/dos/dos_names.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::optional<std::string> currentDirectoryOf(char drive) {
    if (drive == 'C') return std::string("\\WORK");
    if (drive == 'E') return std::string("\\");
    return std::nullopt;
}

struct ResolveCase {
    std::string name;
    std::string path;  // expected path when error is none
    NameError error = NameError::none;
    bool allowWildcards = false;
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class ResolveDosName : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveDosName, GivesThePathOrTheRefusal) {
    const ResolveCase& c = GetParam();
    ResolvedName resolved = resolveDosName(c.name, 'C', currentDirectoryOf, c.allowWildcards);
    EXPECT_EQ(resolved.error, c.error) << c.name;
    EXPECT_EQ(resolved.path, c.error == NameError::none ? c.path : "") << c.name;
}

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// A full path of the given length: parts of seven characters, then a last part.
std::string pathOfLength(std::size_t length) {
    std::string path = "C:\\WORK\\";
    while (length - path.size() > 8) path += "ABCDEFG\\";
    return path + repeated('X', length - path.size());
}

const ResolveCase resolveCases[] = {
    // Relative and absolute names, drive letters, letter case.
    {"games.dir", "C:\\WORK\\GAMES.DIR"},
    {"GAMES.DIR", "C:\\WORK\\GAMES.DIR"},
    {"\\games.dir", "C:\\GAMES.DIR"},
    {"sub\\file.txt", "C:\\WORK\\SUB\\FILE.TXT"},
    {"e:games.dir", "E:\\GAMES.DIR"},
    {"e:\\games\\chess.zip", "E:\\GAMES\\CHESS.ZIP"},
    {"E:", "E:\\"},
    {"c:", "C:\\WORK"},
    {"\\", "C:\\"},
    // A slash separates parts and is kept as typed.
    {"/raken/gam.cat", "C:/RAKEN/GAM.CAT"},
    {"sub/file.txt", "C:\\WORK\\SUB/FILE.TXT"},
    {"e:/a\\b/c", "E:/A\\B/C"},
    // "." and "..".
    {".\\a.txt", "C:\\WORK\\A.TXT"},
    {"..\\a.txt", "C:\\A.TXT"},
    {"sub\\..\\a.txt", "C:\\WORK\\A.TXT"},
    {"\\a\\b\\..\\..\\c", "C:\\C"},
    {"..", "C:\\"},
    {"..\\..", "", NameError::badName},
    {"\\..", "", NameError::badName},
    {"e:..", "", NameError::badName},
    {".hidden", "", NameError::badName},
    {"...", "", NameError::badName},
    {"sub\\.x\\a", "", NameError::badName},
    // Empty parts name nothing.
    {"sub\\\\a.txt", "C:\\WORK\\SUB\\A.TXT"},
    {"\\sub\\", "C:\\SUB"},
    // Forbidden bytes.
    {"a\"b", "", NameError::badName},
    {"a+b", "", NameError::badName},
    {"a,b", "", NameError::badName},
    {"ab:c", "", NameError::badName},
    {"a:b", "", NameError::noSuchDrive},
    {"a;b", "", NameError::badName},
    {"a<b", "", NameError::badName},
    {"a=b", "", NameError::badName},
    {"a>b", "", NameError::badName},
    {"a[b", "", NameError::badName},
    {"a]b", "", NameError::badName},
    {"a|b", "", NameError::badName},
    {std::string("a\x1f") + "b", "", NameError::badName},
    {std::string("a\0b", 3), "", NameError::badName},
    {"a b", "C:\\WORK\\A B"},
    {"caf\x82.txt", "C:\\WORK\\CAF\x82.TXT"},
    // Cutting to 8.3.
    {"longfilename", "C:\\WORK\\LONGFILE.NAM"},
    {"abcdefghi", "C:\\WORK\\ABCDEFGH.I"},
    {"abcdefgh", "C:\\WORK\\ABCDEFGH"},
    {"file.text", "C:\\WORK\\FILE.TEX"},
    {"file.", "C:\\WORK\\FILE"},
    {"UTILITIES.DIR", "", NameError::badName},
    {"a.b.c", "", NameError::badName},
    {"longdirectory\\x", "C:\\WORK\\LONGDIRE.CTO\\X"},
    // Wildcards.
    {"*.zip", "", NameError::badName},
    {"game?.dir", "", NameError::badName},
    {"*.zip", "C:\\WORK\\*.ZIP", NameError::none, true},
    {"e:\\games\\*.*", "E:\\GAMES\\*.*", NameError::none, true},
    // Drives that do not exist.
    {"q:games.dir", "", NameError::noSuchDrive},
    {"q:", "", NameError::noSuchDrive},
    {"q:\\games.dir", "Q:\\GAMES.DIR"},
    // A byte before the colon that is no letter names no drive, even before a
    // full path (found by fuzzing: "\\:\\X" once resolved to itself).
    {"\\:\\scip", "", NameError::noSuchDrive},
    {"1:\\games.dir", "", NameError::noSuchDrive},
    {std::string("\x01:\\games.dir"), "", NameError::noSuchDrive},
    {"::games.dir", "", NameError::noSuchDrive},
    {"\x82:\\games.dir", "", NameError::noSuchDrive},
    // Length: 129 characters pass, 130 do not.
    {pathOfLength(129), pathOfLength(129)},
    {pathOfLength(130), "", NameError::badName},
    {"", "", NameError::empty},
};

INSTANTIATE_TEST_SUITE_P(Table, ResolveDosName, ::testing::ValuesIn(resolveCases),
                         [](const auto& info) { return raken::tests::caseName(info.param.name, info.index); });

TEST(ResolveDosNameLength, CountsTheCurrentDirectoryPutInFront) {
    // A relative name that is short itself is refused when the current
    // directory makes the path too long.
    std::string deep;
    for (int i = 0; i < 13; ++i) deep += "\\" + repeated('D', 8);
    deep += "\\DDD";  // 121 characters: "C:", these and a separator make 124
    auto current = [&](char) -> std::optional<std::string> { return deep; };
    std::string prefix = "C:" + deep + "\\";
    std::string fitting = repeated('F', 129 - prefix.size());
    std::string tooLong = repeated('F', 130 - prefix.size());
    ASSERT_LE(fitting.size(), 8u);
    EXPECT_EQ(resolveDosName(fitting, 'C', current).path, prefix + fitting);
    EXPECT_EQ(resolveDosName(tooLong, 'C', current).error, NameError::badName);
}

TEST(ResolveDosNameLength, CountsThePointsInsertedByCutting) {
    // Twelve parts of nine characters fit as typed (3 + 12 * 9 + 11 = 122)
    // but grow by a point each when cut to 8.3 (134).
    std::string name = "C:\\";
    for (int i = 0; i < 12; ++i) name += (i ? "\\" : "") + repeated('N', 9);
    ASSERT_EQ(name.size(), 122u);
    EXPECT_EQ(resolveDosName(name, 'C', currentDirectoryOf).error, NameError::badName);
    // Eleven such parts still fit when cut (3 + 11 * 10 + 10 = 123).
    name.resize(name.rfind('\\'));
    EXPECT_EQ(resolveDosName(name, 'C', currentDirectoryOf).path.size(), 123u);
}

TEST(ResolveDosName, AsksTheCurrentDirectoryOnlyForARelativeName) {
    int asked = 0;
    auto counting = [&](char drive) {
        ++asked;
        return currentDirectoryOf(drive);
    };
    resolveDosName("\\A.TXT", 'C', counting);
    resolveDosName("E:\\A.TXT", 'C', counting);
    EXPECT_EQ(asked, 0);
    resolveDosName("A.TXT", 'C', counting);
    EXPECT_EQ(asked, 1);
}

struct DeviceCase {
    std::string path;
    Device device;
};

TEST(DeviceOf, TellsNulAndConWithAnyExtensionInAnyFolder) {
    const DeviceCase cases[] = {
        {"C:\\NUL", Device::nul},         {"C:\\WORK\\NUL.TXT", Device::nul},
        {"E:/A/CON", Device::con},        {"C:\\CON.DIR", Device::con},
        {"C:\\nul", Device::nul},         {"NUL", Device::nul},
        {"C:NUL", Device::nul},           {"C:\\NULL", Device::none},
        {"C:\\NUL\\A.TXT", Device::none}, {"C:\\CONFIG.SYS", Device::none},
        {"C:\\", Device::none},           {"C:\\XNUL", Device::none},
    };
    for (const DeviceCase& c : cases) EXPECT_EQ(deviceOf(c.path), c.device) << c.path;
}

}  // namespace
}  // namespace platform
