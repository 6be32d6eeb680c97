/*
 * Tests the road from an XHTML template to a printed PDF: filling placeholders, bounding text
 * fields, making paths absolute, running the printer, and the preview. The static steps are
 * checked on small documents, and the whole run through generate and generateAsync, whose outcome
 * arrives as the completed signal. init gives each data row a fresh fixture folder, work folder
 * and generator, which cleanup removes. Some tests use the real wkhtmltopdf; others put a shell
 * script in its place to force an outcome or record the call. A finished run takes its work folder
 * with it unless the debug flag keeps it.
 */
#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "printerfixture.h"
#include "settings/configflags.h"
#include "report/pdfpreview.h"
#include "report/reportgenerator.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent>

using namespace ovt::test;

namespace {

// Well-formed XHTML, as the shipped templates are written.
const char* const reportTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<head><link rel=\"stylesheet\" type=\"text/css\" href=\"report.css\"/></head>\n"
    "<body>\n"
    "<h1>Vascular report</h1>\n"
    "<table><tr><td>Patient:<value keyForValue=\"name\" prefix=\"&#32;\" suffix=\"&#32;mm\" frmt=\"-##.#0\"/> end</td></tr></table>\n"
    "<p>Note: <value keyForValue=\"note\"/></p>\n"
    "<img src='pictures/dot.png'/>\n"
    "</body>\n"
    "</html>\n";

// The result of setContent is dropped here, so tests that need a real document check isNull()
// themselves.
QDomDocument parsed(const QString& xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

// What checkFailure puts at the output path: a free path, a non-empty folder, a write-protected
// file, a path in a folder that does not exist, or an existing or new file under /proc.
enum class Output { Plain, DirectoryInTheWay, ReadOnlyFile, MissingFolder, ReadOnlySystemFile, ReadOnlySystem };

} // namespace

// Lets Output be a column in failures_data and be fetched again in checkFailure.
Q_DECLARE_METATYPE(Output)

class TestReportGenerator : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_fixture = nullptr;
    // These paths are set by init for each row; a test may rewrite the files behind them, as
    // checkFailure does with the template.
    QString m_template;
    QString m_style;
    QString m_pictures;
    // An empty path makes a QDir stand for the current directory ("."), not for nothing. cleanup
    // has to guard against that before it removes anything.
    QDir m_workDir{QString()};
    ReportGenerator* m_generator = nullptr;

    QString fixture(const QString& name) const { return m_fixture->filePath(name); }

    // The note carries markup on purpose: it must reach the PDF as the characters <b>bold</b> and
    // not as bold text.
    QVariantMap values() const
    {
        return {{QStringLiteral("name"), QStringLiteral("Doe")}, {QStringLiteral("note"), QStringLiteral("<b>bold</b>")}};
    }

    // generate returns only when the report is finished or has failed, so callers look at their
    // spy right after this without an event loop.
    void run(const QString& output, const QString& templatePath = QString())
    {
        m_generator->generate(output, templatePath.isEmpty() ? m_template : templatePath, m_style, m_pictures,
                              m_workDir, values());
    }

    // The report printed in the background, waited for; false when it never completed.
    bool runInBackground(const QString& output, QSignalSpy& spy)
    {
        // Counted before the start, because a printer that cannot start may complete within
        // generateAsync itself; waiting for a further signal would then run into the timeout. The
        // spy may hold older signals: with two in it, a size of 3 means this report is done.
        const qsizetype before = spy.size();
        m_generator->generateAsync(output, m_template, m_style, m_pictures, m_workDir, values());
        return spy.size() > before || spy.wait(20000);
    }

