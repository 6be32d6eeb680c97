/*
 * A pull parser walks the XML tokens and pairs each key's text with the value text that follows
 * it. Three locals carry the state between tokens: the open element, whether a key is being read,
 * and the key still waiting for its value. readPlist only opens the file and leaves the rest to
 * parsePlist, which takes any readable device.
 */
#include "services/ovt_plist.h"

#include "services/regularfile.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

QVariantHash OVTPLIST::readPlist(const QString& path)
{
    QFile file(path);
    if (!ovt::openRegularFile(file, ovt::sizelimit::text, QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Unable to open " + file.fileName() + ": " + QString::number(file.error());
        return {};
    }
    return parsePlist(file);
}

// The device must already be open and is read from its current position. A key that occurs twice
// keeps its last value.
QVariantHash OVTPLIST::parsePlist(QIODevice& device)
{
    QVariantHash result;
    QString element;
    QString pendingKey;
    bool inKey = false;

    // The whole list at once, so that no value text arrives split at a read boundary.
    QXmlStreamReader reader(device.readAll());
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            element = reader.name().toString();
            if (element == QLatin1String("key"))
                inKey = true;
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("key"))
                inKey = false;
            // Without this, text after a closing tag would be taken as a value of the element just
            // closed.
            element.clear();
            break;
        case QXmlStreamReader::Characters: {
            // Indentation is skipped; white space is a value only as the text of a string.
            if (reader.isWhitespace() && (inKey || element != QLatin1String("string")))
                break;
            const QString text = reader.text().toString();
            if (inKey) {
                // The key waits here until a value text arrives. An element without text, such as
                // an empty string, gives no Characters token and so no entry; the next key then
                // replaces the waiting one.
                pendingKey = text;
                inKey = false;
                break;
            }
            if (element == QLatin1String("string")) {
                result.insert(pendingKey, text);
            } else if (element == QLatin1String("real")) {
                bool ok = false;
                const double value = text.toDouble(&ok);
                if (ok)
                    result.insert(pendingKey, value);
                else
                    qDebug().noquote() << "Invalid real value: " + text;
            } else if (element == QLatin1String("integer")) {
                bool ok = false;
                // The value must fit an int: "3000000000" is out of range, so it is logged and
                // gets no entry.
                const int value = text.toInt(&ok, 10);
                if (ok)
                    result.insert(pendingKey, value);
                else
                    qDebug().noquote() << "Invalid integer value: " + text;
            } else {
                qDebug().noquote() << "Unknown element " + element;
            }
            // The key is used up even when its value was refused, so a later value cannot land
            // under it.
            pendingKey.clear();
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        qDebug().noquote() << QStringLiteral("Property list read up to line %1: %2")
                                  .arg(reader.lineNumber())
                                  .arg(reader.errorString());
    return result;
}
