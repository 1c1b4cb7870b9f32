#include <gtest/gtest.h>

#include "MyFunc.h"

TEST(FloatToText, Examples) {
  EXPECT_EQ(FloatToText(100), u"100");
  EXPECT_EQ(FloatToText(1.0 / 3), u"0.333333333333333");
  EXPECT_EQ(FloatToText(1e-5), u"1E-5");
}