    // The body shared by failures() and backgroundFailures(). It reads the current data row, so a
    // test that calls it needs the columns of failures_data.
    void checkFailure(bool background)
    {
        QFETCH(QByteArray, templateContent);
        QFETCH(QByteArray, printer);
        QFETCH(Output, outputKind);
        QFETCH(QString, logged);

        QVERIFY(writeText(m_template, templateContent));
        QString output = fixture(QStringLiteral("report.pdf"));
        if (outputKind == Output::DirectoryInTheWay) {
            QVERIFY(QDir().mkpath(output));
            // A file inside keeps the folder from being removed as an empty one, so the output
            // path cannot be freed.
            QVERIFY(writeText(output + QLatin1String("/keep"), "x"));
        } else if (outputKind == Output::ReadOnlyFile) {
            const QString folder = fixture(QStringLiteral("locked"));
            QVERIFY(QDir().mkpath(folder));
            output = folder + QLatin1String("/report.pdf");
            QVERIFY(writeText(output, "old"));
            // The folder is locked too, because on Unix deleting or replacing a file takes write
            // permission on its folder, not on the file. The old report has to be written before
            // this.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            QFile::setPermissions(output, QFile::ReadOwner);
            // A user such as root is not bound by permission bits, and then the failure cannot be
            // provoked. The folder is unlocked before the skip so that the fixture can be deleted.
            if (QFile(output).open(QIODevice::ReadWrite)) {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("permissions do not bind this user");
            }
        } else if (outputKind == Output::MissingFolder) {
            output = fixture(QStringLiteral("gone/report.pdf"));
        } else if (outputKind == Output::ReadOnlySystemFile) {
            // This file exists but belongs to the kernel and cannot be removed, whoever runs the
            // test.
            output = QStringLiteral("/proc/version");
        } else if (outputKind == Output::ReadOnlySystem) {
            // Here nothing exists that would have to be replaced, so the run gets as far as the
            // printer, which cannot create the file.
            output = QStringLiteral("/proc/orvanta-report.pdf");
        }
        // The printer column has three meanings: "-" is a program that does not exist, other text
        // is the body of a script, and empty stands for the real printer.
        if (printer == "-")
            m_generator->setPrinterProgramOverride(fixture(QStringLiteral("no-such-printer")));
        else if (!printer.isEmpty())
            m_generator->setPrinterProgramOverride(writePrinter(m_fixture->path(), printer));
        // 300 ms is short enough to test a hanging script quickly, but too tight for the real
        // printer, which gets the default back below.
        m_generator->setPrintTimeout(300);
        if (printer.isEmpty())
            m_generator->setPrintTimeout(ReportGenerator::defaultPrintTimeoutMs);

        // The spy and the catcher have to exist before the run, since both only see what happens
        // after they are made.
        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        ovt::test::MessageCatcher catcher;
        if (background)
            QVERIFY(runInBackground(output, spy));
        else
            run(output);
        // A failure is told exactly once, and as false; a second signal would make a caller react
        // twice.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY2(catcher.contains(logged), qPrintable(catcher.messages().join(u'\n')));
        // Patient data and pictures never stay behind.
        QVERIFY(!m_workDir.exists());
        if (outputKind == Output::ReadOnlyFile) {
            // The older report must keep its content when it cannot be replaced. The folder gets
            // its write permission back so that cleanup can delete the fixture.
            QCOMPARE(ovt::test::readFile(output), QByteArray("old"));
            QFile::setPermissions(QFileInfo(output).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (outputKind == Output::Plain) {
            // A failed run must not leave a partial file that could be taken for a report.
            QVERIFY(!QFile::exists(output));
        }
    }

private slots:
    void init()
    {
        // Flags are shared by the whole process, so one set by an earlier test must not reach this
        // one. cleanup resets them again.
        ConfigFlags::reset();
        m_fixture = new QTemporaryDir;
        QVERIFY(m_fixture->isValid());
        m_template = fixture(QStringLiteral("report.xhtml"));
        m_style = fixture(QStringLiteral("report.css"));
        m_pictures = fixture(QStringLiteral("pictures"));
        QVERIFY(writeText(m_template, reportTemplate));
        QVERIFY(writeText(m_style, "h1 { color: #204080; }\n"));
        QVERIFY(QDir().mkpath(m_pictures));
        // The only picture in the template, which makes the expected image count in the PDF 1.
        QImage dot(40, 40, QImage::Format_RGB32);
        dot.fill(Qt::red);
        QVERIFY(dot.save(m_pictures + QLatin1String("/dot.png")));
        // Made after the fixture and outside it. The generator removes this folder itself, so a
        // test that prints again needs a new one.
        m_workDir = ReportGenerator::createTempReportDir();
        QVERIFY(m_workDir.exists());
        m_generator = new ReportGenerator;
    }

    void cleanup()
    {
        delete m_generator;
        m_generator = nullptr;
        // Usually the generator has removed the folder already; it is still there when the debug
        // flag kept it or nothing was printed. The check for "." keeps a default QDir from
        // deleting the current directory and what is in it.
        if (m_workDir.exists() && m_workDir.path() != QLatin1String("."))
            m_workDir.removeRecursively();
        delete m_fixture;
        m_fixture = nullptr;
        ConfigFlags::reset();
    }

    void fill_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("placeholdersLeft");

        const QVariantMap doe{{QStringLiteral("name"), QStringLiteral("Doe")}};
        QTest::newRow("prefix and suffix") << R"(<p><value keyForValue="name" prefix="&#32;" suffix=" mm"/></p>)"
                                           << doe << " Doe mm" << 0;
        // A placeholder without a value stays in the document as an element and prints nothing,
        // not even its prefix: the text is "ab", not "axb", and 1 placeholder is left.
        QTest::newRow("key not in the map") << R"(<p>a<value keyForValue="age" prefix="x"/>b</p>)" << doe << "ab"
                                            << 1;
        QTest::newRow("no key attribute") << R"(<p>a<value prefix="x"/>b</p>)" << doe << "ab" << 1;
        QTest::newRow("inside a table cell")
            << R"(<table><tr><td>Name:<value keyForValue="name"/>, seen</td><td>2</td></tr></table>)" << doe
            << "Name:Doe, seen2" << 0;
        // The number 1.5 becomes the text "1.5"; the suffix belongs to the second placeholder
        // alone, which gives "1.5-two!". The second one sits a level deeper, so the search must go
        // below the direct children.
        QTest::newRow("nested placeholders in document order")
            << R"(<div><p><value keyForValue="a"/>-<span><value keyForValue="b" suffix="!"/></span></p></div>)"
            << QVariantMap{{"a", 1.5}, {"b", "two"}} << "1.5-two!" << 0;
        QTest::newRow("markup in a value is text")
            << R"(<p><value keyForValue="note"/></p>)" << QVariantMap{{"note", "<b>bold</b> & more"}}
            << "<b>bold</b> & more" << 0;
        // The second place must be filled although the key has been used once.
        QTest::newRow("one key, two places") << R"(<p><value keyForValue="name"/>/<value keyForValue="name"/></p>)"
                                             << doe << "Doe/Doe" << 0;
    }

    void fill()
    {
        QFETCH(QString, xml);
        QFETCH(QVariantMap, map);
        QFETCH(QString, text);
        QFETCH(int, placeholdersLeft);

        QDomDocument doc = parsed(xml);
        QVERIFY(!doc.isNull());
        // Filling succeeds even when placeholders are left over; false is kept for a document that
        // is null, as the next test shows.
        QVERIFY(ReportGenerator::fillDocumentWithMapValues(doc, map));
        QCOMPARE(doc.documentElement().text(), text);
        // A filled placeholder is replaced by its text and no longer counted, while one without a
        // value remains.
        QCOMPARE(doc.elementsByTagName(QStringLiteral("value")).size(), placeholdersLeft);
        // Markup in a value must never become an element.
        QCOMPARE(doc.elementsByTagName(QStringLiteral("b")).size(), 0);
    }

    void fillNullDocument()
    {
        QDomDocument doc;
        QVERIFY(!ReportGenerator::fillDocumentWithMapValues(doc, values()));
    }

    void loadTemplate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("logged");

        QTest::newRow("well-formed") << QByteArray("<html><body><br/>&#32;</body></html>") << true << true
                                     << QStringList();
        // The <br> is never closed, which HTML permits but XML does not. Both the general message
        // and the parser's own error must be logged.
        QTest::newRow("not well-formed") << QByteArray("<html><body><br></body></html>") << true << false
                                         << QStringList{"Failed to load the report template for reading.", "Error 1:"};
        QTest::newRow("missing") << QByteArray() << false << false
                                 << QStringList{"Failed to open the report template: "};
    }

