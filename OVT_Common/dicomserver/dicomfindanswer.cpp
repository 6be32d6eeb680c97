/*
 * Builds the JSON query for a server's instances and turns the answer into instance and patient
 * lists. Bytes go through AnswerReader::add into a state machine that cuts the top-level array
 * into elements, which are parsed one at a time; objects are filled by fillTags, and finish hands
 * the lists over only after the closing bracket. fillPatients derives the patients from the
 * instances' keys. Instances that came without tags are noted in Lists::missing, grouped by
 * tagsRequests and filled later by applyTags. As applyTags leaves the patients alone, fillPatients
 * has to run after it for the patient list to match.
 */
#include "dicomserver/dicomfindanswer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

using Instance = DicomInstanceModel::Instance;

// fillTags reads back these same names, so a tag added here stays unused until it is read there
// too.
const char* const requestedTags[] = {"PatientName",      "PatientID",        "StudyDate",
                                     "StudyTime",        "StudyDescription", "StudyInstanceUID",
                                     "ReferringPhysicianName", "Modality"};

QString text(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? value.toString() : QString();
}

// 20240315 becomes "15/03/2024"; a number without eight digits, such as the 0 of a missing date,
// is given as it stands.
QString dateText(int date)
{
    const QString digits = QString::number(date);
    if (digits.size() != 8)
        return digits;
    return digits.mid(6, 2) + u'/' + digits.mid(4, 2) + u'/' + digits.left(4);
}

QString timeText(int time)
{
    // Leading zeros were lost when the text became a number: 93005 is padded to "093005" and shown
    // as "09:30:05".
    const QString digits = QStringLiteral("%1").arg(time, 6, 10, QLatin1Char('0')).left(6);
    return digits.left(2) + u':' + digits.mid(2, 2) + u':' + digits.mid(4, 2);
}

// Equal texts of many instances (a patient's, a study's) kept once.
class SharedTexts
{
public:
    QString operator()(const QString& value)
    {
        if (value.isEmpty())
            return QString();
        // The stored QString is returned rather than `value`, so the caller's copy refers to the
        // storage already held and the newly parsed duplicate can be freed.
        const auto found = m_texts.constFind(value);
        if (found != m_texts.cend())
            return *found;
        m_texts.insert(value);
        return value;
    }

private:
    QSet<QString> m_texts;
};

