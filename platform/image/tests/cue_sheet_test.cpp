// Cue sheets as the tools of the time wrote them, and texts that are none:
// what the parser takes from each, and where the BIN is looked for.

#include "platform/image/cue_sheet.h"

#include <gtest/gtest.h>

namespace platform::image {
namespace {

struct CueCase {
    const char* name;
    std::string text;
    std::optional<CueSheet> sheet;
};

void PrintTo(const CueCase& c, std::ostream* out) { *out << c.name; }

class ParseCueSheet : public testing::TestWithParam<CueCase> {};

TEST_P(ParseCueSheet, TakesTheFirstDataTrack) {
    const CueCase& c = GetParam();
    std::optional<CueSheet> sheet = parseCueSheet(c.text);
    ASSERT_EQ(sheet.has_value(), c.sheet.has_value());
    if (sheet) {
        EXPECT_EQ(sheet->binName, c.sheet->binName);
        EXPECT_EQ(sheet->mode, c.sheet->mode);
        EXPECT_EQ(sheet->startFrame, c.sheet->startFrame);
    }
}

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
    {"UnknownCommand", "FILE \"A.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nHELLO\n", std::nullopt},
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

INSTANTIATE_TEST_SUITE_P(Texts, ParseCueSheet, testing::ValuesIn(cueCases),
                         [](const testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

TEST(ParseCueSheet, RefusesATextLargerThanACueSheetCanBe) {
    std::string sheet = "FILE A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n";
    EXPECT_TRUE(parseCueSheet(sheet + std::string(maxCueSheetBytes - sheet.size(), '\n')));
    EXPECT_FALSE(parseCueSheet(sheet + std::string(maxCueSheetBytes - sheet.size() + 1, '\n')));
}

TEST(TrackStartByte, CountsSectorsOfTheTracksMode) {
    EXPECT_EQ(trackStartByte({"A", TrackMode::mode1Raw, 150}), 150u * 2352);
    EXPECT_EQ(trackStartByte({"A", TrackMode::mode2Raw, 1}), 2352u);
    EXPECT_EQ(trackStartByte({"A", TrackMode::mode1Cooked, 3}), 3u * 2048);
}

TEST(BinPathBeside, KeepsTheBinInTheCueSheetsFolder) {
    const struct {
        const char* cue;
        const char* bin;
        const char* path;
    } cases[] = {
        {"/d/x.cue", "x.bin", "/d/x.bin"},      {"/d/x.cue", "tracks/x.bin", "/d/tracks/x.bin"},
        {"/x.cue", "x.bin", "/x.bin"},          {"x.cue", "x.bin", "./x.bin"},
        {"/d/x.cue", "/etc/x.bin", "/d/x.bin"}, {"/d/x.cue", "C:/discs/x.bin", "/d/x.bin"},
        {"/d/x.cue", "../x.bin", "/d/x.bin"},   {"/d/x.cue", "a/../../x.bin", "/d/x.bin"},
        {"/d/x.cue", "..x.bin", "/d/..x.bin"},
    };
    for (const auto& c : cases) EXPECT_EQ(binPathBeside(c.cue, c.bin), c.path) << c.cue << " " << c.bin;
}

}  // namespace
}  // namespace platform::image
