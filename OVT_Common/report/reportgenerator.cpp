/*
 * Fills an XHTML template with values, pipes the page to wkhtmltopdf and tells the outcome through
 * completed(). generate() and generateAsync() share prepare() and startPrinter(); the first waits
 * for the process in place, the second leaves its end to printerFinished() or printerTimedOut().
 * m_outputPdf and m_workDir describe the current report, so a print still running is finished
 * before prepare() overwrites them. Once the page is prepared, the print ends in endReport(),
 * which clears the work folder away unless debugging is on and then emits completed().
 */
#include "report/reportgenerator.h"

#include "report/pdfpreview.h"

#include "services/ovt_processwide.h"
#include "settings/configflags.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

bool flagOn(const char* name)
{
    return ConfigFlags::isOn(QLatin1String(name));
}

// When on, prepare() also writes debug.html and endReport() leaves the work folder in place.
bool debugReport()
{
    return flagOn("DEBUG_HTM_PDF_REPORT");
}

// Every relative value of `attribute` (one not starting with http:, https:, file: or a slash)
// prefixed with `base`, in double quotes. Built up match by match, so that the base is never read as a
// replacement pattern.
QString patchAttribute(const QString& html, const QString& attribute, const QString& base)
{
    const QRegularExpression pattern(attribute
                                     + QLatin1String(R"(\s*=\s*["']((?!http:|https:|file:|/)[^"']+)["'])"));
    QString result;
    result.reserve(html.size());
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(html).mid(last, match.capturedStart() - last);
        result += attribute;
        result += QLatin1String("=\"");
        result += base;
        result += match.capturedView(1);
        result += u'"';
        last = match.capturedEnd();
    }
    result += QStringView(html).mid(last);
    return result;
}

// The elements below `root` (itself included) whose class list names `className`, in document order.
void collectByClass(const QDomElement& root, const QString& className, QList<QDomElement>& found)
{
    // Whole class names are compared, so "wide textField" matches and "textFieldWide" does not.
    if (root.attribute(QStringLiteral("class")).split(u' ', Qt::SkipEmptyParts).contains(className))
        found.append(root);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collectByClass(child, className, found);
}

// The text nodes below `node`, in document order.
void collectTexts(const QDomNode& node, QList<QDomText>& texts)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            texts.append(child.toText());
        else
            collectTexts(child, texts);
    }
}

// `text` with a line break allowed after every `run` characters of a word longer than that: the
// printer sizes a table column by its longest word, so that one long word would widen the page.
QString breakableWords(const QString& text, int run)
{
    // With a run of 20, a word of 45 characters gets a zero-width space before its 21st and 41st
    // characters, giving pieces of 20, 20 and 5; a word of exactly 20 stays whole. The run must be
    // above zero, since it is a divisor here.
    QString result;
    result.reserve(text.size() + text.size() / run);
    int inWord = 0;
    for (const QChar c : text) {
        inWord = c.isSpace() ? 0 : inWord + 1;
        if (inWord > run) {
            result += QChar(0x200B);
            inWord = 1;
        }
        result += c;
    }
    return result;
}

// The field's text nodes keep `budget` characters between them, the markup around them as it is.
void cutText(const QDomElement& field, int budget)
{
    constexpr int longestWord = 20;
    QList<QDomText> texts;
    collectTexts(field, texts);
    // QDomText is a handle to the node in the document, so setData() changes the page itself. With
    // a budget of 256 and texts of 200, 100 and 10 characters, the first stays whole, the second
    // keeps 56 and gets an ellipsis, and the third is emptied. Sizes are taken before the break
    // characters go in, so those do not use up the budget.
    for (QDomText& text : texts) {
        const QString data = text.data();
        if (data.size() <= budget) {
            budget -= int(data.size());
            text.setData(breakableWords(data, longestWord));
            continue;
        }
        text.setData(budget > 0 ? breakableWords(data.left(budget), longestWord) + QChar(0x2026) : QString());
        budget = 0;
    }
}

} // namespace

