/*
 * Runs shortWait against a scripted clock and display, so no real time passes. Each case gives the
 * counter readings and flush answers to play back, and the pump logs the pumps, flushes and sleeps
 * it is asked for. The whole log is compared, which fixes the order of the calls as well as the
 * length of each sleep.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/short_wait.h"

namespace {

// Answers each reading of the counter and each flush of the display from a script (the last
// value repeats), and writes down what the wait asked of it, in order.
class ScriptedEventPump : public EventPump {
public:
    ScriptedEventPump(std::vector<std::int64_t> readings, std::vector<bool> flushAnswers)
        : m_readings(std::move(readings)), m_flushAnswers(std::move(flushAnswers))
    {
    }
    // Readings are not logged, so a case does not fix how many there are except through the sleeps
    // they lead to.
    std::int64_t ticks() override { return next(m_readings, m_nextReading); }
    void processEvents() override { log.push_back("pump"); }
    void waitForEvents(std::int64_t ms) override { log.push_back("sleep " + std::to_string(ms)); }
    bool flushDisplay() override
    {
        log.push_back("flush");
        return next(m_flushAnswers, m_nextFlush);
    }

    std::vector<std::string> log;

private:
    template <typename T>
    static T next(const std::vector<T> &v, std::size_t &i)
    {
        // The index stops at the size, after which the last element is returned: {false, true}
        // gives false, true, true. A script needs at least one value, since size() - 1 wraps
        // around on an empty one.
        return v[i < v.size() ? i++ : v.size() - 1];
    }
    std::vector<std::int64_t> m_readings;
    std::vector<bool> m_flushAnswers;
    std::size_t m_nextReading = 0;
    std::size_t m_nextFlush = 0;
};

struct WaitCase {
    const char *what;
    std::int32_t ms;
    std::vector<std::int64_t> readings; // the first one is the start
    std::vector<bool> flushAnswers;     // true: the display has taken everything
    std::vector<std::string> log;
};

// The sleeps show what is being waited for. In the first case the flush succeeds at 1005, so 16 -
// 5 = 11 ms of the frame are left. In the third it fails at 1002, so the sleep is the rest of the
// whole wait, 500 - 2 = 498. The closing 9999 lies past every deadline, so a wait that reads on
// too far still ends.
const std::vector<WaitCase> kCases = {
    {"ends once the caption is handed over and a frame has passed",
     500,
     {1000, 1005, 1012, 1016, 9999},
     {true},
     {"pump", "flush", "sleep 11", "pump", "flush", "sleep 4", "pump", "flush"}},
    {"a frame passed during the flush is enough",
     500,
     {1000, 1030, 9999},
     {true},
     {"pump", "flush"}},
    {"a window not yet on the screen is waited for, then the frame",
     500,
     {1000, 1002, 1200, 1300, 9999},
     {false, false, true},
     {"pump", "flush", "sleep 498", "pump", "flush", "sleep 300", "pump", "flush"}},
    {"a window that never comes on the screen: no longer than asked",
     500,
     {1000, 1200, 1500, 9999},
     {false},
     {"pump", "flush", "sleep 300", "pump", "flush"}},
    {"a wait shorter than a frame ends when it is over",
     5,
     {1000, 1003, 1005, 9999},
     {true},
     {"pump", "flush", "sleep 2", "pump", "flush"}},
    {"a zero wait still processes messages and flushes once",
     0,
     {10, 10},
     {false},
     {"pump", "flush"}},
    {"stops when the counter wraps around",
     500,
     {4000, 4001, 3, 9999},
     {false},
     {"pump", "flush", "sleep 499", "pump", "flush"}},
};

} // namespace

TEST(shortWait, ProcessesFlushesAndSleepsAsTheDisplayAndTheClockAnswer)
{
    for (const WaitCase &c : kCases) {
        // The script positions and the log live in the pump, so each case needs its own.
        ScriptedEventPump pump(c.readings, c.flushAnswers);
        shortWait(pump, c.ms);
        EXPECT_EQ(pump.log, c.log) << c.what;
    }
}
