#include "services/savefile.h"

#include <QSaveFile>

namespace ovt {

bool commitSaveFile(QSaveFile& file)
{
    // An uncommitted save file is removed with its object, so a failure leaves nothing beside.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return false;
    return file.commit();
}

} // namespace ovt
