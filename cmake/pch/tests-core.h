// Headers of the test executables without a window: GoogleTest, GoogleMock and Qt Core.
// QTest stays out of it: its headers read the per-folder QT_TESTCASE_BUILDDIR, and one
// precompiled header serves every folder.
#pragma once
#include "foundation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
