#pragma once

#include "ovt_common_global.h"

#include <functional>

namespace storage {

// One unit of archive changes on the calling thread's connection. The outermost scope begins the
// transaction; scopes opened inside it join it, so that a study saved by its first document goes
// into the document's transaction. A scope that ends without commit() rolls the whole unit back.
// Work that must happen only once the changes are durable (removing files, renaming a data file into
// place) waits in afterCommit(); what must be undone in memory when the unit fails goes in onRollback().
class OVT_COMMON_EXPORT TransactionScope
{
public:
    TransactionScope();
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // False when the transaction could not begin (the scope is then already failed).
    bool isOpen() const;
    // Outermost: commits and runs the after-commit work; false (rolled back) when the commit fails or
    // an inner scope failed. Inner: true while the unit is still sound; the outermost decides.
    bool commit();
    // Fails the whole unit now; the outermost scope rolls back at once, an inner one when it ends.
    void rollback();

    // Runs after the outermost commit succeeded, in the order added; dropped on rollback.
    static void afterCommit(std::function<void()> work);
    // Runs when the unit is rolled back, in reverse order; dropped on commit.
    static void onRollback(std::function<void()> undo);
    // Whether the calling thread is inside a unit.
    static bool active();

private:
    void finish(bool committed);

    bool m_outermost = false;
    bool m_done = false;
};

} // namespace storage
