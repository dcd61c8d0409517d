/*
 * Compares two vectors axis by axis within an absolute tolerance, as non-fatal checks, so one call
 * can report up to three failures.
 */
#pragma once
// Vector comparisons for the world tests.

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace game::testing {

inline constexpr float kTolerance = 1e-4f;

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace game::testing
