#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "plugin/ovtcarotidvantor.h"
#include "plugin/ovtfmdvantor.h"

namespace ovt::test {

// The review view the study views' tests load for every document type; the plug-ins' own come with
// their views.
inline const char* standInReviewView = "qrc:/studiestest/StandInReview.qml";

// The shipped plug-ins as the study views meet them, with the stand-in review view and an analysis view
// address that is only handed on, never loaded.
class StandInReviewCarotid : public OVTCarotidVantor
{
public:
    QString getPluginReviewQMLFile(const QString&) const override { return QString::fromLatin1(standInReviewView); }
    QString getPluginAnalysisQMLFile() const override { return QStringLiteral("qrc:/studiestest/CarotidAnalysis.qml"); }
};

class StandInReviewFmd : public OVTFMDVantor
{
public:
    QString getPluginReviewQMLFile(const QString&) const override { return QString::fromLatin1(standInReviewView); }
    QString getPluginAnalysisQMLFile() const override { return QStringLiteral("qrc:/studiestest/FmdAnalysis.qml"); }
};

// `studiesTest`: what the views handed to the desktop (`Qt.openUrlExternally`), caught for the file
// scheme; nothing is really opened.
class StudiesTestFixture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QStringList openedUrls() const { return m_openedUrls; }
    Q_INVOKABLE void clearOpenedUrls() { m_openedUrls.clear(); }
    // The text of a file, empty when it cannot be read.
    Q_INVOKABLE QString readFile(const QString& path) const;
    // The names of the files in a folder, sorted.
    Q_INVOKABLE QStringList filesIn(const QString& folder) const;
    // A new empty folder of the test's own; its path.
    Q_INVOKABLE QString newFolder();
    // A small file at `relativePath` under `folder` (its folders made); its URL, empty on failure.
    Q_INVOKABLE QString writeFile(const QString& folder, const QString& relativePath);
    // The text of a PDF file as pdftotext reads it, white space simplified; empty when it cannot.
    Q_INVOKABLE QString pdfText(const QString& path) const;
    // Files that are no videos, at `relativePath` under `folder`: the text given (none: an empty file),
    // seeded random bytes, or the head of a video (remuxed with its index first) cut before its first
    // picture. Their URLs, empty on failure.
    Q_INVOKABLE QString writeText(const QString& folder, const QString& relativePath, const QString& text);
    Q_INVOKABLE QString writeRandom(const QString& folder, const QString& relativePath, int size);
    Q_INVOKABLE QString writeFramelessVideo(const QString& video, const QString& folder, const QString& relativePath);
    // A copy of a file at `relativePath` under `folder`; its URL, empty on failure.
    Q_INVOKABLE QString copyFile(const QString& from, const QString& folder, const QString& relativePath);
    // The application's font for the items made from now on, until restoreApplicationFont(); the
    // family the font matched on this machine.
    Q_INVOKABLE QString useApplicationFont(const QString& family, int pixelSize);
    Q_INVOKABLE void restoreApplicationFont();

public slots:
    void openUrl(const QUrl& url) { m_openedUrls << url.toString(); }

private:
    QStringList m_openedUrls;
    int m_folders = 0;
    bool m_fontChanged = false;
    QFont m_font;
};

} // namespace ovt::test
