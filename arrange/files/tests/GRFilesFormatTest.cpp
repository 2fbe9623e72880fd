#include "../src/GRFilesFormat.h"

#include "../src/GRModelFileSupport.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string viaPrintf(const char* format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The fast path, or nothing when it hands the work to printf.
std::optional<std::string> viaPlain(const char* format, ...)
{
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = GRFormatPlain(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return std::nullopt;
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

// Reals are written exactly as printf writes them: rounding at the last
// digit, halves as stored in binary, negative zero, tiny and huge values.
TEST(GRFilesFormat, RealsMatchPrintf)
{
    std::vector<double> values{0.0, -0.0, 1.0, -1.5, 0.5, 2.5, 3.5, 0.125, 0.375, -0.0625, 999999999999.5,
        1e12, 5e-324, 0.00005, 0.00015, 0.00025, 1e-7, -1e-7, 0.99999995, 9.99995, 123456.789, 1e15, -1e15,
        1e22, 1.7976931348623157e308, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 4503599627370495.5, 0.1, 0.2, 0.3,
        2.0 / 3.0, 1.0 / 3.0, 72.0 / 25.4};
    std::mt19937_64 random(52);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<double>(static_cast<int>(random() % 24)) - 8);
        values.push_back((static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 * magnitude);
        // Halves at the fourth and sixth decimal, where rounding is decided.
        values.push_back(static_cast<double>(static_cast<long>(random() % 2000000) - 1000000) / 20000.0);
        values.push_back(static_cast<double>(static_cast<long>(random() % 2000000) - 1000000) / 2000000.0);
        // Ties in binary, which go to the even neighbour.
        values.push_back(static_cast<double>(static_cast<long>(random() % 2000000) - 1000000)
            / static_cast<double>(1L << (random() % 20)));
    }
    for (const char* format : {"%f", "%.4f", "%.0f", "%.1f", "%.2f", "%.3f", "%.9f"}) {
        for (double value : values) {
            const auto plain = viaPlain(format, value);
            ASSERT_TRUE(plain) << format << " " << value;
            ASSERT_EQ(*plain, viaPrintf(format, value)) << format;
            ASSERT_EQ(GRFormatDouble(format, value), viaPrintf(format, value)) << format;
        }
    }
    // What printf alone decides is left to it, with the same text.
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::nan(""), -std::nan("")}) {
        EXPECT_FALSE(viaPlain("%f", value));
        EXPECT_EQ(GRFormatDouble("%f", value), viaPrintf("%f", value));
    }
}

TEST(GRFilesFormat, WholeNumbersTextsAndMixedLinesMatchPrintf)
{
    for (long value : {0L, 7L, -7L, LONG_MIN, LONG_MAX, 2147483648L, -2147483649L}) {
        char text[24];
        EXPECT_EQ(std::string(text, GRFormatLong(text, value)), GRFormat("%ld", value));
        EXPECT_EQ(*viaPlain("%ld|%d", value, static_cast<int>(value % 1000)),
            GRFormat("%ld|%d", value, static_cast<int>(value % 1000)));
    }
    char text[24];
    EXPECT_EQ(std::string(text, GRFormatUnsignedLong(text, ULONG_MAX)), GRFormat("%lu", ULONG_MAX));
    EXPECT_EQ(*viaPlain("%u %lu", UINT_MAX, ULONG_MAX), GRFormat("%u %lu", UINT_MAX, ULONG_MAX));
    EXPECT_EQ(*viaPlain("%%%%Page: \"%d\" %d\n", 3, 3), "%%Page: \"3\" 3\n");
    EXPECT_EQ(*viaPlain("%s %.4f %.4f %.4f %ld %ld %f %f %d GRNODELBLBELOW\n", "(a\\)b)", 0.5, 0.25, 1.0, -3L,
                  4L, 8.8, 1.1, 1),
        GRFormat("%s %.4f %.4f %.4f %ld %ld %f %f %d GRNODELBLBELOW\n", "(a\\)b)", 0.5, 0.25, 1.0, -3L, 4L,
            8.8, 1.1, 1));
    // Widths, flags, a missing text and too little room go to printf.
    for (const char* format : {"%5d", "%-d", "%x", "%.12f", "%g", "%", "%l"})
        EXPECT_FALSE(viaPlain(format, 1)) << format;
    EXPECT_FALSE(viaPlain("%s", static_cast<const char*>(nullptr)));
    EXPECT_EQ(GRFormat("%s", std::string(600, 'x').c_str()), std::string(600, 'x'));
    EXPECT_EQ(GRFormat("%f", 1e300), viaPrintf("%f", 1e300));
}

// Short integers skip the general parse; every other text still takes it.
TEST(GRFilesFormat, ShortIntegersReadAsTheGeneralParseReadsThem)
{
    for (const char* text : {"0", "-0", "7", "-42", "999999999", "-999999999", "000000001"}) {
        ASSERT_TRUE(grfiles::parseShortInteger(text)) << text;
        EXPECT_EQ(grfiles::parseShortInteger(text), grfiles::parseCoordinate(text)) << text;
    }
    for (const char* text : {"", "-", "+5", " 5", "5 ", "0x10", "1e3", "1.5", "1234567890", "-2147483649",
             "99999999999999999999", "nan", "inf", "--1"})
        EXPECT_FALSE(grfiles::parseShortInteger(text)) << text;
}