// The tags of `tags` into `instance`; its ID and SOP instance UID stay.
void fillTags(Instance& instance, const QJsonObject& tags, const dicomfind::FileUrlOf& fileUrlOf, SharedTexts& shared)
{
    // The name is kept unsplit here because the key below is built from it: "DOE^JANE" with ID
    // "42" gives the shown name "JANE DOE" but the key "DOE^JANE|42".
    const QString patientName = shared(text(tags, "PatientName"));
    const dicomfind::PatientName name = dicomfind::splitPatientName(patientName);
    instance.patientName = shared(name.lastName.isEmpty() ? name.firstName : name.firstName + u' ' + name.lastName);
    instance.patientId = shared(text(tags, "PatientID"));
    instance.patientKey = shared(patientName + u'|' + instance.patientId);
    instance.studyDate = dicomfind::wholeNumber(text(tags, "StudyDate"));
    instance.studyTime = dicomfind::wholeNumber(text(tags, "StudyTime"));
    instance.studyDescription = shared(text(tags, "StudyDescription"));
    instance.studyInstanceUID = shared(text(tags, "StudyInstanceUID"));
    instance.referringPhysician = shared(text(tags, "ReferringPhysicianName"));
    instance.modality = shared(text(tags, "Modality"));
    // Needs the SOP instance UID, which the caller has set before, and the study UID set just
    // above.
    instance.fileUrl = fileUrlOf(instance.studyInstanceUID, instance.sopInstanceUID);
    // Comes last because it joins fields filled above; a field set after this line would not be
    // found by the text filter.
    instance.searchText = dicomfind::searchTextOf(instance);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

namespace dicomfind {

QByteArray instanceQueryBody()
{
    QJsonArray tags;
    for (const char* tag : requestedTags)
        tags.append(QLatin1String(tag));
    // QJsonObject keeps its members in alphabetical order, as the server is sent them.
    const QJsonObject query{{QStringLiteral("Level"), QStringLiteral("Instance")},
                            {QStringLiteral("Expand"), true},
                            {QStringLiteral("Query"), QJsonObject()},
                            {QStringLiteral("RequestedTags"), tags}};
    return QJsonDocument(query).toJson(QJsonDocument::Indented);
}

PatientName splitPatientName(const QString& name)
{
    // The caret is tested first, so "VAN DYK^ANNA" splits into first name "ANNA" and last name
    // "VAN DYK" and not at its space. Parts after the second are dropped, and value() gives an
    // empty text where a part is absent, as in "DOE^".
    if (name.contains(u'^')) {
        const QStringList parts = name.split(u'^');
        return {parts.value(1), parts.value(0)};
    }
    if (name.contains(u' ')) {
        const QStringList parts = name.split(u' ');
        return {parts.value(0), parts.value(1)};
    }
    return {name, QString()};
}

int wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Text that overflows int also ends here as 0, the value the instance model treats as no date
    // or no time.
    return ok ? value : 0;
}

QString searchTextOf(const DicomInstanceModel::Instance& instance)
{
    // Date and time go in as displayed, so a search for "15/03/2024" matches while "20240315" does
    // not match the date. The model lower-cases its search text as well, which makes the match
    // case-insensitive.
    const QStringList parts = {instance.patientId,        instance.studyInstanceUID, instance.sopInstanceUID,
                               instance.studyDescription, instance.modality,         instance.patientName,
                               instance.referringPhysician, dateText(instance.studyDate),
                               timeText(instance.studyTime)};
    return parts.join(u' ').toLower();
}

// The reader finds where each element of the top-level array ends, outside strings, and parses that
// element alone.
struct AnswerReader::State
{
    // The two phases before a value differ only in whether "]" may follow: "[]" is a valid empty
    // array, while "[1,]" fails.
    enum class Phase
    {
        BeforeArray,
        BeforeValueOrEnd, // just after "["
        BeforeValue,      // after ","
        InValue,
        AfterValue,
        AfterArray,
        Failed,
    };

    FileUrlOf fileUrlOf;
    const std::atomic<bool>* cancelled = nullptr;
    Phase phase = Phase::BeforeArray;
    // The element under way: its kind ('{', '[', '"', or 's' for a number or word), its bytes so far,
    // its nesting depth and the string state inside it.
    char kind = 0;
    QByteArray element;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    SharedTexts shared;
    Lists lists;

    // Relaxed order is enough because the flag stands alone and no other data is read on the
    // strength of it. The flag must outlive the reader.
    bool isCancelled() const { return cancelled && cancelled->load(std::memory_order_relaxed); }

    // Drops the instances already read as well, so a broken or cancelled answer never yields a
    // partial list. No phase change leads out of Failed.
    void fail()
    {
        phase = Phase::Failed;
        element = QByteArray();
        lists = Lists();
    }

    // Begins the element at `c`; false when no JSON value begins so.
    bool begin(char c)
    {
        if (c == '{' || c == '[') {
            kind = c;
            depth = 1;
        } else if (c == '"') {
            kind = '"';
            // The opening quote is consumed here, so ends() sees only the bytes after it and takes
            // the next unescaped quote as the closing one.
            inString = true;
        } else if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
            // Any lower-case letter is let through for true, false and null; a word such as "nope"
            // is refused later, by the parser in finishElement.
            kind = 's';
        } else {
            return false;
        }
        escaped = false;
        phase = Phase::InValue;
        return true;
    }

    // Whether `c`, taken into the element, ends it (a number or word ends before the byte after it).
    bool ends(char c)
    {
        if (kind == 's')
            return isBlank(c) || c == ',' || c == ']';
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                return kind == '"';
            }
            return false;
        }
        // Brackets count only outside strings, and both kinds share one depth. A mismatched pair
        // such as "{]" therefore ends the element here, and the parser then rejects it.
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return true;
        return false;
    }

    // Parses the collected bytes and appends one instance, whatever kind of JSON value they hold,
    // so list positions follow the answer's elements.
    void finishElement()
    {
        QJsonParseError error{};
        Instance instance;
        if (kind == '{') {
            const QJsonObject object = QJsonDocument::fromJson(element, &error).object();
            if (error.error != QJsonParseError::NoError) {
                fail();
                return;
            }
            instance.instanceId = text(object, "ID");
            // Both identifiers come from the element itself and are set before fillTags, which
            // uses the SOP instance UID for the file URL and the search text.
            instance.sopInstanceUID = text(object.value(QLatin1String("MainDicomTags")).toObject(), "SOPInstanceUID");
            const QJsonValue tags = object.value(QLatin1String("RequestedTags"));
            fillTags(instance, tags.toObject(), fileUrlOf, shared);
            // The size is taken before the instance is appended below, so it is the index this
            // instance is about to get.
            if (!tags.isObject())
                lists.missing.append({int(lists.instances.size()), shared(text(object, "ParentSeries"))});
        } else {
            // Not an object: an instance of empty texts, once the value is found to be JSON.
            QJsonDocument::fromJson(kind == '[' ? element : '[' + element + ']', &error);
            // A bare string, number or word was wrapped in brackets above because the parser is
            // given an array or object as its top level.
            if (error.error != QJsonParseError::NoError) {
                fail();
                return;
            }
            fillTags(instance, QJsonObject(), fileUrlOf, shared);
        }
        lists.instances.append(std::move(instance));
        element = QByteArray();
        phase = Phase::AfterValue;
    }

    // Runs the state machine over one piece; phase, depth and string state persist in the members,
    // so a piece may end anywhere, even inside an escape. For "[12,7]" the "," at index 3 ends the
    // first element, bytes 1 and 2 are taken as "12", and the "," is read again as the separator.
    void read(const char* bytes, qsizetype size)
    {
        // Zero is also right for an element carried over from the previous piece, which continues
        // at the first byte of this one.
        qsizetype start = 0; // where the element under way begins in these bytes
        for (qsizetype i = 0; i < size && phase != Phase::Failed; ++i) {
            const char c = bytes[i];
            switch (phase) {
            case Phase::BeforeArray:
                if (c == '[')
                    phase = Phase::BeforeValueOrEnd;
                else if (!isBlank(c))
                    fail();
                break;
            case Phase::BeforeValueOrEnd:
            case Phase::BeforeValue:
                if (isBlank(c))
                    break;
                if (c == ']' && phase == Phase::BeforeValueOrEnd)
                    phase = Phase::AfterArray;
                else if (!begin(c))
                    fail();
                else
                    start = i;
                break;
            case Phase::InValue:
                if (ends(c)) {
                    // A number or word ends before the byte that ends it, which is read again.
                    const qsizetype end = kind == 's' ? i : i + 1;
                    element.append(bytes + start, end - start);
                    // Cancellation is looked at once per element, before the costly parsing.
                    if (isCancelled())
                        fail();
                    else
                        finishElement();
                    // Without this step back the "," or "]" that ended the number would be lost,
                    // and AfterValue would fail on the next value.
                    if (kind == 's')
                        --i;
                }
                break;
            case Phase::AfterValue:
                if (c == ',')
                    phase = Phase::BeforeValue;
                else if (c == ']')
                    phase = Phase::AfterArray;
                else if (!isBlank(c))
                    fail();
                break;
            case Phase::AfterArray:
                if (!isBlank(c))
                    fail();
                break;
            case Phase::Failed:
                break;
            }
        }
        // The piece may be dropped after this call, so the unfinished element's bytes are copied
        // out now.
        if (phase == Phase::InValue)
            element.append(bytes + start, size - start);
    }
};

