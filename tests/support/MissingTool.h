#pragma once

// A test that needs a tool the machine lacks is skipped where a developer
// runs it, but fails under CI=true: there the machine is made for the tests
// (make test installs the tool), and a skip would pass what never ran.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testing_support {

inline bool OnCiMachine()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace testing_support

#define VANTREL_SKIP_FOR_MISSING_TOOL(reason)                              \
    do {                                                                   \
        if (testing_support::OnCiMachine())                                \
            FAIL() << reason << "; CI=true, where nothing may be skipped"; \
        GTEST_SKIP() << reason;                                            \
    } while (false)
