// The console text of a single-precision number, and the item printNumberLine
// writes from it.

#include "common/console/console.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace raken::console::checks {
namespace {

struct NumberCase {
    float value;
    const char* text;
};

TEST(FormatNumber, GivesTheConsoleTextOfEachValue) {
    const NumberCase cases[] = {
        // The values the programs print, and the examples of the number format.
        {0.0F, " 0"},
        {7.0F, " 7"},
        {800.0F, " 800"},
        {123456.0F, " 123456"},
        {10000000.0F, " 1E+07"},
        {12345678.0F, " 1.234568E+07"},
        {0.5F, " .5"},
        {0.0000001F, " .0000001"},
        {0.00000015F, " 1.5E-07"},
        {-3.0F, "-3"},
        // Whole numbers up to the last one of the fixed form.
        {1.0F, " 1"},
        {10.0F, " 10"},
        {801.0F, " 801"},
        {1000000.0F, " 1000000"},
        {9999999.0F, " 9999999"},
        {16777216.0F, " 1.677722E+07"},
        // Fractions around the limits of the fixed form.
        {0.1F, " .1"},
        {0.00123F, " .00123"},
        {0.25F, " .25"},
        {1.5F, " 1.5"},
        {123.456F, " 123.456"},
        {1234567.5F, " 1234568"},
        {0.00000012F, " 1.2E-07"},
        {0.000000099999994F, " 9.999999E-08"},
        {9.99999950273831e-33F, " 1E-32"},  // the carry moves the exponent
        {0.00000009F, " 9E-08"},
        {0.0000012F, " .0000012"},
        {0.00001234567F, " 1.234567E-05"},
        {0.0001234567F, " 1.234567E-04"},
        {0.001234F, " .001234"},
        // Rounding of the 16-digit string to 7 digits, with a carry in front.
        {1.9999999F, " 2"},
        {9.9999995F, " 9.999999"},
        {0.99999994F, " .9999999"},
        {99999992.0F, " 9.999999E+07"},
        {1.0e38F, " 1E+38"},
        {std::numeric_limits<float>::max(), " 3.402823E+38"},
        {std::numeric_limits<float>::min(), " 1.175494E-38"},
        // Denormals.
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        {std::bit_cast<float>(std::uint32_t{0x007FFFFF}), " 1.175494E-38"},
        // Signs.
        {-0.0F, " 0"},
        {-0.5F, "-.5"},
        {-12345678.0F, "-1.234568E+07"},
        {-1.0e-10F, "-1E-10"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, EveryWholeCountUpToTheFixedLimitIsItsDigits) {
    // Counts of the programs: every value from 0 to 9999999 is exact in a float.
    for (int count = 0; count <= 9999999; count += (count < 100000 ? 1 : 997)) {
        ASSERT_EQ(formatNumber(static_cast<float>(count)), " " + std::to_string(count)) << count;
    }
}

TEST(FormatNumber, NonNumbersGetAReadableText) {
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::infinity()), " Inf");
    EXPECT_EQ(formatNumber(-std::numeric_limits<float>::infinity()), "-Inf");
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::quiet_NaN()), " NaN");
}

}  // namespace
}  // namespace raken::console::checks
