/*
 * Runs command line tools and parses what they print. Everything goes through toolOutput(), whose
 * empty string on failure passes through the parsers as no lines or no matches, so a failed run
 * ends as an empty result, a count of 0 or, for the page count, -1. Each call starts its tool
 * afresh; nothing is cached.
 */
#include "ovt_pdftext.h"

#include <QProcess>
#include <QRegularExpression>

namespace ovt::test {

namespace {

QStringList pdfImageRows(const QString& pdf)
{
    // The first two lines are the table's headings; with no output the list is simply empty.
    return toolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
        .split(u'\n', Qt::SkipEmptyParts)
        .mid(2);
}

} // namespace

QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, so one test covers a
    // missing tool and a timeout.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf, const QStringList& options)
{
    // The final "-" sends the text to standard output instead of a file beside the PDF.
    return toolOutput(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")}).simplified();
}

int pdfPageCount(const QString& pdf)
{
    const QStringList lines = toolOutput(QStringLiteral("pdfinfo"), {pdf}).split(u'\n');
    for (const QString& line : lines) {
        // Skips the six characters of "Pages:", so "Pages:   3" gives 3.
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QStringList pdfPageTexts(const QString& pdf)
{
    QStringList pages;
    const int count = pdfPageCount(pdf);
    // A page count of -1 skips the loop and gives an empty list. Equal first and last page options
    // limit each run to one page.
    for (int page = 1; page <= count; ++page) {
        const QString number = QString::number(page);
        pages << pdfText(pdf, {QStringLiteral("-f"), number, QStringLiteral("-l"), number});
    }
    return pages;
}

int pdfImageCount(const QString& pdf)
{
    return int(pdfImageRows(pdf).size());
}

QList<QSize> pdfImageSizes(const QString& pdf)
{
    // Columns: page, num, type, width, height, ...
    QList<QSize> sizes;
    for (const QString& row : pdfImageRows(pdf)) {
        // Collapsing the padding first gives each column a fixed index: "1 0 image 640 480" yields
        // 640 by 480. Soft masks carry another type and are left out, so this list can be shorter
        // than pdfImageCount().
        const QStringList columns = row.simplified().split(u' ');
        if (columns.size() > 4 && columns.at(2) == QLatin1String("image"))
            sizes << QSize(columns.at(3).toInt(), columns.at(4).toInt());
    }
    return sizes;
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    // One pattern matches both page starts and words, so the matches come in document order and a
    // word belongs to the page counted last.
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const QString html = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    int page = 0;
    QRegularExpressionMatchIterator it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.append({match.captured(5), page, QRectF(topLeft, bottomRight)});
    }
    return words;
}

QRectF pdfWordBox(const QString& pdf, const QString& word)
{
    for (const PdfWord& found : pdfWords(pdf)) {
        // Whole words only, with case: "Report" does not match "Report:".
        if (found.text == word)
            return found.box;
    }
    return QRectF();
}

} // namespace ovt::test