AnswerReader::AnswerReader(FileUrlOf fileUrlOf, const std::atomic<bool>* cancelled) : d(std::make_unique<State>())
{
    d->fileUrlOf = std::move(fileUrlOf);
    d->cancelled = cancelled;
}

AnswerReader::~AnswerReader() = default;

bool AnswerReader::add(const QByteArray& piece)
{
    if (d->phase != State::Phase::Failed)
        d->read(piece.constData(), piece.size());
    return d->phase != State::Phase::Failed;
}

Lists AnswerReader::finish()
{
    // An answer cut off midway is still in another phase here, so it gives empty lists however
    // many instances were read.
    if (d->phase != State::Phase::AfterArray || d->isCancelled())
        return Lists();
    return std::move(d->lists);
}

Lists readAnswer(const QByteArray& body, const FileUrlOf& fileUrlOf, const std::atomic<bool>* cancelled)
{
    AnswerReader reader(fileUrlOf, cancelled);
    // The result can be ignored: after a failure finish() returns empty lists.
    reader.add(body);
    Lists lists = reader.finish();
    fillPatients(lists);
    return lists;
}

void fillPatients(Lists& lists)
{
    lists.patients.clear();
    QSet<QString> keys;
    // Instances still waiting for their tags have the key "|", so until applyTags has run they
    // appear together as one patient without name or ID.
    for (const Instance& instance : std::as_const(lists.instances)) {
        if (keys.contains(instance.patientKey))
            continue;
        // Cutting by length keeps a "|" inside the name or the ID harmless: "DOE^JANE|42" has 11
        // characters, less 2 for the ID and 1 for the separator leaves the 8 of "DOE^JANE".
        keys.insert(instance.patientKey);
        // The key is the unsplit name tag, "|" and the patient ID.
        const QString name = instance.patientKey.left(instance.patientKey.size() - instance.patientId.size() - 1);
        lists.patients.append({splitPatientName(name), instance.patientId, instance.patientKey});
    }
}

