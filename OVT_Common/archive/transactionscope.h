#pragma once

#include "ovt_common_global.h"

#include <QString>

#include <cstddef>
#include <functional>

namespace storage {

// One unit of archive changes on the calling thread's connection. The outermost scope begins the
// transaction; a scope opened inside it is a nested unit (a savepoint) of the same transaction, so
// that a study saved by its first document goes into the document's transaction. A nested unit that
// ends without commit() rolls back only its own changes and its own work below; the caller decides
// whether the outer unit goes on (skipping that part) or fails too. The outermost scope that ends
// without commit() rolls the whole unit back.
// Work that must happen only once the changes are durable (removing files, renaming a data file into
// place) waits in afterCommit(); what must be undone in memory when the unit fails goes in onRollback().
class OVT_COMMON_EXPORT TransactionScope
{
public:
    TransactionScope();
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // False when the transaction or savepoint could not begin (the scope is then already failed).
    bool isOpen() const;
    // Outermost: commits and runs the after-commit work; false (rolled back) when the commit fails.
    // Nested: keeps its changes in the outer unit; false when they could not be kept.
    bool commit();
    // Rolls back what this scope changed, now: the whole unit for the outermost scope.
    void rollback();

    // Runs after the outermost commit succeeded, in the order added; dropped on rollback.
    static void afterCommit(std::function<void()> work);
    // Runs when the scope that is innermost now is rolled back (or the unit with it), in reverse
    // order; dropped on commit.
    static void onRollback(std::function<void()> undo);
    // Whether the calling thread is inside a unit.
    static bool active();

private:
    void finish();

    bool m_outermost = false;
    bool m_done = false;
    // Nested scopes: their savepoint and where their work begins in the unit's lists.
    QString m_savepoint;
    std::size_t m_afterCommitMark = 0;
    std::size_t m_undoMark = 0;
};

} // namespace storage
