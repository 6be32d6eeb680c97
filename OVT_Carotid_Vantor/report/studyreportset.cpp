/*
 * Decides which report set is used, the built-in resources or a customisation folder, and resolves
 * the paths of its items. choose makes the decision by the template alone, the constructor
 * resolves the fixed items once through item, and chartPath resolves chart bases on request. Paths
 * of a customised set must pass isInside; an item that fails is left empty and is not replaced by
 * the built-in one, so the two sets never mix.
 */
#include "report/studyreportset.h"

#include "report/studyreportresources.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

const QString templateName = QStringLiteral("CAR_Vantor_Report.html");
const QString scriptName = QStringLiteral("CAR_Vantor_Report.txt");
const QString styleSheetName = QStringLiteral("CAR_Vantor_Report.css");
const QString pictureFolderName = QStringLiteral("img");
const QString chartFolderName = QStringLiteral("img_edit");

// Plain files only: the report generator copies every file of the folder, and a named pipe or a link
// there would make it wait or read from elsewhere.
bool holdsPlainFilesOnly(const QString& folder)
{
    // Hidden and System are needed to see everything: without System, Qt leaves named pipes,
    // sockets and dangling links out of the listing on Unix.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // isFile follows links and is true for a link to a file, so links need their own test.
        // Subfolders fail as well.
        if (entry.isSymLink() || !entry.isFile())
            return false;
    }
    return true;
}

} // namespace

StudyReportSet::StudyReportSet(const QString& base, const QString& root, bool customised)
    : m_base(base), m_root(root), m_customised(customised)
{
    // item reads m_base, m_root and m_customised, so these must be set before the first call.
    m_template = item(templateName, false);
    m_script = item(scriptName, false);
    m_styleSheet = item(styleSheetName, false);
    m_pictures = item(pictureFolderName, true);
    if (m_customised && !m_pictures.isEmpty() && !holdsPlainFilesOnly(m_pictures)) {
        qDebug().noquote() << "StudyReportSet: the picture folder" << m_pictures
                           << "holds more than plain files; left out";
        // One unsuitable entry drops the whole picture folder, while the template and the other
        // items stay in use.
        m_pictures.clear();
    }
    m_charts = item(chartFolderName, true);
}

StudyReportSet StudyReportSet::builtIn()
{
    // Must come before any ":" path is read. The root stays empty because built-in items skip the
    // isInside check.
    studyreportresources::initResources();
    return StudyReportSet(QStringLiteral(":"), QString(), false);
}

StudyReportSet StudyReportSet::choose(const QString& customisationFolder)
{
    if (customisationFolder.isEmpty())
        return builtIn();
    const QString customTemplate = customisationFolder + QLatin1String(setFolder) + templateName;
    if (!QFileInfo::exists(customTemplate))
        return builtIn();
    if (!isInside(customisationFolder, customTemplate, false)) {
        qDebug().noquote() << "StudyReportSet: the customised template" << customTemplate
                           << "is no plain file inside the customisation folder; the built-in report is used";
        return builtIn();
    }
    qDebug().noquote() << "StudyReportSet: customised report set in" << customisationFolder;
    return StudyReportSet(customisationFolder, customisationFolder, true);
}

QString StudyReportSet::item(const QString& name, bool folder) const
{
    // Nothing is put between the parts, so setFolder has to bring the slashes on both sides.
    const QString path = m_base + QLatin1String(setFolder) + name;
    if (!m_customised)
        return path;
    if (!QFileInfo::exists(path))
        return QString();
    if (!isInside(m_root, path, folder)) {
        qDebug().noquote() << "StudyReportSet:" << path << "is no plain item of the customisation folder; left out";
        return QString();
    }
    return path;
}

QString StudyReportSet::chartPath(const QString& fileName) const
{
    // Refusing a slash limits the name to direct entries of the chart folder.
    if (m_charts.isEmpty() || fileName.contains(u'/'))
        return QString();
    const QString path = m_charts + u'/' + fileName;
    // The constructor checked only the folder, so each file is checked here when it is asked for.
    // A missing custom file fails too; a missing built-in one is noticed only when the image is
    // loaded.
    if (m_customised && !isInside(m_root, path, false)) {
        qDebug().noquote() << "StudyReportSet: the chart base" << path << "may not be read";
        return QString();
    }
    return path;
}

bool StudyReportSet::isInside(const QString& root, const QString& path, bool folder)
{
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    const QFileInfo target(path);
    const QString targetPath = target.canonicalFilePath();
    // canonicalFilePath is empty for something that does not exist. The added slash keeps a
    // sibling out: "/data/set2/a" starts with "/data/set" but not with "/data/set/".
    if (rootPath.isEmpty() || targetPath.isEmpty() || !targetPath.startsWith(rootPath + u'/'))
        return false;
    if (folder ? !target.isDir() : !target.isFile())
        return false;
    // Every step below the root as written, so that a link to a place inside counts too.
    const QString absoluteRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QString step = QDir::cleanPath(target.absoluteFilePath());
    // For root "/a/c" and path "/a/c/s/img" this tests "/a/c/s/img" and "/a/c/s", then stops at
    // "/a/c". The root itself is not tested, so the customisation folder may be a link.
    while (step.size() > absoluteRoot.size() && step.startsWith(absoluteRoot + u'/')) {
        if (QFileInfo(step).isSymLink())
            return false;
        step = QDir::cleanPath(QFileInfo(step).absolutePath());
    }
    return step == absoluteRoot;
}
