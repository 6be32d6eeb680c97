#pragma once

// Helpers of the carotid document tests: stored property lists, data files, and a locale for the
// exports.

#include "archive/ovtmodel.h"

#include <QByteArray>
#include <QDataStream>
#include <QLocale>
#include <QMetaProperty>
#include <QStringList>

namespace ovt::test {

// The stored properties from the object's own class on (FINAL ones left out, as in the data file).
inline QStringList ownDataFileNames(const QObject& object)
{
    QStringList names;
    const QMetaObject* meta = object.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isStored() && !property.isFinal())
            names << QLatin1String(property.name());
    }
    return names;
}

inline QByteArray dataFileOf(const OVTModel& model)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << model;
    return bytes;
}

// Sets the program's default locale while it lives.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_previous;
};

inline QLocale usLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QLocale germanLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace ovt::test
