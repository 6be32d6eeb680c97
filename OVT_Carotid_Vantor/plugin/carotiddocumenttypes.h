#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class StudyDocument;

// One kind of carotid document: its type name, display name, class magic, the media file extensions
// it is made from (upper case; the empty one is a file without extension), and how to make one.
struct CarotidDocumentType
{
    QString type;
    QString friendlyType;
    quint32 classMagic = 0;
    QStringList extensions;
    StudyDocument* (*create)() = nullptr;
    void (*registerQmlType)() = nullptr;
};

// The documents of the carotid plug-in, in the fixed order of its type lists. Every lookup goes
// through one table, so a new kind of document is one line of it.
namespace CarotidDocumentTypes {

const QList<CarotidDocumentType>& all();
QStringList types();
QStringList friendlyTypes();
// The types made from a file with that extension: compared upper-cased, exactly, in table order.
QStringList typesForExtension(const QString& fileExt);
// A new, parentless document; null for a magic or type (case counts) the table does not hold.
StudyDocument* create(quint32 classMagic);
StudyDocument* create(const QString& type);
// Every document class as a creatable QML type of "Nuvrel" 1.0 under its class name, in table order.
void registerQmlTypes();

} // namespace CarotidDocumentTypes
