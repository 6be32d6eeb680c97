/*
 * Unpacks a two-number list, possibly wrapped in a script value, into start and end, checking
 * types before converting anything.
 */
#include "graphs/timepair.h"

#include <QJSValue>
#include <QVariantList>

namespace {

// Judges the stored type, not convertibility: the string "5" would convert to a double but is
// refused.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

bool graphaxis::readTimePair(QVariant entry, double& start, double& end)
{
    if (entry.metaType() == QMetaType::fromType<QJSValue>())
        entry = entry.value<QJSValue>().toVariant();
    if (entry.isNull() || entry.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList pair = entry.toList();
    if (pair.size() != 2 || !isNumber(pair.at(0)) || !isNumber(pair.at(1)))
        return false;
    // Written only after every check, so a refused entry leaves the caller's values untouched.
    start = pair.at(0).toDouble();
    end = pair.at(1).toDouble();
    return true;
}
