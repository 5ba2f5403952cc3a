#pragma once

// Runs the tests that the command line selects, as RUN_ALL_TESTS does, but a
// run that selects none at all fails: a filter that names a suite which was
// renamed since would otherwise pass with nothing tested.

#include <gtest/gtest.h>

#include <cstdio>

namespace testing_support {

class NoTestSelected : public testing::EmptyTestEventListener {
public:
    // Called only when tests are run, not when they are listed.
    void OnTestProgramEnd(const testing::UnitTest& unit) override { nothingRan = unit.test_to_run_count() == 0; }

    bool nothingRan = false;
};

inline int RunSelectedTests()
{
    auto* check = new NoTestSelected;
    testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    if (check->nothingRan) {
        std::fprintf(stderr, "No test matches the selection.\n");
        return 1;
    }
    return result;
}

}  // namespace testing_support
