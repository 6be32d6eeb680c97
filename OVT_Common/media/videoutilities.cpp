/*
 * Builds the argument lists for ffprobe and ffmpeg, runs them as child processes and turns their
 * text output into numbers. The frame table and the clip run in the background and end in slots
 * connected by the constructor, while the key-frame search blocks its caller until ffprobe ends.
 * Frame lines pass through takeFrameLine into the caller's lists, to which getFramesInfo keeps
 * pointers after it returns.
 */
#include "media/videoutilities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString number(double value)
{
    // Six significant digits, always with a decimal point whatever the locale: 12.5 gives "12.5"
    // and 1234.5678 gives "1234.57".
    return QString::number(value, 'g', 6);
}

} // namespace

VideoUtilities::VideoUtilities(QObject* parent)
    : QObject(parent), m_frameTable(this), m_keyFrame(this), m_clip(this)
{
    // The key-frame process has no connection here, because its caller waits for it and reads the
    // output itself.
    connect(&m_frameTable, &QProcess::readyReadStandardOutput, this, &VideoUtilities::readyReadFrameInfo);
    connect(&m_frameTable, &QProcess::finished, this, &VideoUtilities::handleFramesInfo);
    connect(&m_clip, &QProcess::finished, this, &VideoUtilities::isVideoClipped);
}

QString VideoUtilities::programPath(const QString& name) const
{
    const QString folder = m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    const QString beside = folder + QLatin1Char('/') + name;
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString system = QStandardPaths::findExecutable(name);
    return system.isEmpty() ? beside : system;
}

QString VideoUtilities::safeFileName(const QString& filename)
{
    return filename.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + filename : filename;
}

