#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/address_space.h"
#include "support/sanitized.h"

namespace {

// The address space the process has mapped now, in bytes.
rlim_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    return 0;
}

// While it lives, the process can map only a few megabytes more: no thread with the default
// stack can be made.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t more)
    {
        getrlimit(RLIMIT_AS, &m_old);
        rlimit tight = m_old;
        tight.rlim_cur = mappedBytes() + more;
        m_set = setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

bool threadCanBeMade()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace

// A large translucent fill, which the raster engine splits over the thread pool, is drawn
// to the end while no new thread can be made: the pool's threads were made at the start.
TEST(PaintThreads, ALargeFillIsDrawnWhenNoThreadCanBeMade)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory leaves no address-space limit to set";
    EXPECT_GE(keepPaintThreads(), 1);
    QImage image(900, 900, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    // The drawing runs on a thread made beforehand, so that a paint that never ends is seen
    // as a failure instead of stopping the test.
    std::mutex lock;
    std::condition_variable changed;
    bool go = false;
    bool drawn = false;
    std::thread painter([&] {
        {
            std::unique_lock<std::mutex> l(lock);
            changed.wait(l, [&] { return go; });
        }
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(0, 0, 255, 128));
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 0, 0, 100));
        p.drawEllipse(image.rect());
        p.end();
        std::lock_guard<std::mutex> l(lock);
        drawn = true;
        changed.notify_all();
    });

    bool finished = false;
    {
        const AddressSpaceLimit limit(6 * 1024 * 1024);
        ASSERT_TRUE(limit.set());
        const bool injected = !threadCanBeMade();
        std::unique_lock<std::mutex> l(lock);
        go = true;
        changed.notify_all();
        finished = changed.wait_for(l, std::chrono::seconds(20), [&] { return drawn; });
        EXPECT_TRUE(injected) << "a thread could still be made under the limit";
    }
    if (!finished) {
        // The paint waits for a part no thread runs; the process cannot end cleanly.
        std::fprintf(stderr, "the fill never ended: it waits for a thread that was not made\n");
        std::_Exit(1);
    }
    painter.join();
    const QRgb middle = image.pixel(450, 450);
    EXPECT_GT(qRed(middle), 0);
    EXPECT_GT(qBlue(middle), 0);
}

// Room in the address space is told as it is, without taking any of it.
TEST(AddressSpace, RoomIsToldAsTheLimitLeavesIt)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory leaves no address-space limit to set";
    constexpr std::size_t kBlock = std::size_t{64} << 20;
    EXPECT_TRUE(addressSpaceRoom(kBlock));
    const rlim_t before = mappedBytes();
    {
        const AddressSpaceLimit limit(kBlock / 2);
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(addressSpaceRoom(kBlock));
        EXPECT_TRUE(addressSpaceRoom(kBlock / 8));
    }
    EXPECT_LE(mappedBytes(), before + kBlock / 8);
}

// Under an address-space limit, threads that allocate take little more address space than
// their stacks: they share the malloc arena in place of reserving 64 MiB of it each. Run in a
// child process: the arenas are the process's.
TEST(AddressSpace, ThreadsShareTheirMallocArenasUnderALimit)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory leaves no address-space limit to set";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pthread_attr_t attr;
        std::size_t stack = 0;
        if (pthread_getattr_default_np(&attr) != 0 || pthread_attr_getstacksize(&attr, &stack) != 0)
            _exit(3);
        constexpr int kThreads = 8;
        const rlim_t before = mappedBytes();
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = before + (rlim_t{4} << 30);
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        fitMallocToAddressLimit();
        std::mutex lock;
        std::condition_variable changed;
        int allocated = 0;
        bool done = false;
        std::vector<std::thread> threads;
        for (int k = 0; k < kThreads; ++k)
            threads.emplace_back([&] {
                std::unique_lock<std::mutex> l(lock);
                // A thread's first allocation gives it an arena of its own, unless they share.
                std::vector<char> bytes(4096, 'x');
                ++allocated;
                changed.notify_all();
                changed.wait(l, [&] { return done; });
            });
        rlim_t grown = 0;
        {
            std::unique_lock<std::mutex> l(lock);
            changed.wait(l, [&] { return allocated == kThreads; });
            grown = mappedBytes() - before;
            done = true;
            changed.notify_all();
        }
        for (std::thread &t : threads)
            t.join();
        // Each thread's stack and guard, and less than a quarter of an arena each beside.
        _exit(grown < kThreads * (stack + (std::size_t{16} << 20)) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the threads took an arena each; 3: no limit to set";
}
