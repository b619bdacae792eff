// The console text of a 32-bit float: the exact decimal value of the float,
// rounded to 16 significant digits and then to 7, written in fixed form while
// it needs at most 7 places before the point and 7 behind it, else with an
// exponent. The digits are computed here by integer arithmetic, so the text
// does not depend on the C library's conversions or the floating-point mode.

#include "common/console/console.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace raken::console {

namespace {

constexpr std::uint32_t limbBase = 1'000'000'000;  // nine decimal digits a limb

// A whole number in base 10^9 limbs, least significant first.
using Limbs = std::vector<std::uint32_t>;

void multiplyBy(Limbs& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
}

std::string decimalDigits(const Limbs& limbs) {
    std::string digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        digits.append(9 - part.size(), '0');
        digits += part;
    }
    return digits;
}

// The significant digits of a value and the number of them that stand before
// the decimal point (0 for 0.1 up to 1, negative below 0.1).
struct DecimalValue {
    std::string digits;
    int pointPosition = 0;
};

// The exact value mantissa * 2^exponent in decimal: times 2^e for e >= 0,
// else times 5^-e with the point moved -e places to the left.
DecimalValue exactDecimal(std::uint32_t mantissa, int exponent) {
    Limbs limbs{mantissa % limbBase};
    if (mantissa >= limbBase) limbs.push_back(mantissa / limbBase);
    int scale = 0;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) multiplyBy(limbs, 2);
    } else {
        for (int i = 0; i < -exponent; ++i) multiplyBy(limbs, 5);
        scale = -exponent;
    }
    DecimalValue value{decimalDigits(limbs), 0};
    value.pointPosition = static_cast<int>(value.digits.size()) - scale;
    return value;
}

// Rounds the digit string to `keep` digits, a dropped part that begins with 5
// or more rounding up; a carry out of the first digit adds a digit in front.
void roundToDigits(DecimalValue& value, std::size_t keep) {
    if (value.digits.size() <= keep) return;
    bool up = value.digits[keep] >= '5';
    value.digits.resize(keep);
    if (!up) return;
    std::size_t i = keep;
    while (i > 0) {
        --i;
        if (value.digits[i] != '9') {
            ++value.digits[i];
            return;
        }
        value.digits[i] = '0';
    }
    value.digits.insert(value.digits.begin(), '1');
    value.digits.resize(keep);
    ++value.pointPosition;
}

void removeTrailingZeros(DecimalValue& value) {
    std::size_t last = value.digits.find_last_not_of('0');
    value.digits.resize(last == std::string::npos ? 1 : last + 1);
}

std::string fixedForm(const DecimalValue& value) {
    int digitCount = static_cast<int>(value.digits.size());
    int p = value.pointPosition;
    if (p <= 0) return "." + std::string(static_cast<std::size_t>(-p), '0') + value.digits;
    if (p < digitCount) {
        return value.digits.substr(0, static_cast<std::size_t>(p)) + "." +
               value.digits.substr(static_cast<std::size_t>(p));
    }
    return value.digits + std::string(static_cast<std::size_t>(p - digitCount), '0');
}

std::string exponentForm(const DecimalValue& value) {
    std::string text(1, value.digits[0]);
    if (value.digits.size() > 1) text += "." + value.digits.substr(1);
    int exponent = value.pointPosition - 1;
    text += exponent < 0 ? "E-" : "E+";
    std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    if (magnitude.size() < 2) magnitude.insert(0, "0");
    return text + magnitude;
}

}  // namespace

std::string formatNumber(float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    bool negative = (bits >> 31) != 0;
    auto biasedExponent = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint32_t fraction = bits & 0x7F'FFFFu;
    std::string sign = negative ? "-" : " ";

    // Infinities and NaNs cannot come from the programs' counts; they get a
    // readable text rather than digits of their bit pattern.
    if (biasedExponent == 0xFF) return fraction != 0 ? " NaN" : sign + "Inf";
    if (biasedExponent == 0 && fraction == 0) return " 0";

    std::uint32_t mantissa = biasedExponent == 0 ? fraction : (fraction | 0x80'0000u);
    int exponent = (biasedExponent == 0 ? 1 : biasedExponent) - 150;

    DecimalValue decimal = exactDecimal(mantissa, exponent);
    roundToDigits(decimal, 16);
    roundToDigits(decimal, 7);
    removeTrailingZeros(decimal);

    int digitCount = static_cast<int>(decimal.digits.size());
    int p = decimal.pointPosition;
    bool fixed = p <= 7 && p - digitCount >= -7;
    return sign + (fixed ? fixedForm(decimal) : exponentForm(decimal));
}

}  // namespace raken::console
