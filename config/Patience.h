#pragma once
// How long a writer or reader of the settings waits for its turn: for another run to
// let go of the game folder, or for another program (the game, the settings window)
// to let go of a settings file it holds open. A few seconds covers any ordinary run;
// past that something holds on for good, and the player hears about it instead of
// waiting.

#include <chrono>
#include <cstdlib>
#include <thread>

class CPatience {
  public:
    static constexpr std::chrono::seconds kLimit{10};

    CPatience() : CPatience(Limit()) {}
    // A shorter wait, for whoever only needs to know whether it would have to wait.
    explicit CPatience(std::chrono::milliseconds limit)
        : m_end(std::chrono::steady_clock::now() + limit) {}

    // kLimit, unless QV_TEST_PATIENCE_MS gives another: a test of a run that gives up
    // sets it for itself and the runs it starts, so that it need not wait out kLimit.
    static std::chrono::milliseconds Limit() {
        const char* value = std::getenv("QV_TEST_PATIENCE_MS");
        char* end = nullptr;
        const unsigned long ms = value != nullptr ? std::strtoul(value, &end, 10) : 0;
        if (value == nullptr || end == value || *end != '\0')
            return kLimit;
        return std::chrono::milliseconds(ms);
    }

    // Sleeps a moment and says true, or says false once the time is up.
    bool WaitAMoment() const {
        if (std::chrono::steady_clock::now() >= m_end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return true;
    }

  private:
    std::chrono::steady_clock::time_point m_end;
};
