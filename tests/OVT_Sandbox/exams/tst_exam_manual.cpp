#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"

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
