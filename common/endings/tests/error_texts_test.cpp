// The error texts by number and the address form of a report.

#include "common/endings/report_texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace raken::endings {
namespace {

// Holds the report texts and the address form to literal values. The error numbers are written as
// plain integers, so a changed ErrorCode value fails here as well as a changed text. The address
// tests take the two halves apart: the line digits first, then the file digits, and last whether
// the two together tell places apart.
TEST(ErrorTexts, everyNumberTheProgramsMeet) {
    struct Expected {
        int code;
        const char* text;
    };
    const Expected table[] = {
        {5, "Illegal function call"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {14, "Out of string space"},
        {24, "Device timeout"},
        {25, "Device fault"},
        {27, "Out of paper"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {64, "Bad file name"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {72, "Disk-media error"},
        {75, "Path/File access error"},
        {76, "Path not found"},
    };
    std::set<int> known;
    for (const Expected& e : table) {
        EXPECT_EQ(errorText(ErrorCode{e.code}), e.text) << e.code;
        known.insert(e.code);
    }
    // The range starts below zero and runs past 255, so negative numbers and those too big for one
    // byte are seen to take the fallback too.
    for (int code = -1; code <= 256; ++code) {
        if (!known.count(code)) {
            EXPECT_EQ(errorText(ErrorCode{code}), "Unprintable error") << code;
        }
    }
}

TEST(ErrorTexts, theUnnumberedFailures) {
    EXPECT_EQ(unnumberedText(Unnumbered::requiresDos210), "Requires DOS 2.10 or later");
    EXPECT_EQ(unnumberedText(Unnumbered::memoryArenaError), "DOS memory-arena error");
    EXPECT_EQ(unnumberedText(Unnumbered::farHeapCorrupt), "Far heap corrupt");
}

TEST(SiteAddress, fourAndFourUpperCaseHexDigits) {
    const std::regex form("[0-9A-F]{4}:[0-9A-F]{4}");
    // The last two lines need more than four hex digits, and the empty file name leaves nothing to
    // hash; the form must hold for both.
    for (unsigned line : {0u, 1u, 9u, 10u, 255u, 4096u, 65535u, 65536u, 1000000u}) {
        for (const char* file : {"", "a.cpp", "/work/main/catalog_logger/catalog_run.cpp", "C:\\SRC\\ZIP_RUN.CPP"}) {
            std::string address = siteAddress(CallSite{file, line});
            EXPECT_TRUE(std::regex_match(address, form)) << address;
        }
    }
}

TEST(SiteAddress, theLineNumberModulo65536) {
    // substr(4) drops the file's four digits and keeps the colon with the line: 0x12345 loses its
    // top digit and gives 2345.
    EXPECT_EQ(siteAddress(CallSite{"x.cpp", 0x2A}).substr(4), ":002A");
    EXPECT_EQ(siteAddress(CallSite{"x.cpp", 0xBEEF}).substr(4), ":BEEF");
    EXPECT_EQ(siteAddress(CallSite{"x.cpp", 0x12345}).substr(4), ":2345");
}

TEST(SiteAddress, theCodeAreaDependsOnTheBaseNameOnly) {
    // The same in every build folder and checkout, and stable from run to run.
    const std::string address = siteAddress(CallSite{"/work/main/catalog_logger/catalog_run.cpp", 300});
    // 300 is 012C in hexadecimal. The literal file half pins the hash itself, so a change to its
    // constants or its folding to 16 bits fails here, even if equal base names still agree.
    EXPECT_EQ(address, "4C83:012C");
    EXPECT_EQ(siteAddress(CallSite{"catalog_run.cpp", 300}), address);
    EXPECT_EQ(siteAddress(CallSite{"/tmp/other/checkout/catalog_logger/catalog_run.cpp", 300}), address);
    EXPECT_EQ(siteAddress(CallSite{"..\\catalog_logger\\catalog_run.cpp", 300}), address);
    EXPECT_EQ(siteAddress(CallSite{"/work/main/zip_logger/zip_run.cpp", 300}), "0AEE:012C");
}

TEST(SiteAddress, differentPlacesGiveDifferentAddresses) {
    std::set<std::string> addresses;
    const char* files[] = {"catalog_run.cpp", "zip_run.cpp", "zip_lookup.cpp", "catalog_table.cpp", "login_record.cpp"};
    for (const char* file : files) {
        for (unsigned line = 1; line <= 200; ++line) addresses.insert(siteAddress(CallSite{file, line}));
    }
    // Five files of 200 lines give 1000 addresses only if the five names hash differently. With 16
    // bits two names can share a value, so a name added to the list could fail this by chance.
    EXPECT_EQ(addresses.size(), std::size(files) * 200);
}

}  // namespace
}  // namespace raken::endings
