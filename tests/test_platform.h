// test_platform.h - what a unit test must know of the platform it runs on.
#ifndef FUSEMILL_TESTS_TEST_PLATFORM_H
#define FUSEMILL_TESTS_TEST_PLATFORM_H

#include <gtest/gtest.h>

/// Opens a test whose subject Windows doesn't have: the Windows build skips
/// it with the reason. What follows in the test may stay POSIX code, kept
/// out of the Windows build with `#ifndef _WIN32`.
#ifdef _WIN32
#define FUSEMILL_POSIX_ONLY(reason) GTEST_SKIP() << "holds on POSIX only: " << reason
#else
#define FUSEMILL_POSIX_ONLY(reason) static_cast<void>(0)
#endif

#ifdef _WIN32
/// Whether two names that differ only in case name two files.
constexpr bool CASE_SENSITIVE_NAMES = false;
/// A device that takes every write and exists under a fixed name.
constexpr const char* NULL_DEVICE = "NUL";
#else
constexpr bool CASE_SENSITIVE_NAMES = true;
constexpr const char* NULL_DEVICE = "/dev/null";
#endif

#endif
