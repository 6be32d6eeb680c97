#include "studiestestfixture.h"

#include "ovt_pdftext.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QFileInfo>
#include <QUrl>
#include <QCoreApplication>

namespace ovt::test {

QString StudiesTestFixture::readFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList StudiesTestFixture::filesIn(const QString& folder) const
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QString StudiesTestFixture::newFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/studyviews-export-%1-%2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(++m_folders);
    QDir(path).removeRecursively();
    if (!QDir().mkpath(path))
        return QString();
    return path;
}

QString StudiesTestFixture::writeFile(const QString& folder, const QString& relativePath)
{
    const QString path = folder + QLatin1Char('/') + relativePath;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
        return QString();
    return QUrl::fromLocalFile(path).toString();
}

QString StudiesTestFixture::useApplicationFont(const QString& family, int pixelSize)
{
    if (!m_fontChanged)
        m_font = QGuiApplication::font();
    m_fontChanged = true;
    QFont font(family);
    font.setPixelSize(pixelSize);
    QGuiApplication::setFont(font);
    return QFontInfo(QGuiApplication::font()).family();
}

void StudiesTestFixture::restoreApplicationFont()
{
    if (m_fontChanged)
        QGuiApplication::setFont(m_font);
    m_fontChanged = false;
}

QString StudiesTestFixture::pdfText(const QString& path) const
{
    return ovt::test::pdfText(path);
}

} // namespace ovt::test
