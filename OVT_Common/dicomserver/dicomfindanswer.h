#pragma once

#include "dicomserver/dicominstancemodel.h"
#include "ovt_common_global.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// The instance query of a DICOM server's REST interface and the reading of its answer: one instance per
// element, with the patient's name split as the patient list shows it. A missing or non-text member reads
// as empty text and a number that is not a whole number as 0; nothing in the answer fails the reading.
namespace dicomfind {

// POST /tools/find body: every instance, expanded, with the tags the lists need.
OVT_COMMON_EXPORT QByteArray instanceQueryBody();

struct PatientName
{
    QString firstName;
    QString lastName;
};

// "FAMILY^GIVEN" or "GIVEN FAMILY"; a single word is the first name.
OVT_COMMON_EXPORT PatientName splitPatientName(const QString& name);
// A base-10 whole number in the int range; 0 for anything else.
OVT_COMMON_EXPORT int wholeNumber(const QString& text);
// The lower-case text the instance list's text filter searches.
OVT_COMMON_EXPORT QString searchTextOf(const DicomInstanceModel::Instance& instance);

struct FoundInstance
{
    DicomInstanceModel::Instance instance;
    PatientName name;
};

// The elements of the answer's top-level array, in order; none when the body is no JSON array.
// `fileUrlOf` gives the cache file URL of a study and SOP instance UID. Reentrant: it may run on any
// thread; it gives up, with none, once `cancelled` (when given) holds.
using FileUrlOf = std::function<QString(const QString& studyInstanceUID, const QString& sopInstanceUID)>;
OVT_COMMON_EXPORT QList<FoundInstance> readAnswer(const QByteArray& body, const FileUrlOf& fileUrlOf,
                                                  const std::atomic<bool>* cancelled = nullptr);

} // namespace dicomfind
