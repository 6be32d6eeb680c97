#pragma once

#include "dicomserver/dicominstancemodel.h"
#include "ovt_common_global.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The instance query of a DICOM server's REST interface and the reading of its answer: one instance per
// element, with the patient's name split as the patient list shows it. A missing or non-text member reads
// as empty text and a number that is not a whole number as 0; nothing in an element fails the reading.
// A server that ignores "RequestedTags" (Orthanc before 1.11) gives elements without them: those
// instances are completed from the server's tags of one instance of their series (applyTags).
// Reentrant: all of it may run on any thread.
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

// The answer as the two lists take it.
struct Lists
{
    struct Patient
    {
        PatientName name;
        QString id;
        QString key;
    };
    // An instance whose element lacked "RequestedTags", and the server's ID of its series (empty when
    // the element named none).
    struct Missing
    {
        int index = 0;
        QString series;
    };

    QList<DicomInstanceModel::Instance> instances; // in the answer's order
    QList<Patient> patients;                       // each patient key once, first seen first (fillPatients)
    QList<Missing> missing;
};

// The cache file URL of a study and SOP instance UID.
using FileUrlOf = std::function<QString(const QString& studyInstanceUID, const QString& sopInstanceUID)>;

// Reads the answer piece by piece, as it comes or from pieces held: beyond the instances made, only the
// element under way is kept, so a caller may drop each piece once it is read. Instances that share a
// text share its storage. It gives up, with nothing, once `cancelled` (when given) holds.
class OVT_COMMON_EXPORT AnswerReader
{
public:
    explicit AnswerReader(FileUrlOf fileUrlOf, const std::atomic<bool>* cancelled = nullptr);
    ~AnswerReader();
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    // False once the answer can no longer be a JSON array.
    bool add(const QByteArray& piece);
    // The instances, with no patients yet; empty when the answer was not a whole JSON array.
    Lists finish();

private:
    struct State;
    std::unique_ptr<State> d;
};

// The whole answer at once, its patients filled.
OVT_COMMON_EXPORT Lists readAnswer(const QByteArray& body, const FileUrlOf& fileUrlOf,
                                   const std::atomic<bool>* cancelled = nullptr);

// The patient list of the instances: one entry per patient key, first seen first.
OVT_COMMON_EXPORT void fillPatients(Lists& lists);

// One per-instance call that completes the missing instances of one series (of one instance, when the
// answer named no series): GET /instances/<instanceId>/simplified-tags.
struct TagsRequest
{
    QString instanceId;
    QList<int> indexes; // into Lists::instances
};
OVT_COMMON_EXPORT QList<TagsRequest> tagsRequests(const Lists& lists);
// Fills the instances of `request` from its answer, a JSON object of tag names and texts. False, with
// nothing changed, when the answer is no JSON object.
OVT_COMMON_EXPORT bool applyTags(Lists& lists, const TagsRequest& request, const QByteArray& answer,
                                 const FileUrlOf& fileUrlOf);

} // namespace dicomfind
