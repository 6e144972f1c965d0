#pragma once
// ShortPatience: for its lifetime, every wait for a turn (CPatience) in this process and
// in the runs it starts gives up after a fraction of a second instead of kLimit: a test
// of a run that waits, then gives up, need not wait out the real patience.

#include <chrono>
#include <string>

class ShortPatience {
  public:
    static constexpr std::chrono::milliseconds kLimit{300};

    ShortPatience();
    ~ShortPatience();
    ShortPatience(const ShortPatience&) = delete;
    ShortPatience& operator=(const ShortPatience&) = delete;

  private:
    bool m_hadValue = false;
    std::string m_previous;
};
