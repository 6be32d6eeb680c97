#pragma once

#include "ovt_common_global.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDomDocument;
class QPdfDocument;
class QProcess;
class QTimer;

// Prints a report template (well-formed XHTML whose `value` elements mark the places of the values)
// filled with a map of report values to PDF with wkhtmltopdf. The style sheet and pictures are
// gathered in a report work folder, which goes once the report is done. One generator serves the
// process; one report at a time, on the calling thread, which generate() blocks while the printer
// runs (at most printTimeout() long) and generateAsync() leaves running. An element of the class
// "textField" holds record text (names, addresses, tags): it shows at most textFieldLines lines,
// elided after them.
class OVT_COMMON_EXPORT ReportGenerator : public QObject
{
    Q_OBJECT

public:
    // Shows a loaded preview document and takes it over.
    using PreviewPresenter = std::function<void(QPdfDocument* document)>;

    static constexpr int defaultPrintTimeoutMs = 120000;
    static constexpr int textFieldLines = 3;
    // A field's text is cut to the length of one record text beforehand: the printer's line clamp
    // hides the lines after the last shown, yet still writes their text into the PDF.
    static constexpr int textFieldCharacters = 256;

    explicit ReportGenerator(QObject* parent = nullptr);

    // The process-wide generator, made on first use.
    static ReportGenerator* reportGenerator();

    // A new, uniquely named folder in the temporary folder that stays until removed; a QDir of an
    // empty path when none could be made, which generate() refuses without removing anything.
    static QDir createTempReportDir();
    // Whether `dir` is a work folder that can be filled and later removed: never the current folder,
    // which is what a QDir of an empty path stands for.
    static bool isUsableWorkDir(const QDir& dir);

    // The wkhtmltopdf program: "wkhtmltopdf/wkhtmltopdf" in the program's folder when it is there,
    // otherwise the one on PATH; empty when there is none.
    static QString printerProgram();

    // Emits completed() before it returns. Paths may be files or Qt resources.
    void generate(QString outputPdf, QString templatePath, QString stylePath, QString imagesPath, QDir& workDir,
                  const QVariantMap& values);
    // The same report, returning once the printer runs: completed() follows from the event loop when it
    // ends (or before this returns when it cannot start). A report asked for while one prints waits
    // for that one to end first.
    void generateAsync(QString outputPdf, QString templatePath, QString stylePath, QString imagesPath,
                       QDir& workDir, const QVariantMap& values);
    bool isPrinting() const { return m_printer != nullptr; }
    // Waits for a report printing in the background and ends it (its completed() included), so that
    // reports stay one at a time; nothing without one.
    void finishPrinting();

    static bool loadXmlTemplate(QString path, QDomDocument& doc);
    // Replaces every `value` element whose `keyForValue` is in `values` by a text node: prefix, the
    // value as text, suffix. Values are text, never markup.
    static bool fillDocumentWithMapValues(QDomDocument& doc, const QVariantMap& values);
    // Every text field's text cut to textFieldCharacters (an ellipsis ends a cut one), and the style
    // that clamps the text fields to their lines added to the page's head.
    static void boundTextFields(QDomDocument& doc);
    // Relative src and href values become file URLs inside basePath.
    QString patchHtmlBasePath(const QString& html, const QString& basePath);
    bool generatePdf(const QString& html);
    void generatePdfWithPreview();

    // Seams for tests: another printer program (empty: printerProgram()), a shorter time-out, and a
    // preview that shows nothing (null: the PDF view window).
    void setPrinterProgramOverride(const QString& program) { m_programOverride = program; }
    void setPrintTimeout(int msecs) { m_printTimeoutMs = msecs; }
    int printTimeout() const { return m_printTimeoutMs; }
    void setPreviewPresenter(PreviewPresenter presenter) { m_previewPresenter = std::move(presenter); }

signals:
    void completed(bool result);

public slots:
    void slotHandlePagePrinted();

private:
    // The filled page with its base path set, and the work folder gathered; empty, with completed(false)
    // emitted, when the template cannot be filled.
    QString prepare(const QString& outputPdf, const QString& templatePath, const QString& stylePath,
                    const QString& imagesPath, QDir& workDir, const QVariantMap& values);
    // Starts the printer on `html`; false, with completed(false) emitted, when it cannot start.
    bool startPrinter(QProcess& process, const QString& html);
    // Checks what the ended printer left and ends the report.
    bool printerSucceeded(QProcess& process);
    void printerFinished();
    void printerTimedOut();
    // Keeps or removes the work folder and emits completed(result).
    void endReport(bool result);
    void removeWorkDir();

    QString m_outputPdf;
    QDir m_workDir{QString()};
    QString m_programOverride;
    int m_printTimeoutMs = defaultPrintTimeoutMs;
    PreviewPresenter m_previewPresenter;
    QProcess* m_printer = nullptr;
    QTimer* m_printTimer = nullptr;
};
