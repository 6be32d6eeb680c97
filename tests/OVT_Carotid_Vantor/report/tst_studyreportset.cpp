/*
 * Checks which files StudyReportSet hands out for a report: those of a customisation folder or the
 * built-in ones from the Qt resources. The tests build a complete custom set in a temporary
 * folder, damage or replace one item, call choose on the folder and compare the paths it returns.
 * The template decides between the two sets; any other unacceptable item merely yields an empty
 * path. A second temporary folder, filled once before the tests and shared by them, supplies the
 * targets for links that lead outside.
 */
#include "ovt_testmain.h"

#include "report/studyreportset.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ovt::test;

namespace {

// The prefix ":/" addresses Qt resources compiled into the program. The trailing slash lets item
// names be appended directly.
const QString builtInFolder = QStringLiteral(":/OVT_Carotid_Vantor/report_vantor/");

// A customisation folder with a complete report set of its own.
class CustomFolder
{
public:
    // Builds the set anew for each object, so a test may destroy items freely. It holds a single
    // chart base, stripe1.png, and deliberately small contents, since the tests look at paths and
    // not at what the files say.
    CustomFolder()
    {
        m_set = m_root.path() + QLatin1String(StudyReportSet::setFolder);
        QDir().mkpath(m_set + "img");
        QDir().mkpath(m_set + "img_edit");
        for (const char* name : {"CAR_Vantor_Report.html", "CAR_Vantor_Report.txt", "CAR_Vantor_Report.css",
                                 "img/imt_dummy.png", "img_edit/stripe1.png"})
            writeFile(m_set + QLatin1String(name), "custom");
    }
    QString root() const { return m_root.path(); }
    QString item(const QString& name) const { return m_set + name; }
    // Puts a link to `target` in the place of `name`.
    bool link(const QString& name, const QString& target) const
    {
        // A link cannot be created over an existing name, so the old item goes first. One of the
        // two calls removes it, depending on whether it is a file or a folder; the other finds
        // nothing to do.
        QFile::remove(item(name));
        QDir(item(name)).removeRecursively();
        return QFile::link(target, item(name));
    }

private:
    // Deletes the folder with its contents on destruction, so paths taken from this object are
    // valid only while it lives.
    QTemporaryDir m_root;
    QString m_set;
};

} // namespace

class TestStudyReportSet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_elsewhere;

