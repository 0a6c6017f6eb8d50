#include "platform/address_space.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// How long the threads that were made may take to come up, in milliseconds: they run at
// once unless the machine is very busy.
constexpr int kStartWaitMs = 2000;

// QThread::start says nothing to its caller when pthread_create fails, only this warning:
// the warnings given while the pool's threads are started are counted, and passed on.
std::atomic<int> g_failedStarts{0};
QtMessageHandler g_previousHandler = nullptr;

void countFailedStarts(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QStringLiteral("QThread::start: Thread creation error")))
        ++g_failedStarts;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

void fitMallocToAddressLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    mallopt(M_ARENA_MAX, 1);
}

bool addressSpaceRoom(std::size_t bytes)
{
    void *block = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                       0);
    if (block == MAP_FAILED)
        return false;
    munmap(block, bytes);
    return true;
}

int keepPaintThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int want = std::clamp(QThread::idealThreadCount(), 1, kPaintThreadsAtMost);
    pool->setStackSize(kPaintThreadStackBytes);
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(want);

    // Each part holds its thread until every one has started, so that each start makes a
    // thread of its own instead of taking one that has finished.
    struct Gate {
        QSemaphore started;
        QSemaphore go;
    };
    const auto gate = std::make_shared<Gate>();
    g_failedStarts = 0;
    g_previousHandler = qInstallMessageHandler(countFailedStarts);
    for (int k = 0; k < want; ++k)
        pool->start([gate] {
            gate->started.release();
            gate->go.acquire();
        });
    qInstallMessageHandler(g_previousHandler);
    const int failed = std::min(want, g_failedStarts.load());
    int made = 0;
    const QDeadlineTimer deadline(kStartWaitMs);
    while (made < want - failed
           && gate->started.tryAcquire(
               1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime()))))
        ++made;
    gate->go.release(want);
    // A thread that could not be made stays in the pool's count for good, with the part it
    // was given. With none made at all, the pool is let try again at the next part (a paint
    // then waits for ever should that fail too: Qt's own fault, which nothing here can
    // prevent).
    if (made == 0)
        pool->setMaxThreadCount(want + 1);
    return made;
}
