#pragma once

// Files for report tests: templates, style sheets and a stand-in for the PDF printer.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ovt::test {

inline bool writeText(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A stand-in printer: a shell script with the printer's call ("${15}" is the PDF path).
inline QString writePrinter(const QString& folder, const QByteArray& body)
{
    const QString path = folder + QLatin1String("/fake-printer.sh");
    if (!writeText(path, "#!/bin/sh\n" + body + '\n'))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace ovt::test
