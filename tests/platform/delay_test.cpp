/*
 * Drives shortWait with scripted counter readings, so no test depends on real time. One fake clock
 * counts readings and message pumps; the other records the requested sleeps and fails the test if
 * the wait polls.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services.h"

namespace {

// Answers each reading of the counter from a script; the last value repeats.
class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(std::vector<std::int64_t> readings) : m_readings(std::move(readings)) {}
    std::int64_t ticks() override
    {
        ++reads;
        // The script needs at least one reading, since the fallback index is size() - 1.
        const std::size_t i = m_next < m_readings.size() ? m_next++ : m_readings.size() - 1;
        return m_readings[i];
    }
    void processEvents() override { ++pumps; }

    int reads = 0;
    int pumps = 0;

private:
    std::vector<std::int64_t> m_readings;
    std::size_t m_next = 0;
};

} // namespace

TEST(shortWait, ProcessesMessagesUntilTheTimeHasPassed)
{
    // Start at 1000: 1200, 1500 (not yet past the end), 1501 (past it).
    ScriptedClock clock({1000, 1200, 1500, 1501, 9999});
    shortWait(clock, 500);
    EXPECT_EQ(clock.pumps, 3);
    // One reading sets the start and one follows each pump, so 9999 is never read.
    EXPECT_EQ(clock.reads, 4);
}

TEST(shortWait, StopsWhenTheCounterWrapsAround)
{
    // 3 is below the start of 4000 and repeats, so a wait only for readings past 4500 would never
    // end.
    ScriptedClock clock({4000, 4100, 3});
    shortWait(clock, 500);
    EXPECT_EQ(clock.pumps, 2);
}

TEST(shortWait, AZeroWaitStillProcessesMessagesOnce)
{
    ScriptedClock clock({10, 11});
    shortWait(clock, 0);
    EXPECT_EQ(clock.pumps, 1);
}

namespace {

// Records how long each wait may sleep.
class SleepingClock : public Clock {
public:
    explicit SleepingClock(std::vector<std::int64_t> readings) : m_readings(std::move(readings)) {}
    std::int64_t ticks() override
    {
        const std::size_t i = m_next < m_readings.size() ? m_next++ : m_readings.size() - 1;
        return m_readings[i];
    }
    void processEvents() override { ADD_FAILURE() << "the wait must sleep, not spin"; }
    void waitForEvents(std::int64_t ms) override { sleeps.push_back(ms); }

    std::vector<std::int64_t> sleeps;

private:
    std::vector<std::int64_t> m_readings;
    std::size_t m_next = 0;
};

} // namespace

TEST(shortWait, SleepsNoLongerThanTheTimeLeft)
{
    SleepingClock clock({1000, 1200, 1500, 1501});
    shortWait(clock, 500);
    // The wait ends at 1501, not 1500: 1501 - 1000 = 501, 1501 - 1200 = 301, and 1 remains at
    // 1500.
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{501, 301, 1}));
}