ReportGenerator::ReportGenerator(QObject* parent) : QObject(parent) {}

bool ReportGenerator::isUsableWorkDir(const QDir& dir)
{
    const QString path = dir.path();
    return !path.isEmpty() && path != QLatin1String(".") && dir.exists();
}

ReportGenerator* ReportGenerator::reportGenerator()
{
    static QMutex mutex;
    // Held over both the check and the installation, so that two first calls from different
    // threads cannot each install a generator.
    QMutexLocker lock(&mutex);
    if (!ovt::ProcessWide<ReportGenerator>::get())
        ovt::ProcessWide<ReportGenerator>::install(nullptr, nullptr, nullptr);
    return ovt::ProcessWide<ReportGenerator>::get();
}

QDir ReportGenerator::createTempReportDir()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        qWarning().noquote() << "ReportGenerator::createTempReportDir: no report folder:" << dir.errorString();
        return QDir(QString());
    }
    // Otherwise the folder would vanish with the local object on return. From here on the caller
    // has to see to it, normally by passing it to generate() or generateAsync(), which remove it
    // at the report's end.
    dir.setAutoRemove(false);
    return QDir(dir.path());
}

QString ReportGenerator::printerProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/wkhtmltopdf/wkhtmltopdf");
    const QFileInfo info(beside);
    // A bundled file without execute permission is passed over in favour of the one on PATH.
    if (info.isFile() && info.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
}

void ReportGenerator::generate(QString outputPdf, QString templatePath, QString stylePath, QString imagesPath,
                               QDir& workDir, const QVariantMap& values)
{
    // Has to come before prepare(), which replaces the output path and work folder that the end of
    // a running print still reads.
    finishPrinting();
    const QString html = prepare(outputPdf, templatePath, stylePath, imagesPath, workDir, values);
    if (!html.isEmpty() && generatePdf(html) && flagOn("ENABLE_PDF_REPORT_PREVIEW"))
        generatePdfWithPreview();
}

void ReportGenerator::generateAsync(QString outputPdf, QString templatePath, QString stylePath, QString imagesPath,
                                    QDir& workDir, const QVariantMap& values)
{
    finishPrinting();
    const QString html = prepare(outputPdf, templatePath, stylePath, imagesPath, workDir, values);
    if (html.isEmpty())
        return;
    auto* process = new QProcess(this);
    // On failure startPrinter() has already emitted completed(false), so nothing is emitted here.
    // The process has no connections to this object yet and can be deleted at once.
    if (!startPrinter(*process, html)) {
        delete process;
        return;
    }
    m_printer = process;
    connect(process, &QProcess::finished, this, &ReportGenerator::printerFinished);
    // Made with the first background print and reused afterwards. It therefore exists whenever
    // m_printer is set between calls, which is why printerFinished() and finishPrinting() use it
    // without a null check.
    if (!m_printTimer) {
        m_printTimer = new QTimer(this);
        m_printTimer->setSingleShot(true);
        connect(m_printTimer, &QTimer::timeout, this, &ReportGenerator::printerTimedOut);
    }
    m_printTimer->start(m_printTimeoutMs);
}

