/*
 * For its lifetime, sets QV_TEST_PATIENCE_MS to kLimit in milliseconds. On destruction it restores
 * the earlier value, or removes the variable if there was none.
 */
#include "tests/support/ShortPatience.h"

#include <cstdlib>

namespace {
constexpr const char* kVariable = "QV_TEST_PATIENCE_MS";

void SetVariable(const std::string& value) {
#ifdef _WIN32
    _putenv((std::string(kVariable) + "=" + value).c_str());
#else
    setenv(kVariable, value.c_str(), 1);
#endif
}

void UnsetVariable() {
#ifdef _WIN32
    _putenv((std::string(kVariable) + "=").c_str()); // removes it
#else
    unsetenv(kVariable);
#endif
}
} // namespace

ShortPatience::ShortPatience() {
    // The value is copied into m_previous at once, because setting the variable may change the
    // memory getenv pointed to.
    if (const char* value = std::getenv(kVariable)) {
        m_hadValue = true;
        m_previous = value;
    }
    // With a 300 ms limit the variable becomes "300".
    SetVariable(std::to_string(kLimit.count()));
}

ShortPatience::~ShortPatience() {
    if (m_hadValue)
        SetVariable(m_previous);
    else
        UnsetVariable();
}
