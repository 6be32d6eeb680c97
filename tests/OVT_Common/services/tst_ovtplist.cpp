/*
 * Feeds property lists to the OVTPLIST reader and checks the hash it returns together with the
 * lines it logs. Most cases are rows of a table, parsed from memory through a QBuffer; two more go
 * through a real path, one with a file and one without. The rows fix the reader's tolerance: a bad
 * value costs only its own key, and broken XML keeps what came before it.
 */
#include "ovt_testmain.h"
#include "services/ovt_plist.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {

// The data is set before the buffer is opened, since QBuffer ignores setData on an open device.
QVariantHash parse(const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return OVTPLIST::parsePlist(buffer);
}

QByteArray dict(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Holds the same three values as the first row of the table. The line breaks and tabs between the
// elements reach an XML reader as text, and must not be taken for values.
const QByteArray indented = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
                            "<plist version=\"1.0\">\n"
                            "<!-- written by hand -->\n"
                            "<dict>\n"
                            "\t<key>A</key>\n"
                            "\t<string>x</string>\n"
                            "\t<key>B</key>\n"
                            "\t<integer>7</integer>\n"
                            "\t<key>C</key>\n"
                            "\t<real>2.5</real>\n"
                            "</dict>\n"
                            "</plist>\n";

} // namespace

class TestOVTPLIST : public QObject
{
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QVariantHash>("expected");
        // Texts that must turn up in the log. An empty list asks for nothing: it does not claim
        // that the log stays empty.
        QTest::addColumn<QStringList>("logged");

        const QVariantHash abc{{"A", QStringLiteral("x")}, {"B", 7}, {"C", 2.5}};
        QTest::newRow("no white space")
            << dict("<key>A</key><string>x</string><key>B</key><integer>7</integer><key>C</key><real>2.5</real>")
            << abc << QStringList{};
        QTest::newRow("indented, with doctype and comment") << indented << abc << QStringList{};
        // 3000000000 is above 2147483647, the largest int, so N is left out and logged while A
        // stays.
        QTest::newRow("integer beyond int")
            << dict("<key>A</key><string>x</string><key>N</key><integer>3000000000</integer>")
            << QVariantHash{{"A", QStringLiteral("x")}} << QStringList{"Invalid integer value: 3000000000"};
        // The smallest int is written as a subtraction because 2147483648 does not fit an int: the
        // plain literal would have a wider type, and the type check in values() would fail.
        QTest::newRow("negative and padded integer")
            << dict("<key>N</key><integer>-2147483648</integer><key>M</key><integer> 12 </integer>")
            << QVariantHash{{"N", -2147483647 - 1}, {"M", 12}} << QStringList{};
        // Only decimal digits count: 0x10 is refused, not read as 16.
        QTest::newRow("integer not decimal") << dict("<key>N</key><integer>0x10</integer>") << QVariantHash{}
                                             << QStringList{"Invalid integer value: 0x10"};
        // A decimal comma is refused while an exponent is accepted. S after the bad R shows that
        // reading goes on.
        QTest::newRow("bad real") << dict("<key>R</key><real>2,5</real><key>S</key><real>-1e-3</real>")
                                  << QVariantHash{{"S", -1e-3}} << QStringList{"Invalid real value: 2,5"};
        // A key without a value is dropped when the next key comes, so x belongs to B and A does
        // not appear at all.
        QTest::newRow("key after key") << dict("<key>A</key><key>B</key><string>x</string>")
                                       << QVariantHash{{"B", QStringLiteral("x")}} << QStringList{};
        // The second A replaces both value and type: the string x becomes the int 3.
        QTest::newRow("later value replaces")
            << dict("<key>A</key><string>x</string><key>A</key><integer>3</integer>") << QVariantHash{{"A", 3}}
            << QStringList{};
        // Neither D nor T gets an entry, and the unknown elements must not disturb the pairing of
        // A with its string.
        QTest::newRow("unknown elements")
            << dict("<key>D</key><date>2024-01-01T00:00:00Z</date><key>T</key><true/><key>A</key><string>x</string>")
            << QVariantHash{{"A", QStringLiteral("x")}} << QStringList{"Unknown element date"};
        // Blanks in a string are part of its value, unlike those around the integer 12 above.
        QTest::newRow("entities and white space in a string")
            << dict("<key>A</key><string>a &amp; b</string><key>W</key><string>  </string>")
            << QVariantHash{{"A", QStringLiteral("a & b")}, {"W", QStringLiteral("  ")}} << QStringList{};
        // The end tag that matches nothing stops the parser, so B after it is never reached,
        // though A is kept.
        QTest::newRow("xml error keeps what was read")
            << dict("<key>A</key><string>x</string></wrong><key>B</key><string>y</string>")
            << QVariantHash{{"A", QStringLiteral("x")}} << QStringList{"Property list read up to line 1"};
        QTest::newRow("not xml") << QByteArray("A = x") << QVariantHash{} << QStringList{"Property list read up to"};
        QTest::newRow("empty") << QByteArray() << QVariantHash{} << QStringList{};
    }

    void values()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QVariantHash, expected);
        QFETCH(QStringList, logged);

        // The catcher has to be in place before parsing, or the lines logged meanwhile would be
        // missed.
        ovt::test::MessageCatcher catcher;
        const QVariantHash result = parse(xml);
        QCOMPARE(result, expected);
        // Same value is not enough: the types are what callers read.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(result.value(it.key()).metaType(), it.value().metaType());
        for (const QString& line : logged)
            QVERIFY2(catcher.contains(line), qPrintable(catcher.messages().join(u'|')));
    }

    void readFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.plist"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is opened without the Text flag, so these line ends reach the disk as written
        // on every platform. The copy is needed because replace() changes the array in place and
        // the sample is const.
        file.write(QByteArray(indented).replace('\n', "\r\n"));
        file.close();
        const QVariantHash expected{{"A", QStringLiteral("x")}, {"B", 7}, {"C", 2.5}};
        QCOMPARE(OVTPLIST::readPlist(path), expected);
    }

    void missingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.plist"));
        ovt::test::MessageCatcher catcher;
        QVERIFY(OVTPLIST::readPlist(path).isEmpty());
        // The whole list is compared, so a missing file must log this line and nothing more, such
        // as a second message from the parser.
        QCOMPARE(catcher.messages(), QStringList{"Unable to open " + path + ": 5"});
    }
};

OVT_TEST_MAIN(TestOVTPLIST)
#include "tst_ovtplist.moc"