QString ReportGenerator::prepare(const QString& outputPdf, const QString& templatePath, const QString& stylePath,
                                 const QString& imagesPath, QDir& workDir, const QVariantMap& values)
{
    m_outputPdf = outputPdf;
    m_workDir = workDir;
    if (!isUsableWorkDir(m_workDir)) {
        qWarning().noquote() << "ReportGenerator::generate: no report folder for" << outputPdf;
        // Forgets the refused folder, so that a later removeWorkDir() finds nothing to remove.
        m_workDir = QDir(QString());
        emit completed(false);
        return {};
    }

    QDomDocument doc;
    // A template that cannot be read or filled ends the report here, and the folder goes even when
    // debugging is on, as endReport() is not involved.
    if (!loadXmlTemplate(templatePath, doc) || !fillDocumentWithMapValues(doc, values)) {
        removeWorkDir();
        emit completed(false);
        return {};
    }
    // Runs after the filling, so that the inserted values are cut too and not just the template's
    // own text.
    boundTextFields(doc);

    // Style sheet and pictures are optional: a missing one does not stop the report. Each keeps
    // its name inside the work folder, because the template's relative links are resolved there:
    // pictures from /x/images/ land in "images", where src="images/logo.png" finds them.
    // Subfolders of the picture folder are not copied.
    const QFileInfo style(stylePath);
    if (style.isFile())
        QFile::copy(stylePath, m_workDir.filePath(style.fileName()));

    if (QFileInfo(imagesPath).isDir()) {
        // dirName(), not the file name: a path given with a trailing slash still names its folder.
        const QString target = m_workDir.filePath(QDir(imagesPath).dirName());
        QDir().mkpath(target);
        const QFileInfoList files = QDir(imagesPath).entryInfoList(QDir::Files, QDir::NoSort);
        for (const QFileInfo& file : files) {
            if (!QFile::copy(file.filePath(), target + u'/' + file.fileName()))
                qDebug().noquote() << "Error while copying " + file.filePath();
        }
    }

    // The debug copy is written before the base path is patched in, so its links stay relative to
    // the folder it lies in. The printer gets the patched text.
    const QString text = doc.toString(2);
    if (debugReport()) {
        QFile debugFile(m_workDir.canonicalPath() + QLatin1String("/debug.html"));
        if (debugFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            debugFile.write(text.toUtf8());
        else
            qDebug().noquote() << "ReportGenerator::generate: cannot write" << debugFile.fileName();
    }

    return patchHtmlBasePath(text, m_workDir.absolutePath());
}

bool ReportGenerator::loadXmlTemplate(QString path, QDomDocument& doc)
{
    doc.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Failed to open the report template: " + path;
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&file, &message, &line, &column)) {
        qDebug().noquote() << "Failed to load the report template for reading.";
        qDebug().noquote() << "Error" << QStringLiteral("%1:%2").arg(line).arg(column) << "-" << message;
        return false;
    }
    return true;
}