private slots:
    void initTestCase()
    {
        // Qt Test runs initTestCase once before the other slots. The outside template has the same
        // name as the real one and can be read, so a test that refuses it does so because of where
        // it lies, not because it is absent.
        QVERIFY(writeFile(m_elsewhere.filePath("CAR_Vantor_Report.html"), "outside"));
        QVERIFY(writeFile(m_elsewhere.filePath("secret.png"), "outside"));
    }

    void builtInSetIsInTheResources()
    {
        // An empty path means that there is no customisation folder.
        const StudyReportSet set = StudyReportSet::choose(QString());
        QVERIFY(!set.isCustomised());
        QCOMPARE(set.templatePath(), builtInFolder + "CAR_Vantor_Report.html");
        QCOMPARE(set.scriptPath(), builtInFolder + "CAR_Vantor_Report.txt");
        QCOMPARE(set.styleSheetPath(), builtInFolder + "CAR_Vantor_Report.css");
        QCOMPARE(set.pictureFolder(), builtInFolder + "img");
        QCOMPARE(set.chartPath("stripe1.png"), builtInFolder + "img_edit/stripe1.png");
        // The comparisons above prove just the text of the paths; this asks the resource system
        // whether the files exist.
        for (const QString& path : {set.templatePath(), set.scriptPath(), set.styleSheetPath(), set.chartPath("stripe1.png")})
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QVERIFY(QFileInfo(set.pictureFolder()).isDir());
    }

    void missingCustomisationFolderGivesTheBuiltInSet()
    {
        QVERIFY(!StudyReportSet::choose(m_elsewhere.filePath("no such folder")).isCustomised());
    }

    // Only the template decides: a folder holding the style sheet alone is ignored.
    void customisedSetNeedsItsTemplate()
    {
        CustomFolder folder;
        QVERIFY(QFile::remove(folder.item("CAR_Vantor_Report.html")));
        const StudyReportSet set = StudyReportSet::choose(folder.root());
        QVERIFY(!set.isCustomised());
        QCOMPARE(set.styleSheetPath(), builtInFolder + "CAR_Vantor_Report.css");
    }

    void customisedSetReplacesEveryItem()
    {
        CustomFolder folder;
        const StudyReportSet set = StudyReportSet::choose(folder.root());
        QVERIFY(set.isCustomised());
        QCOMPARE(set.templatePath(), folder.item("CAR_Vantor_Report.html"));
        QCOMPARE(set.scriptPath(), folder.item("CAR_Vantor_Report.txt"));
        QCOMPARE(set.styleSheetPath(), folder.item("CAR_Vantor_Report.css"));
        QCOMPARE(set.pictureFolder(), folder.item("img"));
        QCOMPARE(set.chartPath("stripe1.png"), folder.item("img_edit/stripe1.png"));
        // What the set lacks stays missing: nothing of the built-in set is mixed in.
        QVERIFY(QFile::remove(folder.item("CAR_Vantor_Report.css")));
        // The set is chosen again after the removal, so the result does not depend on when a set
        // looks at its files.
        QVERIFY(StudyReportSet::choose(folder.root()).styleSheetPath().isEmpty());
        // CustomFolder never creates stripe2.png, though the built-in set has one.
        QVERIFY(StudyReportSet::choose(folder.root()).chartPath("stripe2.png").isEmpty());
    }

    // A template that is no plain file of the folder leaves the built-in set in use.
    void templateFromElsewhereIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file elsewhere") << "file link";
        QTest::newRow("link to a file inside") << "inside link";
        QTest::newRow("folder on the way is a link") << "folder link";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }
    void templateFromElsewhereIsRefused()
    {
        QFETCH(QString, kind);
        CustomFolder folder;
        const QString name = "CAR_Vantor_Report.html";
        if (kind == "file link") {
            QVERIFY(folder.link(name, m_elsewhere.filePath(name)));
        } else if (kind == "inside link") {
            // A link is refused even when its target lies within the set: what counts is that the
            // item is a link, not where it leads.
            QVERIFY(folder.link(name, folder.item("CAR_Vantor_Report.css")));
        } else if (kind == "folder link") {
            // The whole plug-in folder of the set points elsewhere.
            const QString pluginFolder = folder.root() + "/OVT_Carotid_Vantor";
            // Here the template itself is a plain file, reached through a linked folder. Looking
            // at the last part of the path alone would accept it, so the folders leading there
            // have to be examined as well.
            QVERIFY(QDir(pluginFolder).removeRecursively());
            const QString target = m_elsewhere.filePath("OVT_Carotid_Vantor");
            QVERIFY(QDir().mkpath(target + "/report_vantor"));
            QVERIFY(writeFile(target + "/report_vantor/" + name, "outside"));
            QVERIFY(QFile::link(target, pluginFolder));
        } else if (kind == "pipe") {
            QVERIFY(QFile::remove(folder.item(name)));
            // Opening a pipe for reading blocks until somebody writes to it, so the kind of item
            // has to be known before it is opened. encodeName turns the path into the bytes the
            // system call expects.
            QCOMPARE(::mkfifo(QFile::encodeName(folder.item(name)).constData(), 0600), 0);
        } else {
            QVERIFY(QFile::remove(folder.item(name)));
            // An existing path is not enough: a folder bearing the template's name is refused too.
            QVERIFY(QDir().mkpath(folder.item(name)));
        }
        const StudyReportSet set = StudyReportSet::choose(folder.root());
        QVERIFY(!set.isCustomised());
        QCOMPARE(set.templatePath(), builtInFolder + name);
    }

    // Any other item that is no plain item of the folder is left out, the rest of the set is used.
    void itemsFromElsewhereAreLeftOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("script is a link") << "script";
        QTest::newRow("style sheet is a link") << "style";
        QTest::newRow("picture folder is a link") << "pictures";
        QTest::newRow("picture folder holds a link") << "picture link";
        QTest::newRow("picture folder holds a pipe") << "picture pipe";
        QTest::newRow("chart base is a link") << "chart";
    }
    void itemsFromElsewhereAreLeftOut()
    {
        QFETCH(QString, kind);
        CustomFolder folder;
        QString leftOut;
        if (kind == "script") {
            QVERIFY(folder.link("CAR_Vantor_Report.txt", m_elsewhere.filePath("secret.png")));
        } else if (kind == "style") {
            QVERIFY(folder.link("CAR_Vantor_Report.css", m_elsewhere.filePath("secret.png")));
        } else if (kind == "pictures") {
            QVERIFY(folder.link("img", m_elsewhere.path()));
        } else if (kind == "picture link") {
            // The regular imt_dummy.png stays beside the link. The folder is handed out as a
            // whole, so one unacceptable entry withdraws all of it.
            QVERIFY(QFile::link(m_elsewhere.filePath("secret.png"), folder.item("img/secret.png")));
        } else if (kind == "picture pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(folder.item("img/pipe.png")).constData(), 0600), 0);
        } else {
            QVERIFY(folder.link("img_edit/stripe1.png", m_elsewhere.filePath("secret.png")));
        }
        const StudyReportSet set = StudyReportSet::choose(folder.root());
        QVERIFY(set.isCustomised());
        QCOMPARE(set.templatePath(), folder.item("CAR_Vantor_Report.html"));
        // Each comparison works in both directions: the item under test must be empty, and the
        // others must not be. For "script" the script path is empty while style sheet, pictures
        // and chart base remain.
        QCOMPARE(set.scriptPath().isEmpty(), kind == "script");
        QCOMPARE(set.styleSheetPath().isEmpty(), kind == "style");
        // The prefix covers the three picture cases: the linked folder, the link inside and the
        // pipe inside.
        QCOMPARE(set.pictureFolder().isEmpty(), kind.startsWith("picture"));
        QCOMPARE(set.chartPath("stripe1.png").isEmpty(), kind == "chart");
    }

    void chartNamesStayInTheChartFolder()
    {
        CustomFolder folder;
        const StudyReportSet set = StudyReportSet::choose(folder.root());
        // The style sheet does exist one level above the chart folder in both sets, so the empty
        // path comes from the name leaving that folder and not from a missing file.
        QVERIFY(set.chartPath("../CAR_Vantor_Report.css").isEmpty());
        QVERIFY(StudyReportSet::builtIn().chartPath("../CAR_Vantor_Report.css").isEmpty());
    }
};

OVT_TEST_MAIN(TestStudyReportSet)
#include "tst_studyreportset.moc"
