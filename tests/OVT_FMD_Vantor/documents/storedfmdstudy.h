#pragma once

// A patient and a study with one computed FMD or vasodilation document, all stored in the archive: the
// frame of the document tests that go through the study model (exports, exchange file, printed report).

#include "fmdreporttestdata.h"

#include "../../OVT_Common/study/studyfixture.h"

#include "archive/patient.h"
#include "settings/configflags.h"
#include "study/studytypes.h"

#include <QDateTime>
#include <QScopedPointer>

namespace ovt::test {

class StoredFmdStudy
{
public:
    // A stored document of a stored study of a new patient, with a computed test; null when it was not
    // stored. The birth date only where the output shows the age.
    StudyDocument* document(bool flowMediated, bool doppler = true, const QDateTime& birthdate = {})
    {
        m_patient.reset(new Patient);
        m_patient->setIdOvt(QStringLiteral("P-042"));
        m_patient->set_first_name(QStringLiteral("Anna"));
        m_patient->set_last_name(QStringLiteral("Rossi"));
        m_patient->set_sex(QStringLiteral("F"));
        if (birthdate.isValid())
            m_patient->set_birthdate(birthdate);
        if (!m_patient->save())
            return nullptr;
        m_study.reset(newStudy());
        m_study->setPatientId(m_patient->id());
        StudyDocument* document = newDocument(flowMediated).release();
        m_study->addDocument(document);
        setTest(*document, doppler);
        return document->save() ? document : nullptr;
    }

    // Before each test: the default flags, nothing held and no study or patient left in the archive.
    bool clear()
    {
        ConfigFlags::reset();
        release();
        return emptyStudyTables() && execSql(QStringLiteral("DELETE FROM patients"));
    }

    void release()
    {
        m_study.reset();
        m_patient.reset();
    }

private:
    QScopedPointer<StudyEntity> m_study;
    QScopedPointer<Patient> m_patient;
};

} // namespace ovt::test
