#pragma once

#include <QString>
#include <QtGlobal>

class QSqlDatabase;

namespace archive {

// What changes whenever the archive does, as the connection `database` sees it: the commits of other
// connections, this connection's own changes, and the connection itself (a closed connection's handle
// may come back at the same address). Empty inside a transaction of the connection, whose rollback
// would bring back what was read before its changes under the stamp read after them, and when it
// cannot be read: nothing read under an empty stamp may be kept.
QString changeStamp(QSqlDatabase& database);

// The number the connection `database` was given the first time it was asked for (see changeStamp),
// also inside a transaction; 0 when it cannot be read.
qint64 connectionSerial(QSqlDatabase& database);

} // namespace archive