bool ReportGenerator::fillDocumentWithMapValues(QDomDocument& doc, const QVariantMap& values)
{
    if (doc.isNull())
        return false;

    // Collected first: replacing while walking the live list would skip elements.
    struct Placeholder
    {
        QDomElement element;
        QString text;
    };
    QList<Placeholder> placeholders;
    const QDomNodeList elements = doc.elementsByTagName(QStringLiteral("value"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        // An element without a key, or with a key that is not in the map, stays in the page
        // unchanged and does not count as a failure.
        if (!element.hasAttributes() || !element.hasAttribute(QStringLiteral("keyForValue")))
            continue;
        const auto value = values.constFind(element.attribute(QStringLiteral("keyForValue")));
        if (value != values.constEnd())
            placeholders.append({element, value->toString()});
    }

    for (const Placeholder& placeholder : placeholders) {
        // Prefix and suffix appear just where a value was found: prefix "Age: ", value 42 and
        // suffix " y" give "Age: 42 y". An empty value still gets both.
        QString text;
        if (placeholder.element.hasAttribute(QStringLiteral("prefix")))
            text = placeholder.element.attribute(QStringLiteral("prefix"));
        text += placeholder.text;
        if (placeholder.element.hasAttribute(QStringLiteral("suffix")))
            text += placeholder.element.attribute(QStringLiteral("suffix"));
        QDomNode parent = placeholder.element.parentNode();
        // As a text node the value is escaped when the document is written out, so a "<" in it
        // prints as a character and cannot open an element.
        if (parent.replaceChild(doc.createTextNode(text), placeholder.element).isNull()) {
            qDebug().noquote() << "ReportGenerator::fillDocumentWithMapValues: cannot replace the value"
                               << placeholder.element.attribute(QStringLiteral("keyForValue"));
            return false;
        }
    }
    return true;
}

void ReportGenerator::boundTextFields(QDomDocument& doc)
{
    QDomElement page = doc.documentElement();
    if (page.isNull())
        return;
    QList<QDomElement> fields;
    collectByClass(page, QStringLiteral("textField"), fields);
    for (const QDomElement& field : std::as_const(fields))
        cutText(field, textFieldCharacters);

    // A template without a head gets one as the page's first child, so that the style always has a
    // place.
    QDomElement head = page.firstChildElement(QStringLiteral("head"));
    if (head.isNull())
        head = page.insertBefore(doc.createElement(QStringLiteral("head")), page.firstChild()).toElement();
    QDomElement style = doc.createElement(QStringLiteral("style"));
    style.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
    // The printer's engine knows the line clamp in its prefixed form; a word longer than the line
    // breaks rather than widening the page.
    style.appendChild(doc.createTextNode(
        QStringLiteral(".textField { display: -webkit-box; -webkit-box-orient: vertical; -webkit-line-clamp: %1; "
                       "overflow: hidden; word-wrap: break-word; }")
            .arg(textFieldLines)));
    // Appended last, so that it wins over equally specific rules that stand earlier in the head.
    head.appendChild(style);
}

QString ReportGenerator::patchHtmlBasePath(const QString& html, const QString& basePath)
{
    const QString base = QUrl::fromLocalFile(QFileInfo(basePath).absoluteFilePath()).toString()
                         + u'/';
    return patchAttribute(patchAttribute(html, QStringLiteral("src"), base), QStringLiteral("href"), base);
}

// Relies on the output path and work folder that prepare() has set. Each way out has ended the
// report through endReport(), so the caller must not emit completed() for the print again.
bool ReportGenerator::generatePdf(const QString& html)
{
    QProcess process;
    if (!startPrinter(process, html))
        return false;
    // Bounded, so that a hanging printer cannot freeze the views for good.
    if (!process.waitForFinished(m_printTimeoutMs) && process.state() != QProcess::NotRunning) {
        // Reached just while the printer is still running: waitForFinished() also returns false
        // for a process that has already ended, and that case goes on to printerSucceeded()
        // instead.
        process.kill();
        process.waitForFinished(5000);
        qWarning().noquote() << "ReportGenerator::generatePdf: wkhtmltopdf stopped after" << m_printTimeoutMs
                             << "ms";
        endReport(false);
        return false;
    }
    return printerSucceeded(process);
}

bool ReportGenerator::startPrinter(QProcess& process, const QString& html)
{
    // An old PDF left in place could pass for the new one in printerSucceeded(), which checks that
    // a non-empty file exists.
    if (QFileInfo::exists(m_outputPdf) && !QFile::remove(m_outputPdf)) {
        qDebug().noquote() << "ReportGenerator::generatePdf: cannot replace" << m_outputPdf;
        endReport(false);
        return false;
    }

    const QString program = m_programOverride.isEmpty() ? printerProgram() : m_programOverride;
    if (program.isEmpty()) {
        qWarning() << "ReportGenerator::generatePdf: wkhtmltopdf not found beside the program nor on PATH";
        endReport(false);
        return false;
    }

    // The "-" makes wkhtmltopdf read the page from standard input, and the last argument is the
    // PDF to write. Local file access has to be enabled for the file URLs that patchHtmlBasePath()
    // put into the page.
    process.setProgram(program);
    process.setArguments({QStringLiteral("--enable-local-file-access"), QStringLiteral("--page-size"),
                          QStringLiteral("A4"), QStringLiteral("--orientation"), QStringLiteral("Portrait"),
                          QStringLiteral("--margin-top"), QStringLiteral("10mm"), QStringLiteral("--margin-bottom"),
                          QStringLiteral("10mm"), QStringLiteral("--margin-left"), QStringLiteral("10mm"),
                          QStringLiteral("--margin-right"), QStringLiteral("10mm"), QStringLiteral("-"),
                          m_outputPdf});
    process.setWorkingDirectory(m_workDir.absolutePath());
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(m_printTimeoutMs)) {
        qWarning().noquote() << "ReportGenerator::generatePdf: cannot start" << program << "-"
                             << process.errorString();
        endReport(false);
        return false;
    }
    process.write(html.toUtf8());
    // Marks the end of the page; without it the printer would go on waiting for input. QProcess
    // closes the channel after the buffered text has been written.
    process.closeWriteChannel();
    return true;
}

