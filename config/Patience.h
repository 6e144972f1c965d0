#pragma once
// How long a writer or reader of the settings waits for its turn: for another run to
// let go of the game folder, or for another program (the game, the settings window)
// to let go of a settings file it holds open. A few seconds covers any ordinary run;
// past that something holds on for good, and the player hears about it instead of
// waiting.

#include <chrono>
#include <cstdlib>
#include <cstring>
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
    static std::chrono::milliseconds Limit() { return Shortened(kLimit); }
    // `wait`, or less when QV_TEST_PATIENCE_MS is a positive whole number of milliseconds
    // below it; anything else there (empty, 0, -1, 5s, too many digits) counts as unset.
    static std::chrono::milliseconds Shortened(std::chrono::milliseconds wait) {
        const char* value = std::getenv("QV_TEST_PATIENCE_MS");
        if (value == nullptr || *value == '\0' || std::strlen(value) > 9)
            return wait;
        long long ms = 0;
        for (const char* c = value; *c != '\0'; ++c) {
            if (*c < '0' || *c > '9')
                return wait;
            ms = ms * 10 + (*c - '0');
        }
        return ms > 0 && ms < wait.count() ? std::chrono::milliseconds(ms) : wait;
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
