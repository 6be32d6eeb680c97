#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"

#include "settings/configflags.h"
#include "settings/settingsmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace ovt::test;

namespace {

// The manual where the program of the runs looks for it.
QString installedManual()
{
    const QString folder = programFolder();
    return folder.isEmpty() ? QString()
                            : QFileInfo(folder).canonicalFilePath() + QStringLiteral("/Resources/manual/en/index.html");
}

// Moves the program's resources away while it lives, as an installation that lacks them.
class ResourcesAway
{
public:
    explicit ResourcesAway(const QString& programFolder)
        : m_from(programFolder + QStringLiteral("/Resources"))
        , m_to(programFolder + QStringLiteral("/Resources.away"))
        , m_moved(QFile::rename(m_from, m_to))
    {
    }
    ~ResourcesAway()
    {
        if (m_moved)
            QFile::rename(m_to, m_from);
    }
    bool moved() const { return m_moved; }

private:
    QString m_from;
    QString m_to;
    bool m_moved;
};

// The text of the manual's section `id`: from its heading to the next section's.
QString section(const QString& html, const QString& id)
{
    const qsizetype start = html.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(id));
    if (start < 0)
        return {};
    const qsizetype end = html.indexOf(QLatin1String("<h2 "), start + 1);
    return html.mid(start, end < 0 ? -1 : end - start);
}

// Whether `text` names every one of `words`, in that order.
bool namesInOrder(const QString& text, const QStringList& words)
{
    qsizetype at = 0;
    for (const QString& word : words) {
        at = text.indexOf(word, at);
        if (at < 0)
            return false;
        at += word.size();
    }
    return true;
}

} // namespace

// The user manual in the real program: the build's manual opened from the login screen, the dashboard
// and the Help menu, and an installation without it telling the operator.
class TestExamManual : public QObject
{
    Q_OBJECT

private slots:
    void opensFromItsThreeLinks()
    {
        const QString manual = installedManual();
        QVERIFY(!manual.isEmpty());
        // The build's manual, whole: every picture it shows is beside it.
        QFile page(manual);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(manual));
        const QString html = QString::fromUtf8(page.readAll());
        const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
        int pictures = 0;
        for (auto match = image.globalMatch(html); match.hasNext(); ++pictures) {
            const QString picture = QFileInfo(manual).dir().filePath(match.next().captured(1));
            QVERIFY2(!QImage(picture).isNull(), qPrintable(picture));
        }
        QVERIFY(pictures >= 10);

        RoadRun road(QStringLiteral("exam_manual.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        logInAsAlice(road);
        const QString url = QUrl::fromLocalFile(manual).toString();
        road.setEnvironment(QStringLiteral("OVT_ROAD_MANUAL"), url);
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        // Each link handed the desktop the manual, and nothing else was handed over (the program's log
        // lines, not the launcher's echo of the road's steps).
        const QByteArray handed = "I-> launcher: the desktop opener was handed ";
        QCOMPARE(road.output().count(handed + url.toUtf8()), 3);
        QCOMPARE(road.output().count(handed), 3);
    }

    // The manual tells the steps as the program takes them (the roads press the buttons it names,
    // carotidsave.road and fmdsave.road): the analysis is started with its arrow before Save can
    // store it; where the installation's flags that show the probes and the DICOM server are set; and
    // what of the patient the reference percentiles need.
    void tellsTheStepsAsTheProgramTakesThem()
    {
        QFile page(installedManual());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString html = QString::fromUtf8(page.readAll());
        const QString carotid = section(html, QStringLiteral("carotid"));
        QVERIFY(namesInOrder(carotid, {QStringLiteral("<b>Start the analysis</b>"), QStringLiteral("arrow at the top right"),
                                       QStringLiteral("<b>Stop the analysis</b>"), QStringLiteral("<b>Save</b>")}));
        const QString fmd = section(html, QStringLiteral("fmd"));
        QVERIFY(namesInOrder(fmd, {QStringLiteral("<b>Start the analysis</b>"), QStringLiteral("arrow at the top right"),
                                   QStringLiteral("<b>Start recording</b>"), QStringLiteral("<b>Save</b>")}));
        for (const QString& text : {carotid, fmd})
            QVERIFY(text.contains(QLatin1String("stays disabled")));

        const QString settings = section(html, QStringLiteral("settings"));
        QVERIFY(settings.contains(QStringLiteral("<code>%1</code>").arg(QFileInfo(SettingsManager::configFilePath()).fileName())));
        for (const char* flag : {"ENABLE_PROBES", "ENABLE_DICOMSERVER"}) {
            QVERIFY2(ConfigFlags::contains(QLatin1String(flag)), flag);
            QCOMPARE(ConfigFlags::defaults().value(QLatin1String(flag)), QVariant(false));
            QVERIFY2(settings.contains(QStringLiteral("<code>%1</code>").arg(QLatin1String(flag))), flag);
        }
        QVERIFY(section(html, QStringLiteral("probe")).contains(QLatin1String("ENABLE_PROBES")));
        QVERIFY(section(html, QStringLiteral("dicom")).contains(QLatin1String("ENABLE_DICOMSERVER")));

        const QString study = section(html, QStringLiteral("study"));
        QVERIFY(namesInOrder(study, {QStringLiteral("Only the patient ID is required"), QStringLiteral("<b>birth date</b>"),
                                     QStringLiteral("<b>sex</b>"), QStringLiteral("reference percentiles")}));
    }

    void aMissingManualIsTold()
    {
        const QString folder = programFolder();
        QVERIFY(!folder.isEmpty());
        RoadRun road(QStringLiteral("exam_manualmissing.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        const ResourcesAway away(folder);
        QVERIFY(away.moved());
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QVERIFY(!road.output().contains("I-> launcher: the desktop opener was handed"));
        QVERIFY(road.output().contains("User manual: The user manual is not installed."));
        const QImage told = road.picture(QStringLiteral("manual-missing.png"));
        QCOMPARE(told.size(), QSize(1366, 768));
        QVERIFY(QDir().mkpath(QStringLiteral(OVT_EXAM_PICTURES)));
        QVERIFY(told.save(QStringLiteral(OVT_EXAM_PICTURES "/manual-missing.png")));
    }
};

OVT_TEST_MAIN(TestExamManual)

#include "tst_exam_manual.moc"
