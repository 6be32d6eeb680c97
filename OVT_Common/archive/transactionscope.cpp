#include "archive/transactionscope.h"

#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace storage {

namespace {

struct Unit
{
    enum class State { None, Open, Committed, RolledBack };
    int depth = 0;
    State state = State::None;
    // The unit can no longer commit: its transaction did not begin, or a nested unit could not be
    // set apart or undone.
    bool failed = false;
    std::vector<std::function<void()>> afterCommit;
    std::vector<std::function<void()>> undo;

    void clear()
    {
        failed = false;
        afterCommit.clear();
        undo.clear();
    }
};

// Transactions belong to the thread's own connection, so each thread has its unit.
Unit& unit()
{
    thread_local Unit current;
    return current;
}

// Runs the undo work from `mark` on, newest first, and drops it.
void undoFrom(Unit& u, std::size_t mark)
{
    if (mark >= u.undo.size())
        return;
    std::vector<std::function<void()>> undo(std::make_move_iterator(u.undo.begin() + std::ptrdiff_t(mark)),
                                            std::make_move_iterator(u.undo.end()));
    u.undo.resize(mark);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        (*it)();
}

bool runSavepointStatement(const QString& statement)
{
    return archive::runStatement(QStringLiteral("TransactionScope"), statement);
}

} // namespace

TransactionScope::TransactionScope()
{
    Unit& u = unit();
    m_outermost = u.depth == 0;
    ++u.depth;
    if (m_outermost) {
        u.clear();
        u.state = Unit::State::Open;
        if (!transaction()) {
            qDebug() << "TransactionScope: unable to begin an archive transaction";
            u.failed = true;
        }
        return;
    }
    if (u.failed)
        return;
    m_savepoint = QStringLiteral("ovt_unit_%1").arg(u.depth);
    m_afterCommitMark = u.afterCommit.size();
    m_undoMark = u.undo.size();
    if (!runSavepointStatement(QStringLiteral("SAVEPOINT ") + m_savepoint)) {
        // Without a savepoint its changes cannot be told apart: the whole unit fails.
        m_savepoint.clear();
        u.failed = true;
    }
}

TransactionScope::~TransactionScope()
{
    if (!m_done)
        finish();
    Unit& u = unit();
    if (--u.depth == 0)
        u.state = Unit::State::None;
}

bool TransactionScope::isOpen() const
{
    return !unit().failed;
}

bool TransactionScope::commit()
{
    if (m_done)
        return false;
    Unit& u = unit();
    if (u.failed) {
        finish();
        return false;
    }
    if (!m_outermost) {
        if (!runSavepointStatement(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint)) {
            finish();
            return false;
        }
        m_done = true;
        return true;
    }
    m_done = true;
    if (!storage::commit()) {
        qDebug() << "TransactionScope: the archive transaction could not be committed";
        // Memory is set back while the archive is still locked, so that no other thread sees it half-way.
        u.state = Unit::State::RolledBack;
        undoFrom(u, 0);
        u.clear();
        storage::rollback();
        return false;
    }
    u.state = Unit::State::Committed;
    std::vector<std::function<void()>> work;
    work.swap(u.afterCommit);
    u.clear();
    for (const auto& step : work)
        step();
    return true;
}

void TransactionScope::rollback()
{
    if (!m_done)
        finish();
}

void TransactionScope::finish()
{
    m_done = true;
    Unit& u = unit();
    if (m_outermost) {
        u.state = Unit::State::RolledBack;
        undoFrom(u, 0);
        u.clear();
        storage::rollback();
        return;
    }
    // A unit that already failed is rolled back whole by its outermost scope.
    if (u.failed || m_savepoint.isEmpty())
        return;
    if (!runSavepointStatement(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint)
        || !runSavepointStatement(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint)) {
        u.failed = true;
        return;
    }
    if (m_afterCommitMark < u.afterCommit.size())
        u.afterCommit.resize(m_afterCommitMark);
    undoFrom(u, m_undoMark);
}

void TransactionScope::afterCommit(std::function<void()> work)
{
    Unit& u = unit();
    if (u.depth == 0 || u.state == Unit::State::Committed)
        work();
    else if (u.state == Unit::State::Open)
        u.afterCommit.push_back(std::move(work));
}

void TransactionScope::onRollback(std::function<void()> undo)
{
    Unit& u = unit();
    if (u.depth > 0 && u.state == Unit::State::Open)
        u.undo.push_back(std::move(undo));
}

bool TransactionScope::active()
{
    return unit().depth > 0;
}

} // namespace storage
