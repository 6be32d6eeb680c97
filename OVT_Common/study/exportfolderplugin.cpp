#include "study/exportfolderplugin.h"

#include "archive/storedproperties.h"
#include "services/regularfile.h"
#include "study/studyentity.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>

namespace studyrecords {

QString exportFolderPluginUuid(const QUrl& folder)
{
    const QString record = QDir(folder.toLocalFile()).filePath(QStringLiteral("study"));
    const QFileInfo info(record);
    if (!info.exists())
        return QString();
    // A pipe would keep the GUI thread waiting; a link would read a record from elsewhere.
    if (!info.isFile() || info.isSymLink()) {
        qDebug().noquote() << QStringLiteral("The study record is not a regular file: ") + record;
        return QString();
    }
    QFile file(record);
    if (!ovt::openRegularFile(file, ovt::sizelimit::record))
        return QString();
    QDataStream stream(&file);
    quint32 magic = 0;
    quint32 version = 0;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != StudyEntity::classMagic)
        return QString();
    // The record's values up to the plug-in's id; the first version has no id code.
    QString pluginUuid;
    archive::readStoredProperties(
        stream, StudyEntity::staticMetaObject,
        [version](const QMetaProperty& property) { return version != 1 || qstrcmp(property.name(), "id_ovt") != 0; },
        [&](const QMetaProperty& property, const QVariant& value) {
            if (qstrcmp(property.name(), "plugin_uuid") != 0)
                return true;
            pluginUuid = value.toString();
            return false;
        });
    return pluginUuid;
}

} // namespace studyrecords
