/*
 * Feeds command files to InputCommandProcessor and checks the map it returns and what becomes of
 * the file. The first line holds names and the second their values, both separated by commas. A
 * command that can be read is removed from the exchange folder, while one whose counts do not
 * match stays there. Problems come back in the same map, as "ERROR" under "Command" and usually a
 * text under "ErrorString". Every test starts with a new data folder that holds only an empty
 * exchange folder.
 */
#include "ovt_testmain.h"
#include "archive/ovt_storage.h"
#include "study/inputcommandprocessor.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

QString exchangeDir()
{
    return getDataLocationDirectory() + QLatin1String("/UI_SHARE");
}

QString commandPath()
{
    return exchangeDir() + QLatin1String("/input_command.txt");
}

bool writeCommand(const QByteArray& content)
{
    // Opened without the Text flag, so line ends and the byte order mark reach the disk exactly as
    // the test gives them. The file is closed when the function returns, before the processor
    // opens it.
    QFile file(commandPath());
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestInputCommandProcessor : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ovt::test::removeDataFolder();
        QVERIFY(QDir().mkpath(exchangeDir()));
    }

    void cleanupTestCase()
    {
        ovt::test::removeDataFolder();
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<bool>("fileRemains");

        const QString mismatch = QStringLiteral("input file error, values do not match headers");
        QTest::newRow("trimmed") << QByteArray("Command,Study\nLOAD , 42\n")
                                 << QVariantMap{{"Command", "LOAD"}, {"Study", "42"}} << false;
        // A name without a value line is no mismatch; the command is present with empty text.
        QTest::newRow("single line") << QByteArray("Command") << QVariantMap{{"Command", ""}} << false;
        QTest::newRow("mismatch") << QByteArray("a,b,c\n1,2\n")
                                  << QVariantMap{{"Command", "ERROR"}, {"ErrorString", mismatch}} << true;
        QTest::newRow("more values than names") << QByteArray("Command\nRUN,now\n")
                                                << QVariantMap{{"Command", "ERROR"}, {"ErrorString", mismatch}}
                                                << true;
        // "Command" is not among the names, so it reads "ERROR", but without an ErrorString
        // because the counts agree. The empty name in the middle becomes a key of its own, and the
        // file is still taken.
        QTest::newRow("empty fields") << QByteArray("x,,y\n1,,3\n")
                                      << QVariantMap{{"Command", "ERROR"}, {"x", "1"}, {"", ""}, {"y", "3"}}
                                      << false;
        // Also shows that the second line needs no line end.
        QTest::newRow("later duplicate wins") << QByteArray("a,a\n1,2")
                                              << QVariantMap{{"Command", "ERROR"}, {"a", "2"}} << false;
        // The third line has two values for one name, and it neither counts as a mismatch nor
        // replaces RUN.
        QTest::newRow("further lines ignored") << QByteArray("Command\nRUN\nSTOP,now\n")
                                               << QVariantMap{{"Command", "RUN"}} << false;
        QTest::newRow("crlf") << QByteArray("Command,Study\r\nLOAD,42\r\n")
                              << QVariantMap{{"Command", "LOAD"}, {"Study", "42"}} << false;
        // If the mark stayed on the first name, "Command" would not be found. The literal is split
        // after \xBF because the C of "Command" is a hexadecimal digit and would be read as part
        // of the escape.
        QTest::newRow("utf-8 with byte order mark") << QByteArray("\xEF\xBB\xBF" "Command,Patient\nRUN,M\xC3\xBCller\n")
                                                    << QVariantMap{{"Command", "RUN"}, {"Patient", "Müller"}}
                                                    << false;
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);
        QFETCH(bool, fileRemains);

        QVERIFY(writeCommand(content));
        // Remembered to show that the processor does not leave the program in another working
        // folder.
        const QString current = QDir::currentPath();
        InputCommandProcessor processor;
        const QVariantMap result = processor.processInputCommand();
        QCOMPARE(result, expected);
        for (const QVariant& value : result)
            QCOMPARE(value.metaType(), QMetaType::fromType<QString>());
        QCOMPARE(QFile::exists(commandPath()), fileRemains);
        QCOMPARE(QDir::currentPath(), current);
    }

    void takenOnce()
    {
        QVERIFY(writeCommand("Command\nLOAD\n"));
        InputCommandProcessor processor;
        QCOMPARE(processor.processInputCommand().value("Command").toString(), QStringLiteral("LOAD"));
        // The first call removed the file, so the second finds none and the command cannot run
        // twice.
        const QVariantMap again = processor.processInputCommand();
        QCOMPARE(again.value("Command").toString(), QStringLiteral("ERROR"));
        QCOMPARE(again.value("ErrorString").toString(), QStringLiteral("cannot open file input_command.txt"));
    }

    void missing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");

        QTest::newRow("no exchange folder") << "no exchange folder" << "cannot locate folder UI_SHARE";
        // With the whole data folder gone the message is about the file, whereas a missing
        // exchange folder alone is reported as a folder error.
        QTest::newRow("no data folder") << "no data folder" << "cannot open file input_command.txt";
        QTest::newRow("no file") << "no file" << "cannot open file input_command.txt";
        QTest::newRow("folder under the file's name") << "folder" << "cannot open file input_command.txt";
        QTest::newRow("pipe under the file's name") << "pipe" << "cannot open file input_command.txt";
    }

    void missing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);

        // The row "no file" needs no branch, because init() leaves the exchange folder empty.
        if (setup == "no exchange folder")
            QVERIFY(QDir(exchangeDir()).removeRecursively());
        else if (setup == "no data folder")
            ovt::test::removeDataFolder();
        else if (setup == "folder")
            QVERIFY(QDir().mkpath(commandPath()));
        else if (setup == "pipe") // opening it would wait for a writer that never comes
            QCOMPARE(::mkfifo(QFile::encodeName(commandPath()).constData(), 0600), 0);

        ovt::test::MessageCatcher catcher;
        InputCommandProcessor processor;
        const QVariantMap result = processor.processInputCommand();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments. The same text must be in the result and, as checked next, in the log.
        QCOMPARE(result, (QVariantMap{{"Command", "ERROR"}, {"ErrorString", error}}));
        QVERIFY(catcher.contains(error));
    }

    void neverEmitsCommandProcessed()
    {
        QVERIFY(writeCommand("Command\nLOAD\n"));
        InputCommandProcessor processor;
        // Connected before the call, so a signal sent during it would be counted. The result is
        // delivered by the return value alone.
        QSignalSpy spy(&processor, &InputCommandProcessor::commandProcessed);
        processor.processInputCommand();
        QCOMPARE(spy.count(), 0);
    }
};

OVT_TEST_MAIN(TestInputCommandProcessor)
#include "tst_inputcommandprocessor.moc"
