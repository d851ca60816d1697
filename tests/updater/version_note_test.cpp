/*
 * Checks that the built Brisko2 program carries file version 2.2.0.0.
 */
#include <gtest/gtest.h>

#include "platform/process/file_version.h"

namespace {

TEST(VersionNoteTest, Brisko2Carries2200) {
    EXPECT_EQ(platform::ReadFileVersion(PLAKATO_BIN_DIR "/Brisko2"),
              (platform::FileVersion{2, 2, 0, 0}));
}

}  // namespace
