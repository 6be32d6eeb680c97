#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// FFmpeg's ffprobe and ffmpeg programs, run for three jobs: the frame table of a video (presentation
// time, key-frame flag, coded picture number of every frame), the key frame at or before a position,
// and a clip cut out of a video by stream copy. The programs are looked for in the program folder first,
// then on the system. Results go to the log and to lists. One run of each job at a time: a request
// while one runs is refused before anything changes.
class OVT_COMMON_EXPORT VideoUtilities : public QObject
{
    Q_OBJECT

public:
    explicit VideoUtilities(QObject* parent = nullptr);

    // Where the programs are looked for first; the program folder unless set (tests set their own).
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    // The program to run: the one in the program folder, else the system's, else the folder's name
    // (which then does not start).
    QString programPath(const QString& name) const;

    static QStringList frameTableArguments(const QString& filename);
    static QStringList keyFrameArguments(const QString& filename, double position);
    static QStringList clipArguments(const QString& filenameIn, const QString& filenameOut, double position,
                                     double duration);
    // A name that would read as an option ("-x.mp4") goes as "./-x.mp4".
    static QString safeFileName(const QString& filename);
    // A local file URL text, as file dialogs give names ("file:///a/b%23c.mp4"), becomes its path; any
    // other name stays as it is.
    static QString localFileName(const QString& filename);

    // One frame-table line into the three lists; false (lists unchanged) unless it has three fields.
    static bool takeFrameLine(const QByteArray& line, QList<qreal>& timestamp, QList<bool>& keyframe,
                              QList<int>& pictureNumber);

    // The lists filled by processFramesInfo and processPreviousKeyFrameTimestamp.
    const QList<qreal>& timestamps() const { return m_timestamps; }
    const QList<bool>& keyframes() const { return m_keyframes; }
    const QList<int>& pictureNumbers() const { return m_pictureNumbers; }
    bool isFrameTableRunning() const { return m_frameTable.state() != QProcess::NotRunning; }
    bool isClipRunning() const { return m_clip.state() != QProcess::NotRunning; }

public slots:
    void processFramesInfo(QString filename);
    void processPreviousKeyFrameTimestamp(QString filename, double position);
    // The lists are filled while ffprobe runs: they must outlive the run and be of equal length.
    void getFramesInfo(QString filename, QList<qreal>& timestamp, QList<bool>& keyframe, QList<int>& pictureNumber);
    bool getPreviousKeyFrameTimestamp(QString filename, double position, QList<qreal>& timestamp);
    void clipVideo(QString filename_in, QString filename_out, double position, double duration);

private slots:
    void readyReadFrameInfo();
    void handleFramesInfo();
    void isVideoClipped();

private:
    QProcess m_frameTable;
    QProcess m_keyFrame;
    QProcess m_clip;
    QList<qreal>* m_targetTimestamps = nullptr;
    QList<bool>* m_targetKeyframes = nullptr;
    QList<int>* m_targetPictureNumbers = nullptr;
    QList<qreal> m_timestamps;
    QList<bool> m_keyframes;
    QList<int> m_pictureNumbers;
    QString m_programFolder;
};
