#include <gtest/gtest.h>

#include "app/vb_error.h"
#include "transforms/number_picture.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace qv {
namespace {

struct PictureCase {
  double value;
  const char* picture;
  const char* expected;
};

TEST(NumberPicture, WritesByThePicture) {
  const PictureCase cases[] = {
      // The default picture.
      {1, "##0.0###", "1.0"},
      {12.34567, "##0.0###", "12.3457"},
      {0.25, "##0.0###", "0.25"},
      {-2, "##0.0###", "-2.0"},
      {100, "##0.0###", "100.0"},
      {-0.75, "##0.0###", "-0.75"},
      {123456.5, "##0.0###", "123456.5"},  // every integer digit is written
      // Rounding halves away from zero, decided on the decimal value.
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {-0.125, "0.00", "-0.13"},
      {1.005, "0.00", "1.01"},
      {0.1 + 0.2, "0.0###############", "0.3"},
      {9.99995, "0.0###", "10.0"},
      {99.96, "#0.0", "100.0"},
      // A result that rounds to zero carries no sign; neither does -0.
      {-0.00004, "0.0###", "0.0"},
      {-0.0, "##0.0###", "0.0"},
      {-0.4, "0", "0"},
      // "0" places force digits, "#" places do not.
      {5, "000", "005"},
      {5, "0##", "005"},
      {5, "#0#", "05"},
      {1.5, "0.000", "1.500"},
      {1.5, "0.0#0", "1.500"},
      {1.5, "0.##", "1.5"},
      {2, "0.##", "2."},
      {0.5, "#.##", ".5"},
      {0, "#.##", "0."},
      {0, "#", "0"},
      {5, "0.", "5."},
      {12.5, ".00", "12.50"},
      // Other characters are written where they stand; "-" among them.
      {2, "-0.0", "-2.0"},
      {-2, "-0.0", "--2.0"},
      {12345, "0-00", "123-45"},
      // Large and small magnitudes.
      {1e20, "0", "100000000000000000000"},
      {1e-20, "0.####", "0."},
      {123456789012345678.0, "0", "123456789012346000"},
      // An empty picture writes the general form.
      {12.5, "", "12.5"},
      {-0.001, "", "-0.001"},
      {1e20, "", "1E+20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumberPicture(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected))
        << c.value << " with \"" << c.picture << "\"";
  }
}

// The rounding taken straight from the binary value must agree with rounding
// the value's 15-digit decimal, halves and near-halves included.
std::string roundedByDecimalText(double v, int decimals) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
  const int e = std::atoi(buf + 17);
  // Fixed digits with the point after position point.
  int point = e + 1;
  if (point <= 0) {
    digits.insert(0, size_t(1 - point), '0');
    point = 1;
  }
  while (int(digits.size()) < point + decimals + 1) digits += '0';
  std::string kept = digits.substr(0, size_t(point + decimals));
  if (digits[size_t(point + decimals)] >= '5') {
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
    if (i < 0) {
      kept.insert(0, "1");
      ++point;
    } else {
      ++kept[size_t(i)];
    }
  }
  std::string whole = kept.substr(0, size_t(point));
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  const std::string frac = kept.substr(size_t(point));
  const bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
  return (v < 0 && !zero ? "-" : "") + whole + (decimals ? "." + frac : "");
}

TEST(NumberPicture, RoundsAsTheDecimalTextDoes) {
  const NumberPicture pictures[] = {NumberPicture("0"), NumberPicture("0.00"), NumberPicture("0.0000"),
                                    NumberPicture("0.000000")};
  const int decimals[] = {0, 2, 4, 6};
  int misses = 0;
  for (int i = -12000; i <= 12000; ++i) {
    // Exact halves (i / 8), three-decimal coordinates and their products.
    for (const double v : {i / 8.0, i * 0.001, i * 0.001 * 2, i * 0.001 * 1.1, i * 0.0005 + 0.005}) {
      for (size_t p = 0; p < 4; ++p) {
        std::string out;
        pictures[p].format(v, out);
        const std::string expected = roundedByDecimalText(v, decimals[p]);
        if (out != expected) {
          ADD_FAILURE() << v << " at " << decimals[p] << " decimals: " << out << " instead of " << expected;
          if (++misses > 10) return;
        }
      }
    }
  }
}

TEST(NumberPicture, RefusesValuesThatAreNotNumbers) {
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    std::string out = "X";
    try {
      NumberPicture("0.0").format(v, out);
      ADD_FAILURE() << "no error for " << v;
    } catch (const VbError& e) {
      EXPECT_EQ(e.number, 6);
    }
    EXPECT_EQ(out, "X");
  }
}

}  // namespace
}  // namespace qv
