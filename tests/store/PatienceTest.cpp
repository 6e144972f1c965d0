// What QV_TEST_PATIENCE_MS does to a wait for a turn: a positive whole number of
// milliseconds shortens it; anything else leaves the wait as it is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "config/Patience.h"

namespace {

using std::chrono::milliseconds;

void SetPatience(const char* value) {
#ifdef _WIN32
    // "NAME=" removes it; an empty value cannot be set on Windows.
    _putenv((std::string("QV_TEST_PATIENCE_MS=") + (value ? value : "")).c_str());
#else
    if (value)
        setenv("QV_TEST_PATIENCE_MS", value, 1);
    else
        unsetenv("QV_TEST_PATIENCE_MS");
#endif
}

struct PatienceCase {
    const char* value;     // nullptr: not set
    long long closeWaitMs; // a 3 s wait, as the window's close waits
    long long limitMs;     // the wait for a turn
};

class PatienceVariable : public ::testing::TestWithParam<PatienceCase> {
  protected:
    void TearDown() override { SetPatience(nullptr); }
};

TEST_P(PatienceVariable, ShortensOnlyForAPositiveWholeNumber) {
    const PatienceCase& c = GetParam();
    SetPatience(c.value);
    EXPECT_EQ(CPatience::Shortened(milliseconds(3000)).count(), c.closeWaitMs);
    EXPECT_EQ(CPatience::Limit().count(), c.limitMs);
}

const PatienceCase kCases[] = {
    {nullptr, 3000, 10000},
    {"300", 300, 300},
    {"1", 1, 1},
    {"5000", 3000, 5000},   // shortens the wait for a turn, not the close's
    {"20000", 3000, 10000}, // never lengthens
    {"0", 3000, 10000},
    {"-1", 3000, 10000},
    {"+300", 3000, 10000},
    {" 300", 3000, 10000},
    {"300ms", 3000, 10000},
    {"5s", 3000, 10000},
    {"1.5", 3000, 10000},
    {"18446744073709551615", 3000, 10000},
    {"1000000000", 3000, 10000}, // more digits than any wait needs
};
INSTANTIATE_TEST_SUITE_P(Values, PatienceVariable, ::testing::ValuesIn(kCases));

} // namespace
