#pragma once

#include <QString>

// The files of the whole-study report: the page template, its script, the style sheet, the picture
// folder (placeholders for documents without a picture) and the chart folder (the chart bases the
// report marks). They are the plug-in's own resources, or the set of the same layout in the
// customisation folder when that folder holds the template.
//
// A customised set is read only from inside the customisation folder: an item that is a symbolic link,
// lies elsewhere once its path is resolved, or (for the picture folder) holds anything but plain files,
// is left out with a log line. A template left out that way leaves the whole built-in set in use.
class StudyReportSet
{
public:
    static constexpr const char* setFolder = "/OVT_Carotid_Vantor/report_vantor/";

    // The customised set of `customisationFolder` when its template may be used, else the built-in one.
    static StudyReportSet choose(const QString& customisationFolder);
    static StudyReportSet builtIn();

    bool isCustomised() const { return m_customised; }
    // Empty for an item that was left out.
    QString templatePath() const { return m_template; }
    QString scriptPath() const { return m_script; }
    QString styleSheetPath() const { return m_styleSheet; }
    QString pictureFolder() const { return m_pictures; }
    // A chart base of the chart folder by its file name; empty when it may not be read.
    QString chartPath(const QString& fileName) const;

    // Whether `path` is a file (or, with `folder`, a folder) lying inside `root` and reached without a
    // symbolic link on the way below `root`.
    static bool isInside(const QString& root, const QString& path, bool folder);

private:
    StudyReportSet(const QString& base, const QString& root, bool customised);
    QString item(const QString& name, bool folder) const;

    QString m_base;
    QString m_root;
    bool m_customised = false;
    QString m_template;
    QString m_script;
    QString m_styleSheet;
    QString m_pictures;
    QString m_charts;
};
