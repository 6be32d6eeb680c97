#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QStringList>

class StudyDocument;

// The exchange output file "output_value.txt" in the exchange folder, read by a program outside:
// two lines, the field names and then their values, each separated by ", " and ended by "\n", UTF-8.
// It begins with the fourteen fields every document shares (document, patient and study), then the
// document's own. Each export replaces the whole file: it is written beside and renamed into place, so
// a failed export leaves the earlier file as it was. Values are written as they are, except that a
// separator or a line break inside a text becomes one blank, so that no field shifts the ones after it.
//
// The file holds patient data: it is written only for an operator with the read right.
class OVT_COMMON_EXPORT ExchangeOutputFile
{
public:
    static constexpr const char* fileName = "output_value.txt";
    static constexpr const char* separator = ", ";

    // Logs the export of `document` and takes its common fields. Patient fields stay empty when the
    // document has no study or the study no patient, study fields when there is no study.
    explicit ExchangeOutputFile(StudyDocument& document);

    // The document's own fields, in order. Numbers use the locale "en_US"; a missing value is empty.
    void addText(const QString& name, const QString& value);
    void addFixed(const QString& name, double value, int decimals);
    void addGeneral(const QString& name, double value);
    void addInteger(const QString& name, int value);

    // Both lines, as the file holds them.
    QString text() const;

    // False, with a log line, when the operator may not read the archive, the versioned data folder is
    // missing, the exchange folder cannot be entered or made, or the file cannot be written whole.
    bool write() const;

    // `value` made safe for one field: every run of commas and line breaks, with the blanks around it,
    // becomes a single blank.
    static QString fieldText(const QString& value);

private:
    void addField(const QString& name, const QString& value);
    void addCommonFields(StudyDocument& document);

    QString m_className;
    bool m_allowed = false;
    QStringList m_names;
    QStringList m_values;
};
