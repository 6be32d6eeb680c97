#include "archive/transactionscope.h"

#include "archive/ovt_storage.h"

#include <QDebug>

#include <vector>

namespace storage {

namespace {

struct Unit
{
    enum class State { None, Open, Committed, RolledBack };
    int depth = 0;
    State state = State::None;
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

void undoAll(Unit& u)
{
    std::vector<std::function<void()>> undo;
    undo.swap(u.undo);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        (*it)();
    u.clear();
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
    }
}

TransactionScope::~TransactionScope()
{
    if (!m_done)
        finish(false);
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
    if (!m_outermost) {
        m_done = true;
        return !u.failed;
    }
    if (u.failed) {
        finish(false);
        return false;
    }
    m_done = true;
    if (!storage::commit()) {
        qDebug() << "TransactionScope: the archive transaction could not be committed";
        // Memory is set back while the archive is still locked, so that no other thread sees it half-way.
        u.state = Unit::State::RolledBack;
        undoAll(u);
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
        finish(false);
}

void TransactionScope::finish(bool committed)
{
    m_done = true;
    if (committed)
        return;
    Unit& u = unit();
    if (!m_outermost) {
        u.failed = true;
        return;
    }
    u.state = Unit::State::RolledBack;
    undoAll(u);
    storage::rollback();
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