QList<TagsRequest> tagsRequests(const Lists& lists)
{
    QList<TagsRequest> requests;
    // Holds positions in `requests`, not pointers, since appending may move the entries.
    QHash<QString, qsizetype> bySeries;
    // With instances 3 and 7 missing in series "A" and 5 without a series, two requests result:
    // one by the ID of instance 3 for indexes 3 and 7, and one for 5 alone.
    for (const Lists::Missing& missing : lists.missing) {
        if (missing.index < 0 || missing.index >= lists.instances.size())
            continue;
        const QString& id = lists.instances.at(missing.index).instanceId;
        if (missing.series.isEmpty()) {
            requests.append({id, {missing.index}});
            continue;
        }
        const auto found = bySeries.constFind(missing.series);
        if (found != bySeries.cend()) {
            requests[*found].indexes.append(missing.index);
        } else {
            bySeries.insert(missing.series, requests.size());
            requests.append({id, {missing.index}});
        }
    }
    return requests;
}

bool applyTags(Lists& lists, const TagsRequest& request, const QByteArray& answer, const FileUrlOf& fileUrlOf)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject tags = document.object();
    // Lets the instances of this request share their texts; nothing is shared with those filled by
    // the reader or by other calls.
    SharedTexts shared;
    for (const int index : request.indexes) {
        // The same tags go into all of them, while each keeps its own instance ID and SOP instance
        // UID and so gets its own file URL.
        if (index >= 0 && index < lists.instances.size())
            fillTags(lists.instances[index], tags, fileUrlOf, shared);
    }
    return true;
}

} // namespace dicomfind
