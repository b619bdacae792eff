// Cue sheets as the tools of the time and of later years wrote them (CD-TEXT,
// remarks, commands never heard of, a byte 26 at the end), and texts that are
// none: what the parser takes from each, and where the BIN is looked for.

#include "platform/image/cue_sheet.h"

#include <gtest/gtest.h>

namespace platform::image {
namespace {

// Runs cue sheet texts through parseCueSheet and compares the BIN name, track mode and start frame
// with those expected, or expects no sheet at all. Each CueCase pairs a text with its result, and
// the table feeds them one by one to the parameterized test. Separate tests cover the steps around
// the parser: the size limit on the text, the turning of a start frame into a byte offset, and the
// reduction of a BIN name to one below the sheet's folder.
struct CueCase {
    const char* name;
    std::string text;
    std::optional<CueSheet> sheet;
};

// GoogleTest finds this overload by its argument's type and prints the case's name on failure;
// without it the parameter would be shown as raw bytes.
void PrintTo(const CueCase& c, std::ostream* out) { *out << c.name; }

class ParseCueSheet : public testing::TestWithParam<CueCase> {};

TEST_P(ParseCueSheet, TakesTheFirstDataTrack) {
    const CueCase& c = GetParam();
    std::optional<CueSheet> sheet = parseCueSheet(c.text);
    // ASSERT ends the test on a mismatch, so c.sheet surely holds a value wherever sheet does
    // below.
    ASSERT_EQ(sheet.has_value(), c.sheet.has_value());
    if (sheet) {
        EXPECT_EQ(sheet->binName, c.sheet->binName);
        EXPECT_EQ(sheet->mode, c.sheet->mode);
        EXPECT_EQ(sheet->startFrame, c.sheet->startFrame);
    }
}

// Start frames count 75 to the second: 00:02:00 is 2 * 75 = 150, and 01:00:05 is 60 * 75 + 5 =
// 4505. INDEX 01 alone sets them; a PREGAP adds nothing, as LeadingTabsAndRemarks shows with 10.
// Some literals are split because a hex escape takes in every hex digit that follows: the F of
// FILE or the C of CD001 would otherwise join the byte before it. ByteZero appends its zero as a
// std::string, since a plain literal would end there when converted.
const CueCase cueCases[] = {
    {"Mode1Quoted", "FILE \"DISC.BIN\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n",
     CueSheet{"DISC.BIN", TrackMode::mode1Raw, 0}},
    {"Mode2CrLf", "FILE \"my disc.bin\" BINARY\r\nTRACK 01 MODE2/2352\r\nINDEX 01 00:02:00\r\n",
     CueSheet{"my disc.bin", TrackMode::mode2Raw, 150}},
    {"Mode1CookedUnquotedLowerCase", "file disc.iso binary\ntrack 1 mode1/2048\nindex 1 01:00:05\n",
     CueSheet{"disc.iso", TrackMode::mode1Cooked, 4505}},
    {"LeadingTabsAndRemarks",
     "REM made by hand\n\tCATALOG 0000000000000\n\tFILE \"A.BIN\" BINARY\n\t TRACK 01 MODE1/2352\n\t  TITLE \"X\"\n"
     "\t  PREGAP 00:02:00\n\t  INDEX 00 00:00:00\n\t  INDEX 01 00:00:10\n",
     CueSheet{"A.BIN", TrackMode::mode1Raw, 10}},
    {"AudioTrackFirstThenData",
     "FILE \"MUSIC.BIN\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"DATA.BIN\" BINARY\n"
     "TRACK 02 MODE1/2352\nINDEX 01 00:00:00\n",
     CueSheet{"DATA.BIN", TrackMode::mode1Raw, 0}},
    {"SecondDataTrackIgnored",
     "FILE \"A.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 MODE2/2352\nINDEX 01 10:00:00\n",
     CueSheet{"A.BIN", TrackMode::mode1Raw, 0}},
    {"ByteOrderMark",
     "\xef\xbb\xbf"
     "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
     CueSheet{"A.BIN", TrackMode::mode1Raw, 0}},
    {"BackslashesBecomeSlashes", "FILE \"sub\\A.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00",
     CueSheet{"sub/A.BIN", TrackMode::mode1Raw, 0}},
    {"NoIndexOne", "FILE \"A.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 00 00:00:00\n", std::nullopt},
    {"OnlyAudio", "FILE \"A.BIN\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", std::nullopt},
    {"WaveFile", "FILE \"A.WAV\" WAVE\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", std::nullopt},
    {"TrackWithoutFile", "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", std::nullopt},
    {"UnknownCommandsPassedOver",
     "HELLO world\nFILE \"A.BIN\" BINARY\nX_NEW \"unclosed\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nHELLO\n",
     CueSheet{"A.BIN", TrackMode::mode1Raw, 0}},
    {"CdTextCommands",
     "REM GENRE Misc\nCATALOG 0123456789012\nCDTEXTFILE \"disc.cdt\"\nTITLE \"Pellam Games\"\n"
     "PERFORMER \"Pellam\"\nSONGWRITER \"Someone\"\nCOMPOSER \"C\"\nARRANGER \"A\"\nMESSAGE \"M\"\n"
     "DISC_ID \"ID\"\nUPC_EAN 0123456789012\nTOC_INFO1 \"x\"\nTOC_INFO2 \"y\"\nSIZE_INFO \"z\"\n"
     "FILE \"DISC.BIN\" BINARY\n  TRACK 01 MODE1/2352\n    FLAGS DCP\n    ISRC ABCDE1234567\n"
     "    SONGWRITER \"S\"\n    INDEX 01 00:00:00\n    POSTGAP 00:02:00\n",
     CueSheet{"DISC.BIN", TrackMode::mode1Raw, 0}},
    {"EndsAtByte26", "FILE A.BIN BINARY\r\nTRACK 01 MODE1/2352\r\nINDEX 01 00:00:00\r\n\x1a\x01\x02 anything \xff",
     CueSheet{"A.BIN", TrackMode::mode1Raw, 0}},
    {"NothingAfterByte26Counts", "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\n\x1aINDEX 01 00:00:00\n", std::nullopt},
    {"LinesEndedByCrAlone", "FILE A.BIN BINARY\rTRACK 01 MODE1/2352\rINDEX 01 00:00:02\r",
     CueSheet{"A.BIN", TrackMode::mode1Raw, 2}},
    {"SeveralFilesTheFirstDataTrackRead",
     "FILE \"AUDIO.WAV\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"DATA.BIN\" BINARY\nTRACK 02 MODE2/2352\n"
     "INDEX 00 00:00:00\nINDEX 01 00:02:00\nFILE \"MORE.BIN\" BINARY\nTRACK 03 MODE1/2352\nINDEX 01 00:00:00\n",
     CueSheet{"DATA.BIN", TrackMode::mode2Raw, 150}},
    {"MalformedFileLinePassedOver",
     "FILE A.BIN\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nFILE B.BIN BINARY\nTRACK 02 MODE1/2352\nINDEX 01 00:00:00\n",
     CueSheet{"B.BIN", TrackMode::mode1Raw, 0}},
    {"OpenQuote", "FILE \"A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", std::nullopt},
    {"SecondsOutOfRange", "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:60:00\n", std::nullopt},
    {"FramesOutOfRange", "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:75\n", std::nullopt},
    {"TimeNotNumbers", "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 0a:00:00\n", std::nullopt},
    {"TimeMissingPart", "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00\n", std::nullopt},
    {"EmptyName", "FILE \"\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", std::nullopt},
    {"ByteZero", std::string("FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n") + std::string(1, '\0'),
     std::nullopt},
    {"Empty", "", std::nullopt},
    {"IsoBytes",
     std::string(2048, '\0') + "\x01"
                               "CD001",
     std::nullopt},
};

// The suffix becomes part of the test's name, so each case name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ParseCueSheet, testing::ValuesIn(cueCases),
                         [](const testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

// This plain TEST can share the suite name because the parameterized cases run as
// Texts/ParseCueSheet.
TEST(ParseCueSheet, RefusesATextLargerThanACueSheetCanBe) {
    std::string sheet = "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n";
    // Padding with line ends changes only the length: exactly maxCueSheetBytes is accepted, and
    // one byte more is refused although the sheet within is sound.
    EXPECT_TRUE(parseCueSheet(sheet + std::string(maxCueSheetBytes - sheet.size(), '\n')));
    EXPECT_FALSE(parseCueSheet(sheet + std::string(maxCueSheetBytes - sheet.size() + 1, '\n')));
}

// The start is the frame times the sector size of the mode: 150 * 2352 = 352800 for a raw track, 3
// * 2048 = 6144 for a cooked one. Both raw modes use 2352, and the offset of the user data inside
// a sector is not included.
TEST(TrackStartByte, CountsSectorsOfTheTracksMode) {
    EXPECT_EQ(trackStartByte({"A", TrackMode::mode1Raw, 150}), 150u * 2352);
    EXPECT_EQ(trackStartByte({"A", TrackMode::mode2Raw, 1}), 2352u);
    EXPECT_EQ(trackStartByte({"A", TrackMode::mode1Cooked, 3}), 3u * 2048);
}

// A relative path that stays below the folder is kept whole. An absolute path, a drive letter or a
// ".." step leaves just the last part, while "..x.bin" merely begins with two points and stays.
// All cases use forward slashes, since the parser has already turned backslashes into them.
TEST(BinNameBelowSheet, KeepsTheBinInTheCueSheetsFolder) {
    const struct {
        const char* bin;
        const char* name;
    } cases[] = {
        {"x.bin", "x.bin"},    {"tracks/x.bin", "tracks/x.bin"}, {"/etc/x.bin", "x.bin"}, {"C:/discs/x.bin", "x.bin"},
        {"../x.bin", "x.bin"}, {"a/../../x.bin", "x.bin"},       {"..x.bin", "..x.bin"},
    };
    for (const auto& c : cases) EXPECT_EQ(binNameBelowSheet(c.bin), c.name) << c.bin;
}

}  // namespace
}  // namespace platform::image
