// Names for the cases of parameterised tests: the case's own words, so that
// a test's name says what it checks and stays the same from build to build
// (without one, the case is named by its bytes, pointers among them).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kalmora::testing {

// The words with every character that a test's name may not hold made '_'.
inline std::string TestName(std::string_view words) {
    std::string name;
    for (const char c : words) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(allowed ? c : '_');
    }
    return name.empty() ? "none" : name;
}

// The name generator for cases that say in `how` what they do.
struct NamedByHow {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& testCase) const {
        return TestName(testCase.param.how);
    }
};

} // namespace kalmora::testing
