#include <gtest/gtest.h>

#include "app/vb_error.h"
#include "transforms/number_picture.h"

#include <limits>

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
