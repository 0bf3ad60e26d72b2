/*
 * Decides whether a failed transaction was a server-side conflict rollback (deadlock code while
 * the link is still up), and keeps a process-wide relaxed atomic count of retries.
 */
#include "conflict_retry.h"

#include <atomic>

namespace {

// ER_LOCK_DEADLOCK
constexpr unsigned int kDeadlock = 1213;

std::atomic<long long> s_retries { 0 };

} // namespace

bool rolled_back_by_conflict(const DatabaseError& error) noexcept
{
    return error.code() == kDeadlock && !error.isConnectionLoss();
}

long long conflict_retries_so_far() noexcept
{
    return s_retries.load(std::memory_order_relaxed);
}

void count_conflict_retry() noexcept
{
    s_retries.fetch_add(1, std::memory_order_relaxed);
}
