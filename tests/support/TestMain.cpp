#include <gtest/gtest.h>

#include "port/testing/Headless.h"

int main(int argc, char** argv) {
  port::testing::UseHeadlessDefaults();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
