/*
 * Gives export and report tests a stored study with fixed, predictable content.
 * StoredDocument::store() saves the patient first, then the document within its study, then links
 * tags and protocols by SQL, since those links need the ids the saves hand out. ExportDocument
 * supplies known export text and records what the report code passes to it. emptyFixtureTables()
 * clears the rows again between tests.
 */
#pragma once

// A stored study with a patient, tags and protocols, and a document on it whose exports and report
// have columns and values of their own.

#include "studyfixture.h"
#include "testdocument.h"

#include "archive/patient.h"
#include "archive/tag.h"

#include <QDir>
#include <QVariantMap>

namespace ovt::test {

class ExportDocument : public TestDocument
{
public:
    using TestDocument::TestDocument;

    // Empty: the base's bare line end.
    QString dataPart;
    // What fillReport saw, and what it answers.
    QVariantMap reportValues;
    // Written by fillReport and empty until it has been called.
    QString reportWorkDir;
    bool reportLogoPresent = false;
    bool fillReportResult = true;
    QString templateLocation;

    QString exportGetHeaderDocument(char separator) override
    {
        // The separator comes from the caller: with ';' this gives "IMT;Unit", and the results
        // part "0.61;mm", each closed by a line end.
        return QStringLiteral("IMT") + QLatin1Char(separator) + QStringLiteral("Unit\n");
    }
    QString exportGetResultsDocument(char separator) override
    {
        return QStringLiteral("0.61") + QLatin1Char(separator) + QStringLiteral("mm\n");
    }
    QString exportGetDataDocument(char separator) override
    {
        return dataPart.isEmpty() ? TestDocument::exportGetDataDocument(separator) : dataPart;
    }
    QString getReportTemplateLocation() const override { return templateLocation; }
    bool fillReport(QVariantMap& values, const QDir& workDir) override
    {
        // Copied before "imt" is added, so it holds what the caller passed and not the document's
        // own value. The value is added even when fillReportResult is false.
        reportValues = values;
        reportWorkDir = workDir.absolutePath();
        // Looked up during the call, so the answer does not depend on what happens to the folder
        // later.
        reportLogoPresent = workDir.exists(QStringLiteral("institute_logo.png"));
        values.insert(QStringLiteral("imt"), QStringLiteral("0.61"));
        return fillReportResult;
    }
};

// Takes wall-clock time in the machine's zone and returns it in UTC. In a zone one hour ahead,
// 14:05:06 becomes 13:05:06 UTC and reads 14:05:06 again when shown locally, so expected texts
// hold in any zone.
inline QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

inline int storedTag(const QString& name)
{
    Tag tag;
    tag.set_name(name);
    return tag.save() ? tag.id() : -1;
}

// The study, its patient and one document, stored; dates and id codes fixed afterwards in memory.
struct StoredDocument
{
    QScopedPointer<StudyEntity> study{newStudy()};
    // Handed to the study in store(); this struct does not delete it.
    ExportDocument* document = new ExportDocument;
    Patient patient;

    bool store(const QString& lastName = QStringLiteral("Rossi"))
    {
        patient.setIdOvt(QStringLiteral("P-001"));
        patient.set_first_name(QStringLiteral("Anna"));
        patient.set_middle_name(QStringLiteral("Maria"));
        patient.set_last_name(lastName);
        patient.set_sex(QStringLiteral("F"));
        patient.set_birthdate(QDateTime(QDate(1960, 7, 15), QTime(0, 0), Qt::UTC));
        if (!patient.save())
            return false;
        study->setPatientId(patient.id());
        study->addDocument(document);
        // The study is not saved by a call of its own here; its id is read for the links after
        // this save.
        if (!document->save())
            return false;
        const int carotid = storedTag(QStringLiteral("carotid"));
        const int left = storedTag(QStringLiteral("left"));
        const QString link = QStringLiteral("INSERT INTO documents_tags (tag_id, document_id) VALUES (%1, %2)");
        const QString protocol = QStringLiteral("INSERT INTO protocols (id_ovt, name, creation_date, "
                                                "modification_date) VALUES ('%1', '%2', '2026-01-01', '2026-01-01')");
        // Finds the protocol by name, so the protocols must be inserted earlier in the list. Were
        // a "Rest" left from before, the SELECT would link that row too; hence the emptying
        // between tests.
        const QString studyLink = QStringLiteral("INSERT INTO studies_protocols (study_id, protocol_id) "
                                                 "SELECT %1, id FROM protocols WHERE name = '%2'");
        if (!execAll({link.arg(carotid).arg(document->id()), link.arg(left).arg(document->id()),
                      protocol.arg(QLatin1String("X1"), QLatin1String("Rest")),
                      protocol.arg(QLatin1String("X2"), QLatin1String("Stress")),
                      studyLink.arg(study->id()).arg(QLatin1String("Rest")),
                      studyLink.arg(study->id()).arg(QLatin1String("Stress"))}))
            return false;
        // Set after the last save: the rows keep their own codes and dates, and loading the study
        // again would lose these.
        study->setIdOvt(QStringLiteral("S260304140000001"));
        study->set_creation_date(localTime(2026, 3, 4, 14, 0, 0));
        study->set_modification_date(localTime(2026, 3, 5, 9, 30, 0));
        document->setIdOvt(QStringLiteral("D260304140506007"));
        document->set_creation_date(localTime(2026, 3, 4, 14, 5, 6));
        document->set_modification_date(localTime(2026, 3, 4, 21, 7, 0));
        return true;
    }
};

inline bool emptyFixtureTables()
{
    // Stops at the first part that fails. Tags with an id of 0 or below are kept.
    return emptyStudyTables()
           && execAll({QStringLiteral("DELETE FROM tags WHERE id > 0"), QStringLiteral("DELETE FROM protocols"),
                       QStringLiteral("DELETE FROM patients"), QStringLiteral("DELETE FROM institutes")});
}

} // namespace ovt::test
