/*
 * Tests the text conversions of numbers and bools, and the text of new identifiers. Numbers are
 * written with six significant digits, in the manner of printf's %g. Reading takes the leading
 * number of a text and ignores the rest, giving 0 when there is none. Only the exact lowercase
 * "true" reads as true. Neither direction follows the global locale. NewUidText must give distinct
 * version-4 UUIDs in lowercase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <set>

#include "engine/Conversions.h"

namespace {

TEST(Conversions, NumbersToText) {
  struct FloatCase {
    double value;
    const char* text;
  };
  // 123456 fits in six digits and stays plain, but 1234567 becomes 1.23457e+06. 0.0001 stays plain
  // while 0.00001 becomes 1e-05. Float and double print alike because six digits hide the float
  // error in values such as 0.1.
  const FloatCase floats[] = {{0.1, "0.1"},   {1.0, "1"},       {0.6, "0.6"},          {250.0, "250"},
                              {-2.5, "-2.5"}, {0.0, "0"},       {1000000.0, "1e+06"},  {123456.0, "123456"},
                              {1234567.0, "1.23457e+06"},       {0.0001, "0.0001"},    {0.00001, "1e-05"},
                              {3.14159265, "3.14159"}};
  for (const auto& c : floats) {
    EXPECT_EQ(FloatToText(static_cast<float>(c.value)), c.text) << c.value;
    EXPECT_EQ(DoubleToText(c.value), c.text) << c.value;
  }
  const std::pair<std::int32_t, const char*> ints[] = {
      {-5, "-5"}, {0, "0"}, {276, "276"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const auto& [value, text] : ints) EXPECT_EQ(IntToText(value), text);
  EXPECT_EQ(ShortToText(-12), "-12");
  EXPECT_EQ(ShortToText(32767), "32767");
  EXPECT_EQ(BoolToText(true), "true");
  EXPECT_EQ(BoolToText(false), "false");
}

TEST(Conversions, TextToNumbers) {
  const std::pair<const char*, std::int32_t> ints[] = {
      {"-5", -5}, {"0", 0}, {"  42", 42}, {"12abc", 12}, {"", 0}, {"abc", 0}, {"+7", 7}, {"3.9", 3}};
  for (const auto& [text, value] : ints) EXPECT_EQ(TextToInt(text), value) << text;
  // A three-digit exponent such as "1e+006" is read as well.
  const std::pair<const char*, float> floats[] = {{"0.1", 0.1f},   {"1e+06", 1000000.0f}, {"1e+006", 1000000.0f},
                                                  {" -2.5", -2.5f}, {"250", 250.0f},       {"1.5xyz", 1.5f},
                                                  {"", 0.0f},       {"x", 0.0f}};
  for (const auto& [text, value] : floats) EXPECT_EQ(TextToFloat(text), value) << text;
  EXPECT_TRUE(TextToBool("true"));
  EXPECT_FALSE(TextToBool("false"));
  EXPECT_FALSE(TextToBool("TRUE"));
  EXPECT_FALSE(TextToBool(""));
}

TEST(Conversions, RoundTrips) {
  for (bool b : {true, false}) EXPECT_EQ(TextToBool(BoolToText(b)), b);
  for (std::int32_t i : {-5, 0, 1, 99999}) EXPECT_EQ(TextToInt(IntToText(i)), i);
  for (float f : {0.1f, 0.6f, 250.0f, -1.25f}) EXPECT_EQ(TextToFloat(FloatToText(f)), f);
  EXPECT_EQ(TextToFloat(DoubleToText(1000000.0)), 1000000.0f);
}

// A global locale with a decimal comma must not reach the scripts.
TEST(Conversions, IgnoreTheGlobalLocale) {
  // Comma as decimal point and dot as thousands separator. Under this locale 0.1 would print as
  // "0,1" and 1234567 as "1.234.567" if the conversions used it.
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
  };
  // The locale takes ownership of the facet; the old global locale is kept and put back at the
  // end.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  EXPECT_EQ(FloatToText(0.1f), "0.1");
  EXPECT_EQ(IntToText(1234567), "1234567");
  EXPECT_EQ(TextToFloat("0.5"), 0.5f);
  std::locale::global(previous);
}

// Checks 2000 identifiers: 36 characters, hyphens at positions 8, 13, 18 and 23, lowercase hex
// elsewhere, '4' as the version digit, one of 8, 9, a or b as the variant, and no repeats.
TEST(Uid, NewUidTextsAreUniqueLowerCaseUuids) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string uid = NewUidText();
    ASSERT_EQ(uid.size(), 36u);
    for (size_t p = 0; p < uid.size(); ++p) {
      if (p == 8 || p == 13 || p == 18 || p == 23) {
        ASSERT_EQ(uid[p], '-') << uid;
      } else {
        ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(uid[p])) && !std::isupper(uid[p])) << uid;
      }
    }
    EXPECT_EQ(uid[14], '4') << "version 4: " << uid;
    EXPECT_TRUE(std::string("89ab").find(uid[19]) != std::string::npos) << "variant: " << uid;
    EXPECT_TRUE(seen.insert(uid).second) << uid;
  }
}

}  // namespace