bool ReportGenerator::printerSucceeded(QProcess& process)
{
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qDebug().noquote() << "wkhtmltopdf failed:" << QString::fromLocal8Bit(process.readAllStandardError())
                           << QString::fromLocal8Bit(process.readAllStandardOutput());
        endReport(false);
        return false;
    }
    // A zero exit code alone is not enough: the report counts as printed when a non-empty file is
    // there as well.
    const QFileInfo pdf(m_outputPdf);
    if (!pdf.isFile() || pdf.size() == 0) {
        qWarning().noquote() << "ReportGenerator::generatePdf: wkhtmltopdf left no PDF at" << m_outputPdf;
        endReport(false);
        return false;
    }

    slotHandlePagePrinted();
    return true;
}

void ReportGenerator::printerFinished()
{
    // Taken first: a completion handler may start the next report. The process goes later, since
    // this may run inside its own signal.
    QProcess* process = std::exchange(m_printer, nullptr);
    if (!process)
        return;
    m_printTimer->stop();
    process->disconnect(this);
    // The object lives on until control is back in the event loop, so printerSucceeded() can still
    // read its exit status and output below.
    process->deleteLater();
    if (printerSucceeded(*process) && flagOn("ENABLE_PDF_REPORT_PREVIEW"))
        generatePdfWithPreview();
}

void ReportGenerator::printerTimedOut()
{
    QProcess* process = std::exchange(m_printer, nullptr);
    if (!process)
        return;
    // Disconnected before the kill, so that the process ending during the wait does not call
    // printerFinished().
    process->disconnect(this);
    process->deleteLater();
    process->kill();
    process->waitForFinished(5000);
    qWarning().noquote() << "ReportGenerator::generateAsync: wkhtmltopdf stopped after" << m_printTimeoutMs << "ms";
    endReport(false);
}

void ReportGenerator::finishPrinting()
{
    if (!m_printer)
        return;
    // waitForFinished() emits finished() itself; still connected, it would end the report from
    // inside the wait.
    m_printer->disconnect(this);
    // The print keeps its original limit: 30000 ms into a limit of 120000, at most 90000 more are
    // waited. remainingTime() is -1 for a stopped timer, which waitForFinished() would take as no
    // limit, hence the floor of 0.
    const int left = std::max(m_printTimer->remainingTime(), 0);
    if (m_printer->waitForFinished(left) || m_printer->state() == QProcess::NotRunning)
        printerFinished();
    else
        printerTimedOut();
}

void ReportGenerator::generatePdfWithPreview()
{
    QPdfDocument* document = pdfpreview::load(m_outputPdf);
    if (!document) {
        qWarning() << "Could not load PDF for preview";
        emit completed(false);
        return;
    }
    // A presenter replaces the preview window and takes over the document, which is not touched
    // here afterwards.
    if (m_previewPresenter) {
        m_previewPresenter(document);
        return;
    }
    pdfpreview::show(document);
}

void ReportGenerator::slotHandlePagePrinted()
{
    endReport(true);
}

void ReportGenerator::endReport(bool result)
{
    // The folder holds patient data and pictures: it stays only when asked for inspection.
    if (debugReport())
        qDebug().noquote() << "PDF Report Folder: " + m_workDir.canonicalPath();
    else
        removeWorkDir();
    // Emitted last, since a handler may start the next report at once, which sets m_workDir anew;
    // removing the folder after that would hit the new report's files.
    emit completed(result);
}

void ReportGenerator::removeWorkDir()
{
    // The removal is recursive, so the check comes first: an empty path stands for the current
    // folder, which must not be deleted. A failed removal is logged and does not change the
    // report's result.
    if (isUsableWorkDir(m_workDir) && !m_workDir.removeRecursively())
        qWarning().noquote() << "ReportGenerator: cannot remove the report folder" << m_workDir.absolutePath();
}
