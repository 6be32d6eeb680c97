#include "services/savefile.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace ovt {

bool commitSaveFile(QSaveFile& file)
{
    // An uncommitted save file is removed with its object, so a failure leaves nothing beside.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return false;
    return file.commit();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && commitSaveFile(file);
    if (!written && error)
        *error = file.errorString();
    return written;
}

} // namespace ovt
