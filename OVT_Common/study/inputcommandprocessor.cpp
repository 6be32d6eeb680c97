/*
 * Turns a two-line text file into a map with one entry for each column. The result starts with
 * "Command" set to "ERROR", which a column of that name replaces. Each failure returns through
 * failed() before the file is removed, so the command can be read again; the file is deleted only
 * once the map is filled.
 */
#include "study/inputcommandprocessor.h"

#include "archive/ovt_storage.h"
#include "services/regularfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// Works on its own copy of the map, so "Command" keeps its "ERROR" beside the added reason.
QVariantMap failed(QVariantMap result, const QString& message)
{
    qWarning().noquote() << "InputCommandProcessor::processInputCommand:" << message;
    result.insert(QStringLiteral("ErrorString"), message);
    return result;
}

} // namespace

InputCommandProcessor::InputCommandProcessor(QObject* parent) : QObject(parent) {}

QVariantMap InputCommandProcessor::processInputCommand()
{
    const QString exchangeName = QLatin1String(exchangeFolderName);
    const QString fileName = QLatin1String(commandFileName);

    QVariantMap result;
    result.insert(QStringLiteral("Command"), QStringLiteral("ERROR"));

    // A QDir of its own: the process's current folder stays where it is.
    QDir folder(getDataLocationDirectory());
    if (folder.exists() && !folder.cd(exchangeName))
        return failed(result, QObject::tr("cannot locate folder") + u' ' + exchangeName);

    QFile file(folder.filePath(fileName));
    if (!ovt::openRegularFile(file, ovt::sizelimit::text, QIODevice::ReadOnly | QIODevice::Text))
        return failed(result, QObject::tr("cannot open file") + u' ' + fileName);

    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // split() keeps empty parts, so a blank value still counts as a column in the comparison
    // below.
    const QStringList names = in.readLine().split(u',');
    const QStringList values = in.readLine().split(u',');
    if (names.size() != values.size())
        return failed(result, QObject::tr("input file error, values do not match headers"));

    // A name that occurs twice keeps its last value.
    for (qsizetype i = 0; i < names.size(); ++i)
        result.insert(names.at(i).trimmed(), values.at(i).trimmed());

    file.close();
    // A failed removal is only logged: the caller still gets the command, and the next call would
    // read the same file again.
    if (!file.remove())
        qWarning().noquote() << "InputCommandProcessor::processInputCommand: cannot remove" << file.fileName()
                             << file.errorString();
    return result;
}
