#pragma once

// Reading printed reports back with Poppler's tools (Debian's poppler-utils).

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ovt::test {

// The standard output of a program run to its end (at most 60 s); empty when it does not start, does not
// end in time or ends with an error.
QString toolOutput(const QString& program, const QStringList& arguments);

// The PDF's text as pdftotext gives it (`options` before the file, e.g. "-layout"), white space simplified.
QString pdfText(const QString& pdf, const QStringList& options = {});

// The number of pages pdfinfo gives; -1 when it tells none.
int pdfPageCount(const QString& pdf);

// The text of each page, in order, white space simplified.
QStringList pdfPageTexts(const QString& pdf);

// The rows pdfimages -list gives after its two heading lines: one per picture, soft masks included.
int pdfImageCount(const QString& pdf);

// The pixel sizes of the pictures (rows of type "image"), in page order.
QList<QSize> pdfImageSizes(const QString& pdf);

// A word of the PDF's text and where it stands: page from 1, box in points from the page's top left.
struct PdfWord
{
    QString text;
    int page = 0;
    QRectF box;
};

// The words as pdftotext -bbox gives them, in its order.
QList<PdfWord> pdfWords(const QString& pdf);

// The box of the first word that is `word`; an empty box when there is none.
QRectF pdfWordBox(const QString& pdf, const QString& word);

} // namespace ovt::test
