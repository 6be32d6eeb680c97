/*
 * Does for the QML tests what their script cannot: reading and writing files, cutting a video,
 * reading a PDF, changing the application's font. The writers take a folder and a relative path,
 * make the folders between and return a file URL, or an empty string on failure. Two things last
 * between calls: the folder counter and the font to go back to.
 */
#include "studiestestfixture.h"

#include "ovt_pdftext.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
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
    // Process id and counter keep the paths apart: the second call in process 4711 gives
    // `studyviews-export-4711-2`.
    const QString path = QDir::tempPath() + QStringLiteral("/studyviews-export-%1-%2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(++m_folders);
    // Process ids come round again, so a folder left under the same name is cleared first;
    // otherwise its old files would show up in the new one.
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

namespace {

QString writeBytes(const QString& folder, const QString& relativePath, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + relativePath;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString();
    QFile file(path);
    // A short write counts as a failure. Empty `bytes` pass, since 0 written equals a size of 0,
    // and leave an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

QString StudiesTestFixture::writeText(const QString& folder, const QString& relativePath, const QString& text)
{
    return writeBytes(folder, relativePath, text.toUtf8());
}

QString StudiesTestFixture::writeRandom(const QString& folder, const QString& relativePath, int size)
{
    // The size is the seed, so a given size yields the same bytes in every run, and two files of
    // 4096 bytes are identical.
    QRandomGenerator random{quint32(size)};
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return writeBytes(folder, relativePath, bytes);
}

QString StudiesTestFixture::writeFramelessVideo(const QString& video, const QString& folder, const QString& relativePath)
{
    const QString remuxed = folder + QStringLiteral("/remuxed-") + QFileInfo(relativePath).fileName();
    QProcess ffmpeg;
    // The streams are copied, not encoded again, and `+faststart` puts the index ahead of the
    // media data, so the cut below keeps it whole. `-y` stops ffmpeg from asking before it
    // overwrites. The remuxed copy stays in `folder`, where filesIn() lists it too.
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-i"), video, QStringLiteral("-c"), QStringLiteral("copy"),
                                            QStringLiteral("-movflags"), QStringLiteral("+faststart"), remuxed});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString();
    QFile file(remuxed);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // An MP4 box is a 4-byte size, a 4-byte type and then its content. With "mdat" found at 1000,
    // the first 1004 bytes are kept: the box's header without any of its content.
    const int media = bytes.indexOf("mdat");
    return media < 0 ? QString() : writeBytes(folder, relativePath, bytes.left(media + 4));
}

QString StudiesTestFixture::copyFile(const QString& from, const QString& folder, const QString& relativePath)
{
    const QString path = folder + QLatin1Char('/') + relativePath;
    // QFile::copy does not overwrite, so a second copy to the same path returns an empty string.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !QFile::copy(from, path))
        return QString();
    return QUrl::fromLocalFile(path).toString();
}

QString StudiesTestFixture::useApplicationFont(const QString& family, int pixelSize)
{
    // Saved at the first change only: after two changes in a row, restoring still leads back to
    // the font from before both.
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
    // The qualified name reaches the free function; a plain pdfText(path) would find this method
    // and call itself without end.
    return ovt::test::pdfText(path);
}

} // namespace ovt::test