QString VideoUtilities::localFileName(const QString& filename)
{
    // The prefix is tested before any URL parsing, so a plain path that holds "%23" or "#" is not
    // decoded or cut.
    if (!filename.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return filename;
    const QUrl url(filename);
    return url.isLocalFile() ? url.toLocalFile() : filename;
}

QStringList VideoUtilities::frameTableArguments(const QString& filename)
{
    // ffprobe prints the fields in its own order, not in the order requested: time, picture type,
    // picture number. takeFrameLine relies on that order, and on the csv options that leave out
    // section names and keys.
    return {safeFileName(filename),
            QStringLiteral("-select_streams"),
            QStringLiteral("v"),
            QStringLiteral("-show_entries"),
            QStringLiteral("frame=pict_type,coded_picture_number,pts_time"),
            QStringLiteral("-of"),
            QStringLiteral("csv=p=0:nk=1"),
            QStringLiteral("-v"),
            QStringLiteral("0")};
}

QStringList VideoUtilities::keyFrameArguments(const QString& filename, double position)
{
    // The interval "12.5%+#1" makes ffprobe seek to 12.5 s, which lands on a key frame at or
    // before it where the file allows, and read one packet from there.
    return {safeFileName(filename),
            QStringLiteral("-select_streams"),
            QStringLiteral("v"),
            QStringLiteral("-show_entries"),
            QStringLiteral("frame=pict_type,pts_time"),
            QStringLiteral("-of"),
            QStringLiteral("csv=p=0:nk=1"),
            QStringLiteral("-v"),
            QStringLiteral(" 0"),
            QStringLiteral("-read_intervals"),
            number(position) + QStringLiteral("%+#1")};
}

QStringList VideoUtilities::clipArguments(const QString& filenameIn, const QString& filenameOut, double position,
                                          double duration)
{
    // Options after the input apply to the output. "-t" is a length, not an end time: position 10
    // and duration 5 ask for 10 s to 15 s.
    return {QStringLiteral("-i"), safeFileName(filenameIn), QStringLiteral("-c"), QStringLiteral("copy"),
            QStringLiteral("-ss"), number(position), QStringLiteral("-t"), number(duration),
            safeFileName(filenameOut)};
}

bool VideoUtilities::takeFrameLine(const QByteArray& line, QList<qreal>& timestamp, QList<bool>& keyframe,
                                   QList<int>& pictureNumber)
{
    QString text = QString::fromUtf8(line);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // Empty fields are dropped before counting, so a trailing comma does no harm. "0.040000,I,1"
    // appends 0.04, true and 1.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return false;
    timestamp.append(parts.at(0).toDouble());
    keyframe.append(parts.at(1) == QLatin1String("I"));
    bool ok = false;
    const int picture = parts.at(2).toInt(&ok, 10);
    // A number that does not parse still appends 0, which keeps the three lists in step.
    pictureNumber.append(ok ? picture : 0);
    return true;
}

void VideoUtilities::processFramesInfo(QString filename)
{
    getFramesInfo(filename, m_timestamps, m_keyframes, m_pictureNumbers);
}

void VideoUtilities::processPreviousKeyFrameTimestamp(QString filename, double position)
{
    getPreviousKeyFrameTimestamp(filename, position, m_timestamps);
}

void VideoUtilities::getFramesInfo(QString filename, QList<qreal>& timestamp, QList<bool>& keyframe,
                                   QList<int>& pictureNumber)
{
    // The running table still writes into its lists: they stay its targets.
    if (isFrameTableRunning()) {
        qDebug() << "The frame table of a video is still being read; request refused:" << filename;
        return;
    }
    // All three are set before the start, since the slots test just the first pointer. New rows
    // are appended after whatever the lists already hold.
    m_targetTimestamps = &timestamp;
    m_targetKeyframes = &keyframe;
    m_targetPictureNumbers = &pictureNumber;
    m_frameTable.start(programPath(QStringLiteral("ffprobe")), frameTableArguments(localFileName(filename)),
                       QIODevice::ReadWrite);
}

void VideoUtilities::readyReadFrameInfo()
{
    if (!m_targetTimestamps)
        return;
    // Output arrives in arbitrary pieces; an incomplete line stays in the process buffer until its
    // line feed comes or the run ends.
    while (m_frameTable.canReadLine())
        takeFrameLine(m_frameTable.readLine(), *m_targetTimestamps, *m_targetKeyframes, *m_targetPictureNumbers);
}

void VideoUtilities::handleFramesInfo()
{
    if (!m_targetTimestamps)
        return;
    readyReadFrameInfo();
    // A last line without its line feed is a line too.
    const QByteArray rest = m_frameTable.readAllStandardOutput();
    if (!rest.trimmed().isEmpty())
        takeFrameLine(rest, *m_targetTimestamps, *m_targetKeyframes, *m_targetPictureNumbers);
    const QList<qreal>& times = *m_targetTimestamps;
    for (qsizetype i = 0; i < times.size(); ++i) {
        // value(i) gives false or 0 where a list is shorter than the timestamps, instead of
        // reading past its end.
        qDebug() << "Timestamp:" << QString::number(times.at(i), 'f', 5) << "Keyframe:" << m_targetKeyframes->value(i)
                 << "Picture Number:" << m_targetPictureNumbers->value(i);
    }
}

bool VideoUtilities::getPreviousKeyFrameTimestamp(QString filename, double position, QList<qreal>& timestamp)
{
    m_keyFrame.start(programPath(QStringLiteral("ffprobe")), keyFrameArguments(localFileName(filename), position),
                     QIODevice::ReadWrite);
    if (!m_keyFrame.waitForStarted())
        return false;
    // -1 turns the time limit off, so the calling thread stands still until ffprobe ends.
    m_keyFrame.waitForFinished(-1);
    QString text = QString::fromUtf8(m_keyFrame.readAllStandardOutput());
    text.remove(QLatin1Char('\r'));
    // Removing line feeds joins the lines, so "1.0,I" followed by "2.0,P" becomes three fields and
    // is rejected below; one frame is expected.
    text.remove(QLatin1Char('\n'));
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    const double time = parts.at(0).toDouble();
    // The time is appended before the type is checked, so a false result can still have added an
    // entry.
    timestamp.append(time);
    qDebug() << "Timestamp:" << QString::number(time, 'f', 5);
    return parts.at(1) == QLatin1String("I");
}

void VideoUtilities::clipVideo(QString filename_in, QString filename_out, double position, double duration)
{
    // Refused before the output is deleted: the running clip may be writing it.
    if (isClipRunning()) {
        qDebug() << "A clip is still being cut; request refused:" << filename_out;
        return;
    }
    // ffmpeg would ask on its input before replacing the output, and wait for ever.
    const QString output = localFileName(filename_out);
    if (QFile::exists(output))
        QFile::remove(output);
    m_clip.start(programPath(QStringLiteral("ffmpeg")),
                 clipArguments(localFileName(filename_in), output, position, duration), QIODevice::ReadWrite);
}

void VideoUtilities::isVideoClipped()
{
    // A crashed ffmpeg leaves no usable clip, whatever exit code it shows.
    if (m_clip.exitStatus() != QProcess::NormalExit || m_clip.exitCode() != 0) {
        qDebug() << "Error - Failed to clip the video:" << m_clip.errorString();
        return;
    }
    qDebug() << "Video clipped successfully!";
}
