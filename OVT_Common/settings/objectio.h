#pragma once

// Settings map files: one QVariantMap in QDataStream form (version 20, big-endian, a 32-bit entry
// count, then key/value pairs in ascending key order). Inline, so that the library and every plug-in
// read and write the same bytes.

#include "services/regularfile.h"
#include "services/savefile.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QString>
#include <QVariant>

namespace storage::ObjectIO {

constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

// False when the file cannot be opened, is not a regular file or is larger than a settings map can be.
// A file that opens but holds no complete map reads as an empty map.
inline bool importObject(QMap<QString, QVariant>& map, const QString& fileName)
{
    map.clear();
    QFile file(fileName);
    if (!ovt::openRegularFile(file, ovt::sizelimit::settingsMap))
        return false;
    QDataStream stream(&file);
    stream.setVersion(streamVersion);
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString key;
        QVariant value;
        stream >> key >> value;
        if (stream.status() != QDataStream::Ok) {
            map.clear();
            break;
        }
        map.insert(key, value);
    }
    file.close();
    return true;
}

// Whether the stream can write the value, nested maps and lists included. A value of a type without
// stream operators is written as its type alone, which no reader can get past.
inline bool isStreamable(const QVariant& value)
{
    if (!value.isValid())
        return true;
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!isStreamable(it.value()))
                return false;
        }
        return true;
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList list = value.toList();
        for (const QVariant& item : list) {
            if (!isStreamable(item))
                return false;
        }
        return true;
    }
    return value.metaType().hasRegisteredDataStreamOperators();
}

// Written beside the file and renamed into place: a failed write leaves the old file whole and
// reports false.
inline bool exportObject(const QMap<QString, QVariant>& map, const QString& fileName)
{
    if (!isStreamable(QVariant(map))) {
        qDebug().noquote() << QStringLiteral("Cannot write settings file %1: a value of a type that cannot be stored")
                                  .arg(fileName);
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << QStringLiteral("Cannot write settings file %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QDataStream stream(&file);
    stream.setVersion(streamVersion);
    stream << quint32(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        stream << it.key() << it.value();
    if (stream.status() != QDataStream::Ok || !ovt::commitSaveFile(file)) {
        qDebug().noquote() << QStringLiteral("Cannot write settings file %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace storage::ObjectIO
