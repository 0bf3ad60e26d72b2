#pragma once

#include "data/failure.h"

#include <functional>
#include <utility>

// A transaction that lost a conflict on the server fails with error 1213 ("Deadlock found when
// trying to get lock; try restarting transaction"): a Galera node refuses it at commit when
// another node's transaction that touched the same rows was certified first, and InnoDB ends
// a deadlock's victim the same way at any of its statements. Either way the server rolled the
// whole transaction back, so nothing of it stays and it may run again from its start.
//
// run_with_conflict_retry runs `work`, one whole transaction (its statements and its commit),
// and runs it again while it fails so, at most kConflictRetries more times; the last failure
// then goes on to the caller. Every other failure goes on at once, above all a lost link: a
// statement whose fate is unknown is never repeated here (the caller's find-out path decides).
// `beforeRetry`, when given, runs before each new run (to bring what the program holds back to
// what the server holds).
inline constexpr int kConflictRetries = 3;

// Whether a transaction that failed with `error` was rolled back whole by the server.
bool rolled_back_by_conflict(const DatabaseError& error) noexcept;

// How many transactions this process ran again after a conflict (for the load benchmark).
long long conflict_retries_so_far() noexcept;
void count_conflict_retry() noexcept;

template<typename Work>
auto run_with_conflict_retry(Work&& work, const std::function<void()>& beforeRetry = {}) -> decltype(work())
{
    for (int retries = 0;; ++retries) {
        try {
            return work();
        } catch (const DatabaseError& e) {
            if (retries >= kConflictRetries || !rolled_back_by_conflict(e))
                throw;
        }
        count_conflict_retry();
        if (beforeRetry)
            beforeRetry();
    }
}