    void loadTemplate()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(bool, loaded);
        QFETCH(QStringList, logged);

        const QString path = fixture(QStringLiteral("t.xhtml"));
        if (exists)
            QVERIFY(writeText(path, content));
        // The document starts out with content, so the missing file can be seen to clear it
        // instead of leaving an old template behind.
        QDomDocument doc = parsed(QStringLiteral("<old/>"));
        ovt::test::MessageCatcher catcher;
        QCOMPARE(ReportGenerator::loadXmlTemplate(path, doc), loaded);
        if (loaded)
            QVERIFY(!doc.isNull());
        // Only promised for a file that could not be opened; for a malformed one the test says
        // nothing about the document.
        if (!exists)
            QVERIFY(doc.isNull());
        for (const QString& line : logged)
            QVERIFY2(catcher.contains(line), qPrintable(line));
    }

    // A text field keeps textFieldCharacters characters of its text, in document order across its
    // markup, an ellipsis ending a cut, and a word of more than 20 letters may break after every 20
    // (a zero-width space); other elements keep theirs. The page's head gets the style that clamps
    // the fields to their lines, also a page that had no head.
    void boundTextFields_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<int>("breaks");

        // Taken from the generator, so the rows follow if the limit changes. The row with markup
        // needs it to be above 200.
        const int cap = ReportGenerator::textFieldCharacters;
        const QString longText(32767, u'M');
        QTest::newRow("a short text stays")
            << R"(<html><head/><body><div class="textField">Ada Lovelace</div><p>other</p></body></html>)"
            << "Ada Lovelace" << "other" << 0;
        // Breaks fall between letters only, so a word of n letters has (n - 1) / 20 of them: 20
        // letters give 0, 21 give 1, 41 give 2. The ellipsis does not count as a letter. The
        // paragraph beside it holds the same text and must keep all of it.
        QTest::newRow("a long text cut")
            << QStringLiteral(R"(<html><head/><body><div class="pText textField">%1</div><p>%1</p></body></html>)")
                   .arg(longText)
            << QString(cap, u'M') + QChar(0x2026) << longText << (cap - 1) / 20;
        // Text of exactly the limit gets no ellipsis. This page has no head, so one must be added
        // for the style.
        QTest::newRow("exactly the characters stay")
            << QStringLiteral(R"(<html><body><div class="textField">%1</div><p>x</p></body></html>)")
                   .arg(QString(cap, u'm'))
            << QString(cap, u'm') << "x" << (cap - 1) / 20;
        // The limit counts across the elements of a field: 200 letters from the first, cap - 200
        // from the second, nothing from "late". The break count starts anew in the second text, so
        // the first gives 199 / 20 = 9 breaks and the second (cap - 201) / 20.
        QTest::newRow("the cut across markup")
            << QStringLiteral(R"(<html><body><div class="line textField"><b>%1</b><br/>%2<i>late</i></div><p>x</p></body></html>)")
                   .arg(QString(200, u'a'), QString(200, u'b'))
            << QString(200, u'a') + QString(cap - 200, u'b') + QChar(0x2026) << "x" << 199 / 20 + (cap - 201) / 20;
        // Of the words with 20, 20 and 21 letters only the last is over the limit, and it gets a
        // single break after its twentieth letter.
        QTest::newRow("words of 20 letters stay whole")
            << QStringLiteral(R"(<html><body><div class="textField">%1 %1 %2</div><p>x</p></body></html>)")
                   .arg(QString(20, u'w'), QString(21, u'v'))
            << QStringLiteral("%1 %1 %2").arg(QString(20, u'w'), QString(21, u'v')) << "x" << 1;
        // The class names are matched as whole words, so textFields is left alone. Here the div is
        // the other element and the paragraph the field.
        QTest::newRow("a class named alike is no text field")
            << QStringLiteral(R"(<html><body><div class="textFields">%1</div><p class="textField">y</p></body></html>)")
                   .arg(longText)
            << "y" << longText << 0;
    }

    void boundTextFields()
    {
        QFETCH(QString, xml);
        QFETCH(QString, fieldText);
        QFETCH(QString, otherText);
        QFETCH(int, breaks);

        QDomDocument doc = parsed(xml);
        QVERIFY(!doc.isNull());
        ReportGenerator::boundTextFields(doc);
        const QDomElement body = doc.documentElement().firstChildElement(QStringLiteral("body"));
        QDomElement field;
        QDomElement other;
        // Sorts the body's children into the field and the other element by the class list. Each
        // row has one of both; with more, the last would win.
        for (QDomElement e = body.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.attribute(QStringLiteral("class")).split(u' ').contains(QStringLiteral("textField")))
                field = e;
            else
                other = e;
        }
        // The zero-width spaces are taken out to compare the text and counted separately, so a
        // wrong cut and a wrong break fail in different lines.
        const QChar breakPoint(0x200B);
        QCOMPARE(QString(field.text()).remove(breakPoint), fieldText);
        QCOMPARE(field.text().count(breakPoint), breaks);
        QCOMPARE(other.text(), otherText);
        // The markup inside a field stays.
        if (xml.contains(QLatin1String("<b>")))
            QCOMPARE(field.elementsByTagName(QStringLiteral("b")).size(), 1);
        const QDomElement head = doc.documentElement().firstChildElement(QStringLiteral("head"));
        QVERIFY(!head.isNull());
        // A head that had to be added must come before the body, not after it.
        QCOMPARE(doc.documentElement().firstChildElement().tagName(), QStringLiteral("head"));
        // The last style element is read, so a page with styles of its own would still show the
        // added one.
        const QString style = head.lastChildElement(QStringLiteral("style")).text();
        QVERIFY2(style.contains(QLatin1String(".textField {")), qPrintable(style));
        QVERIFY2(style.contains(QLatin1String("-webkit-line-clamp: 3;")), qPrintable(style));
    }

    // Printed, a field of 32,767 characters stays in its three lines on the one page: the text after
    // it comes at most two lines lower than after a short field, and the PDF holds only the cut text.
    void aLongTextFieldStaysInItsLines()
    {
        // A missing printer makes the test fail, not skip.
        QVERIFY2(!ReportGenerator::printerProgram().isEmpty(), "wkhtmltopdf is not installed");
        const char* page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head/><body style=\"font-size: 11pt\">\n"
                           "<div style=\"width: 40%\"><div class=\"textField\"><value keyForValue=\"name\"/></div></div>\n"
                           "<p>Afterwards</p>\n"
                           "</body></html>\n";
        QVERIFY(writeText(m_template, page));
        // Prints one page with the given name and returns its path, or an empty string on failure.
        // Each run needs a new work folder, because the previous run removed its own. Style sheet
        // and pictures are left out; the page needs neither.
        const auto print = [&](const QString& name, const QString& file) {
            const QString output = fixture(file);
            m_workDir = ReportGenerator::createTempReportDir();
            QSignalSpy spy(m_generator, &ReportGenerator::completed);
            m_generator->generate(output, m_template, QString(), QString(), m_workDir, {{"name", name}});
            return spy.size() == 1 && spy.at(0).at(0).toBool() ? output : QString();
        };
        const QString shortPdf = print(QStringLiteral("Ada"), QStringLiteral("short.pdf"));
        const QString longPdf = print(QString(32767, u'M'), QStringLiteral("long.pdf"));
        QVERIFY(!shortPdf.isEmpty() && !longPdf.isEmpty());
        QCOMPARE(pdfPageCount(longPdf), 1);
        // The hidden lines' text is in the PDF too, but no more than the cut leaves.
        const QString text = pdfText(longPdf);
        // The ellipsis proves that the text was cut, and not just clipped by the style.
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
        // The rest of the page has no capital M, so each one counted comes from the field.
        QVERIFY2(text.count(u'M') <= ReportGenerator::textFieldCharacters, qPrintable(text));
        // Three lines of a 40 % column below the short field's one.
        const double lineHeight = pdfWordBox(shortPdf, QStringLiteral("Afterwards")).top()
                                  - pdfWordBox(shortPdf, QStringLiteral("Ada")).top();
        // Going from one line to three moves the following paragraph down by two lines; the limit
        // of 2.5 leaves half a line for rounding. The distance from "Ada" to "Afterwards" serves
        // as the measure and must be above 0, or the limit would mean nothing.
        const double moved = pdfWordBox(longPdf, QStringLiteral("Afterwards")).top()
                             - pdfWordBox(shortPdf, QStringLiteral("Afterwards")).top();
        QVERIFY2(lineHeight > 0 && moved <= 2.5 * lineHeight, qPrintable(QStringLiteral("%1 %2").arg(moved).arg(lineHeight)));
    }

    void patchBasePath_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");

        const QString base = QStringLiteral("/tmp/report-1");
        // Single quotes come back as double quotes, so the result is uniform whatever the template
        // used.
        QTest::newRow("single quotes") << "<img src='graph0.png'/>" << base
                                       << R"(<img src="file:///tmp/report-1/graph0.png"/>)";
        QTest::newRow("style sheet and subfolder")
            << R"(<link href="report.css"/><img src="pictures/logo.png"/>)" << base
            << R"(<link href="file:///tmp/report-1/report.css"/><img src="file:///tmp/report-1/pictures/logo.png"/>)";
        QTest::newRow("blanks around the equals sign") << R"(<img src = "a.png"/>)" << base
                                                        << R"(<img src="file:///tmp/report-1/a.png"/>)";
        const QString absolute = R"(<img src="https://x/a.png"/><img src='http://x/b.png'/>)"
                                 R"(<a href="file:///c.png"/><img src="/d.png"/>)";
        // A value with a scheme or a leading slash already says where it points, so the output
        // must equal the input.
        QTest::newRow("absolute values stay") << absolute << base << absolute;
        QTest::newRow("case-sensitive") << R"(<img SRC="a.png"/>)" << base << R"(<img SRC="a.png"/>)";
        // An empty value stays empty; with the base in front it would point to the folder itself.
        QTest::newRow("empty value stays") << R"(<img src=""/>)" << base << R"(<img src=""/>)";
        // The base is used as plain text: \1 and $0 must not be read as group references in a
        // replacement. As a URL the backslash becomes %5C, while the blank and the dollar sign
        // stay.
        QTest::newRow("base with blanks and pattern characters")
            << R"(<img src="a.png"/>)" << QStringLiteral("/tmp/my report/\\1$0")
            << R"(<img src="file:///tmp/my report/%5C1$0/a.png"/>)";
    }

    void patchBasePath()
    {
        QFETCH(QString, html);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(m_generator->patchHtmlBasePath(html, base), expected);
    }

    // The whole road with the real printer: values, style sheet and picture reach the PDF.
    void printsPdf()
    {
        QVERIFY2(!ReportGenerator::printerProgram().isEmpty(), "wkhtmltopdf is not installed");
        const QString output = fixture(QStringLiteral("report.pdf"));
        // An older report lies at the output path, so a pass also shows that it is replaced.
        QVERIFY(writeText(output, "an older report"));

        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        run(output);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);

        QVERIFY(ovt::test::readFile(output).startsWith("%PDF"));
        const QString text = pdfText(output);
        // Made from "Patient:", the prefix blank, "Doe", the suffix " mm" and " end". The blanks
        // are written as &#32; in the template and must survive loading it.
        QVERIFY2(text.contains(QLatin1String("Patient: Doe mm end")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Note: <b>bold</b>")), qPrintable(text));
        QCOMPARE(pdfImageCount(output), 1);
        QVERIFY(!m_workDir.exists());
    }

    // The window goes on while the printer runs: the completion comes from the event loop, with the
    // same PDF, and a report asked for meanwhile waits for the one printing.
    void printsInTheBackground()
    {
        // The script reads the whole page, waits 0.3 seconds and then writes a PDF header. The
        // pause keeps the first print running while the second report is asked for.
        m_generator->setPrinterProgramOverride(
            writePrinter(m_fixture->path(), "cat > \"$PWD/page.html\"; sleep 0.3; echo '%PDF-1.4' > \"${15}\""));
        const QString output = fixture(QStringLiteral("report.pdf"));
        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        m_generator->generateAsync(output, m_template, m_style, m_pictures, m_workDir, values());
        // Right after the call the print is under way, nothing is reported, and the work folder is
        // still there because the printer reads from it.
        QVERIFY(m_generator->isPrinting());
        QVERIFY(spy.isEmpty());
        QVERIFY(m_workDir.exists());

        const QString second = fixture(QStringLiteral("second.pdf"));
        QDir secondDir = ReportGenerator::createTempReportDir();
        // This blocking call comes while the first print runs. By the time it returns both reports
        // are complete, and the first has sent its signal before the second.
        m_generator->generate(second, m_template, m_style, m_pictures, secondDir, values());
        QVERIFY(!m_generator->isPrinting());
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QVERIFY(ovt::test::readFile(output).startsWith("%PDF"));
        QVERIFY(ovt::test::readFile(second).startsWith("%PDF"));
        QVERIFY(!m_workDir.exists());
        QVERIFY(!secondDir.exists());

        // The first run removed the folder, so the third needs its own.
        m_workDir = ReportGenerator::createTempReportDir();
        QVERIFY(runInBackground(output, spy));
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.at(2).at(0).toBool(), true);
        QVERIFY(!m_generator->isPrinting());
    }

    void printsPdfInTheBackground()
    {
        QVERIFY2(!ReportGenerator::printerProgram().isEmpty(), "wkhtmltopdf is not installed");
        const QString output = fixture(QStringLiteral("report.pdf"));
        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        // The same content checks as in printsPdf, on the asynchronous road with the real printer.
        QVERIFY(runInBackground(output, spy));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        const QString text = pdfText(output);
        QVERIFY2(text.contains(QLatin1String("Patient: Doe mm end")), qPrintable(text));
        QCOMPARE(pdfImageCount(output), 1);
        QVERIFY(!m_workDir.exists());
    }

    void keepsFolderForInspection()
    {
        // The flag makes the generator keep the work folder, write debug.html into it and log
        // where it is.
        ConfigFlags::set(QStringLiteral("DEBUG_HTM_PDF_REPORT"), true);
        const QString output = fixture(QStringLiteral("report.pdf"));
        m_generator->setPrinterProgramOverride(writePrinter(m_fixture->path(), "echo '%PDF-1.4' > \"${15}\""));

        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        ovt::test::MessageCatcher catcher;
        run(output);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);

        // The log names the canonical path, with symbolic links resolved, so the test asks for the
        // same form.
        QVERIFY(catcher.contains(QLatin1String("PDF Report Folder: ") + m_workDir.canonicalPath()));
        QVERIFY(QFile::exists(m_workDir.filePath(QStringLiteral("report.css"))));
        QVERIFY(QFile::exists(m_workDir.filePath(QStringLiteral("pictures/dot.png"))));
        // The page as filled, before its paths were made absolute.
        const QByteArray debugHtml = ovt::test::readFile(m_workDir.filePath(QStringLiteral("debug.html")));
        // The template has this path in single quotes; writing the document out again turns them
        // into double ones. The path is still relative, so the folder can be looked at after it is
        // moved.
        QVERIFY(debugHtml.contains(R"(src="pictures/dot.png")"));
        QVERIFY(debugHtml.contains("Patient: Doe mm"));
        // Escaping the opening bracket is enough to keep the value from becoming an element; the
        // closing one is written as it is.
        QVERIFY(debugHtml.contains("&lt;b>bold&lt;/b>"));
    }

    // Template, style sheet and pictures out of Qt resources; their copies are read-only and
    // still go with the work folder.
    void fromResources_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("pictures");
        QTest::newRow("folder removed") << false << ":/reportfixture/pictures";
        QTest::newRow("folder kept, pictures path with a slash") << true << ":/reportfixture/pictures/";
    }

    void fromResources()
    {
        QFETCH(bool, keep);
        QFETCH(QString, pictures);
        // With the flag off the read-only copies must be removable, and with it on they can be
        // inspected.
        ConfigFlags::set(QStringLiteral("DEBUG_HTM_PDF_REPORT"), keep);
        const QString output = fixture(QStringLiteral("institute.pdf"));

        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        m_generator->generate(output, QStringLiteral(":/reportfixture/report.xhtml"),
                              QStringLiteral(":/reportfixture/report.css"), pictures,
                              m_workDir, {{QStringLiteral("institute"), QStringLiteral("Clinic North")}});
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(pdfText(output).contains(QLatin1String("Institute: Clinic North")));
        QCOMPARE(m_workDir.exists(), keep);
        if (keep) {
            // The files must lie directly in "pictures", also when the given path ends in a slash.
            QCOMPARE(QDir(m_workDir.filePath(QStringLiteral("pictures"))).entryList(QDir::Files),
                     (QStringList{"logo.svg", "note.txt"}));
            QVERIFY(QFile::exists(m_workDir.filePath(QStringLiteral("report.css"))));
        }
    }

    // The printer's call: arguments as a list, the page on standard input, the work folder as its
    // working directory.
    void printerCall()
    {
        // The blank and the semicolon would split the path or start another command if the call
        // went through a shell.
        const QString output = fixture(QStringLiteral("out dir/report; rm -rf x.pdf"));
        QVERIFY(QDir().mkpath(fixture(QStringLiteral("out dir"))));
        // The recordings go to a folder beside the work folder, since that one is gone when they
        // are read.
        const QString calls = fixture(QStringLiteral("calls"));
        QVERIFY(QDir().mkpath(calls));
        // Writes each argument on its own line, then the working directory, then the page from
        // standard input. pwd -P resolves symbolic links, to match the canonical path taken below.
        const QByteArray script = "for a in \"$@\"; do echo \"$a\"; done > '" + calls.toUtf8() + "/args'\n"
                                  "pwd -P > '" + calls.toUtf8() + "/cwd'\n"
                                  "cat > '" + calls.toUtf8() + "/page'\n"
                                  "echo '%PDF-1.4' > \"${15}\"";
        m_generator->setPrinterProgramOverride(writePrinter(m_fixture->path(), script));
        // Taken before the run: afterwards the folder no longer exists, and canonicalPath() of a
        // missing folder is empty.
        const QString workPath = m_workDir.canonicalPath();

        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        run(output);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);

        // The lone "-" tells the printer to read the page from standard input. The output is the
        // fifteenth argument, which is why the scripts in these tests write to ${15}.
        const QStringList expected{"--enable-local-file-access", "--page-size", "A4", "--orientation", "Portrait",
                                   "--margin-top", "10mm", "--margin-bottom", "10mm", "--margin-left", "10mm",
                                   "--margin-right", "10mm", "-", output};
        QCOMPARE(QString::fromUtf8(ovt::test::readFile(calls + QLatin1String("/args"))).split(u'\n', Qt::SkipEmptyParts),
                 expected);
        QCOMPARE(ovt::test::readFile(calls + QLatin1String("/cwd")).trimmed(), workPath.toUtf8());
        const QByteArray page = ovt::test::readFile(calls + QLatin1String("/page"));
        // absolutePath() works on the text of the path alone, so it still answers after the folder
        // has been removed.
        const QByteArray base = QUrl::fromLocalFile(m_workDir.absolutePath()).toString().toUtf8();
        QVERIFY2(page.contains("src=\"" + base + "/pictures/dot.png\""), page.constData());
        QVERIFY(page.contains("href=\"" + base + "/report.css\""));
        QVERIFY(QFile::exists(output));
        QVERIFY(!m_workDir.exists());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("templateContent");
        QTest::addColumn<QByteArray>("printer");
        QTest::addColumn<Output>("outputKind");
        QTest::addColumn<QString>("logged");

        const QByteArray good(reportTemplate);
        // An empty printer column selects the real printer in checkFailure.
        const QByteArray real;
        QTest::newRow("template not well-formed")
            << QByteArray("<html><body><p>open</body></html>") << real << Output::Plain
            << "Failed to load the report template for reading.";
        QTest::newRow("a folder in the way of the output")
            << good << real << Output::DirectoryInTheWay << "cannot replace";
        // An output that exists must be cleared away before printing, and it is this step that
        // fails in the rows logging "cannot replace". Where there is nothing to clear, the missing
        // PDF is noticed after the print instead.
        QTest::newRow("read-only output") << good << real << Output::ReadOnlyFile << "cannot replace";
        QTest::newRow("read-only file system, output exists")
            << good << real << Output::ReadOnlySystemFile << "cannot replace";
        QTest::newRow("read-only file system, new output")
            << good << real << Output::ReadOnlySystem << "left no PDF";
        QTest::newRow("output folder missing: no PDF left") << good << real << Output::MissingFolder << "left no PDF";
        // The message joins what the script wrote to standard error with what it wrote to standard
        // output: "page broke", the line end, a blank and "progress".
        QTest::newRow("printer exits with an error")
            << good << QByteArray("echo 'page broke' >&2; echo progress; exit 3") << Output::Plain
            << "wkhtmltopdf failed: page broke\n progress";
        // The script kills its own shell, so the printer ends by a signal and not by an exit code.
        QTest::newRow("printer crashes") << good << QByteArray("kill -9 $$") << Output::Plain << "wkhtmltopdf failed:";
        // exec puts sleep in the place of the shell, so stopping the printer stops sleep itself
        // and leaves no child behind.
        QTest::newRow("printer hangs") << good << QByteArray("exec sleep 60") << Output::Plain << "stopped after 300 ms";
        QTest::newRow("printer cannot start") << good << QByteArray("-") << Output::Plain << "cannot start";
    }

    void failures() { checkFailure(false); }

    // The rows are shared, so a case added to failures_data is tested both ways.
    void backgroundFailures_data() { failures_data(); }

    // The same failures told the same way, once the printer has ended or could not start.
    void backgroundFailures() { checkFailure(true); }

    void failedPrintKeptForInspection()
    {
        ConfigFlags::set(QStringLiteral("DEBUG_HTM_PDF_REPORT"), true);
        // The printer fails without a message. The page it was given must still be there, since a
        // failed print is when someone wants to look at it.
        m_generator->setPrinterProgramOverride(writePrinter(m_fixture->path(), "exit 1"));
        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        run(fixture(QStringLiteral("report.pdf")));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(QFile::exists(m_workDir.filePath(QStringLiteral("debug.html"))));
    }

    // Without a work folder nothing is printed and nothing removed: above all not the current folder.
    void noWorkFolder()
    {
        // A temporary folder becomes the current one, so a wrong recursive delete would hit this
        // folder and its marker, not the real working directory.
        QTemporaryDir current;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        QVERIFY(writeText(current.filePath(QStringLiteral("marker")), "x"));

        // An empty path means the current directory, the very folder that must stay untouched.
        QDir none{QString()};
        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        m_generator->generate(fixture(QStringLiteral("report.pdf")), m_template, m_style, m_pictures, none, values());
        // Restored before the checks, because a failing check returns at once and would leave the
        // later tests in a folder that is about to be deleted.
        QDir::setCurrent(previous);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(QFile::exists(current.filePath(QStringLiteral("marker"))));
        QVERIFY(!QFile::exists(fixture(QStringLiteral("report.pdf"))));
    }

    void workFoldersAreUnique()
    {
        QDir other = ReportGenerator::createTempReportDir();
        QVERIFY(other.exists());
        // Two reports at the same time must not share a folder, since the end of one deletes its
        // own.
        QVERIFY(other.absolutePath() != m_workDir.absolutePath());
        QVERIFY(other.absolutePath().startsWith(QDir::tempPath()));
        QVERIFY(other.isEmpty());
        other.removeRecursively();
    }

    // The preview's module sits beside the common library; one that does not load shows nothing.
    void previewModule_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("logged");
        // An empty message stands for success: previewModule expects a document exactly when there
        // is nothing to log.
        QTest::newRow("beside the library") << pdfpreview::moduleFile() << QString();
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libOVT_PdfPreview.so") << QStringLiteral("could not be loaded");
        // This library is there and loads, but lacks the function that is looked up, which is a
        // different failure from a missing file.
        QTest::newRow("without the preview")
            << QCoreApplication::applicationDirPath() + QStringLiteral("/libOVT_Common.so") << QStringLiteral("lacks ovt_loadPdf");
    }

    void previewModule()
    {
        QFETCH(QString, module);
        QFETCH(QString, logged);
        QCOMPARE(pdfpreview::moduleFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/libOVT_PdfPreview.so"));
        // Two pages.
        const QString pdf = fixture(QStringLiteral("two.pdf"));
        {
            // The file is complete only when the writer is gone, hence the block; the painter is
            // declared after it and so ends first. One page exists from the start, and newPage()
            // adds the second.
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            writer.newPage();
        }
        ovt::test::MessageCatcher catcher;
        QPdfDocument* document = pdfpreview::load(pdf, module);
        QCOMPARE(document != nullptr, logged.isEmpty());
        if (document)
            QCOMPARE(document->pageCount(), 2);
        // load hands the document to its caller. After a failure the pointer is null, and deleting
        // it does nothing.
        delete document;
        if (!logged.isEmpty()) {
            QVERIFY(catcher.contains(QStringLiteral("The module ") + module));
            QVERIFY(catcher.contains(logged));
        }
    }

    void preview_data()
    {
        QTest::addColumn<bool>("realPrinter");
        QTest::addColumn<QList<bool>>("outcomes");
        QTest::addColumn<int>("pages");

        QTest::newRow("printed report") << true << QList<bool>{true} << 1;
        // Two signals are expected: true for the print, which did leave a file, and then false
        // because that file cannot be opened for the preview.
        QTest::newRow("unreadable PDF") << false << QList<bool>{true, false} << 0;
    }

    void preview()
    {
        QFETCH(bool, realPrinter);
        QFETCH(QList<bool>, outcomes);
        QFETCH(int, pages);

        ConfigFlags::set(QStringLiteral("ENABLE_PDF_REPORT_PREVIEW"), true);
        if (!realPrinter)
            m_generator->setPrinterProgramOverride(writePrinter(m_fixture->path(), "echo 'not a PDF' > \"${15}\""));
        int shownPages = 0;
        // The presenter owns the document it is given and deletes it. It is not called for an
        // unreadable PDF, so shownPages keeps its 0.
        m_generator->setPreviewPresenter([&shownPages](QPdfDocument* document) {
            shownPages = document->pageCount();
            delete document;
        });

        QSignalSpy spy(m_generator, &ReportGenerator::completed);
        ovt::test::MessageCatcher catcher;
        run(fixture(QStringLiteral("report.pdf")));
        QList<bool> seen;
        // The order of the signals counts as well as their values, so they are collected into a
        // list and compared as a whole.
        for (const QList<QVariant>& emitted : std::as_const(spy))
            seen.append(emitted.at(0).toBool());
        QCOMPARE(seen, outcomes);
        QCOMPARE(shownPages, pages);
        QCOMPARE(catcher.contains(QLatin1String("Could not load PDF for preview")), pages == 0);
    }

    void oneProcessWideGenerator()
    {
        QList<QFuture<ReportGenerator*>> calls;
        // Eight calls from pool threads may race to make the first instance; they must still agree
        // on one.
        for (int i = 0; i < 8; ++i)
            calls.append(QtConcurrent::run(&ReportGenerator::reportGenerator));
        for (QFuture<ReportGenerator*>& call : calls)
            QCOMPARE(call.result(), ReportGenerator::reportGenerator());
        // Needed besides the comparison, because null pointers would be equal to each other too.
        QVERIFY(ReportGenerator::reportGenerator());
    }
};

OVT_TEST_MAIN(TestReportGenerator)
#include "tst_reportgenerator.moc"
