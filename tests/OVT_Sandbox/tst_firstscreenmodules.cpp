#include "ovt_testmain.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace ovt::test;

namespace {

constexpr int runTimeout = 60000;
const QByteArray loopRunning = "launcher: event loop running";

// What the program's QML engine imported before its event loop ran, with an empty data folder: the
// engine's import trace up to the launcher's line.
QByteArray importsBeforeTheLoop()
{
    static QByteArray trace;
    if (!trace.isEmpty())
        return trace;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("QML_IMPORT_TRACE"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(OVT_LAUNCHER_PATH), {});
    if (!program.waitForFinished(runTimeout) || program.exitStatus() != QProcess::NormalExit)
        return {};
    const QByteArray errors = program.readAllStandardError();
    const qsizetype loop = errors.indexOf(loopRunning);
    if (loop >= 0)
        trace = errors.left(loop);
    return trace;
}

} // namespace

// The first screen loads only the QML modules it shows something of; the others load when a screen or
// dialog that needs them first shows.
class TestFirstScreenModules : public QObject
{
    Q_OBJECT

private slots:
    void firstScreenImports_data()
    {
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<bool>("imported");
        // The trace is the engine's own: the window and the login screen show in it.
        QTest::newRow("window") << QByteArray("addLibraryImport: qrc:/qml/main.qml \"QtQuick.Controls\"") << true;
        QTest::newRow("login screen") << QByteArray("addLibraryImport: qrc:/qml/Login.qml \"OVTCommon\"") << true;
        QTest::newRow("graphical effects") << QByteArray("\"Qt5Compat.GraphicalEffects\" version") << false;
        QTest::newRow("layouts") << QByteArray("\"QtQuick.Layouts\" version") << false;
        QTest::newRow("dialog content") << QByteArray("OVTDialogContent.qml") << false;
        QTest::newRow("inverted icon") << QByteArray("InvertedIconMask.qml") << false;
    }

    void firstScreenImports()
    {
        QFETCH(QByteArray, needle);
        QFETCH(bool, imported);
        const QByteArray trace = importsBeforeTheLoop();
        QVERIFY2(!trace.isEmpty(), "the program did not reach its event loop");
        QCOMPARE(trace.contains(needle), imported);
    }
};

OVT_TEST_MAIN(TestFirstScreenModules)
#include "tst_firstscreenmodules.moc"
