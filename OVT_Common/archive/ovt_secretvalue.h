#pragma once

#include "ovt_common_global.h"

#include <QMetaType>
#include <QVariant>

namespace storage {

// A bound value that must never reach the log (password, digest, hint). The archive driver binds
// the wrapped value; the failed-statement report prints a mask in its place.
struct SecretValue
{
    QVariant value;
    bool operator==(const SecretValue& other) const { return value == other.value; }
};

} // namespace storage

Q_DECLARE_METATYPE(storage::SecretValue)

namespace storage {

inline QVariant secret(const QVariant& value)
{
    return QVariant::fromValue(SecretValue{value});
}

inline bool isSecret(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<SecretValue>();
}

inline QVariant unwrapSecret(const QVariant& value)
{
    return isSecret(value) ? value.value<SecretValue>().value : value;
}

} // namespace storage
