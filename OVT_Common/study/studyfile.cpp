/*
 * Keeps the record of one media file in step with its row in "files" and works out the name under
 * which the media file is stored. One ordered column list feeds the insert, update and select
 * texts, and the code that binds and reads values follows it by position. Calibration setters go
 * through one helper that announces a real change and then saves, while loading writes the fields
 * directly and signals at the end. The id code is part of both the file name and the key by which
 * import() finds an existing row.
 */
#include "study/studyfile.h"

#include "archive/archivelookup.h"
#include "archive/statementrunner.h"
#include "services/assign.h"
#include "study/studyentity.h"
#include "study/studyrecords.h"

#include <QDebug>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The stored columns after the id code and the dates, in the order of the row and of the select.
const QStringList& storedColumns()
{
    // Positions matter: getInsertQuery() cuts the list after the first two names, and
    // bindObjectValues() and readStoredColumns() repeat the same order by hand for all 19.
    static const QStringList columns = {
        QStringLiteral("name_prefix"),         QStringLiteral("ext"),
        QStringLiteral("cal_line_start_point"), QStringLiteral("cal_line_end_point"),
        QStringLiteral("cal_line_length"),     QStringLiteral("cal_line_value"),
        QStringLiteral("doppler_enabled"),     QStringLiteral("doppler_x_start_point"),
        QStringLiteral("doppler_x_end_point"), QStringLiteral("doppler_x_length"),
        QStringLiteral("doppler_x_value"),     QStringLiteral("doppler_y_start_point"),
        QStringLiteral("doppler_y_end_point"), QStringLiteral("doppler_y_length"),
        QStringLiteral("doppler_y_value"),     QStringLiteral("doppler_roi_pos"),
        QStringLiteral("doppler_roi_size"),    QStringLiteral("doppler_sensitivity"),
        QStringLiteral("doppler_zero_line")};
    return columns;
}

QString placeholders(const QStringList& columns)
{
    QStringList names;
    for (const QString& column : columns)
        names << u':' + column;
    return names.join(QLatin1String(", "));
}

} // namespace

StudyFile::StudyFile(QObject* parent, const QString& fileName) : OVTModel(parent, -1)
{
    // The last full stop decides, so "clip.v2.mp4" gives the prefix "clip.v2" and the extension
    // "mp4".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) {
        m_namePrefix = fileName;
        m_ext = fileName;
    } else {
        m_namePrefix = fileName.left(dot);
        m_ext = fileName.mid(dot + 1);
    }
}

StudyFile::~StudyFile() = default;

// The study id and the name parts signal every write, changed or not; they neither compare nor save.
void StudyFile::setStudyID(int id)
{
    m_studyId = id;
    emit studyIdChanged();
}

StudyEntity* StudyFile::study()
{
    // The pointer turns null by itself when the study is deleted, so a later call loads the study
    // again from m_studyId.
    if (!m_study)
        m_study = studyrecords::loadChild<StudyEntity>(this, m_studyId);
    return m_study;
}

// Changes only the pointer. m_studyId stays as it was, and it is the id that goes into the row and
// into search().
void StudyFile::setStudy(StudyEntity* study)
{
    m_study = study;
}

void StudyFile::setNamePrefix(QString prefix)
{
    m_namePrefix = prefix;
    emit namePrefixChanged();
}

void StudyFile::setExt(const QString& ext)
{
    m_ext = ext;
    emit extChanged();
}

template <typename T>
void StudyFile::setCalibration(T& member, const T& value, void (StudyFile::*changed)())
{
    // An equal value stops here, which spares a database write and keeps a view that writes back
    // what it was just told from going round in a loop.
    if (!ovt::assign(member, value))
        return;
    // The member already holds the new value, so a receiver that reads the property gets it,
    // though the row is not yet written.
    emit(this->*changed)();
    // The setter keeps the new value even when the row cannot be written; save() logs why.
    save(true);
}

// The setters down to setDopplerZeroLine() pair a field with its signal. Each changed value is a
// write of its own: moving both ends of the line saves twice.
void StudyFile::setCalLineStartPoint(const QString& value)
{
    setCalibration(m_calLineStartPoint, value, &StudyFile::calLineStartPointChanged);
}

void StudyFile::setCalLineEndPoint(const QString& value)
{
    setCalibration(m_calLineEndPoint, value, &StudyFile::calLineEndPointChanged);
}

void StudyFile::setCalLineLength(int value)
{
    setCalibration(m_calLineLength, value, &StudyFile::calLineLengthChanged);
}

void StudyFile::setCalLineValue(double value)
{
    setCalibration(m_calLineValue, value, &StudyFile::calLineValueChanged);
}

void StudyFile::setDopplerEnabled(bool value)
{
    setCalibration(m_dopplerEnabled, value, &StudyFile::dopplerEnabledChanged);
}

void StudyFile::setDopplerXStartPoint(const QString& value)
{
    setCalibration(m_dopplerXStartPoint, value, &StudyFile::dopplerXStartPointChanged);
}

void StudyFile::setDopplerXEndPoint(const QString& value)
{
    setCalibration(m_dopplerXEndPoint, value, &StudyFile::dopplerXEndPointChanged);
}

void StudyFile::setDopplerXLength(int value)
{
    setCalibration(m_dopplerXLength, value, &StudyFile::dopplerXLengthChanged);
}

void StudyFile::setDopplerXValue(double value)
{
    setCalibration(m_dopplerXValue, value, &StudyFile::dopplerXValueChanged);
}

void StudyFile::setDopplerYStartPoint(const QString& value)
{
    setCalibration(m_dopplerYStartPoint, value, &StudyFile::dopplerYStartPointChanged);
}

void StudyFile::setDopplerYEndPoint(const QString& value)
{
    setCalibration(m_dopplerYEndPoint, value, &StudyFile::dopplerYEndPointChanged);
}

void StudyFile::setDopplerYLength(int value)
{
    setCalibration(m_dopplerYLength, value, &StudyFile::dopplerYLengthChanged);
}

void StudyFile::setDopplerYValue(double value)
{
    setCalibration(m_dopplerYValue, value, &StudyFile::dopplerYValueChanged);
}

void StudyFile::setDopplerRoiPos(const QString& value)
{
    setCalibration(m_dopplerRoiPos, value, &StudyFile::dopplerRoiPosChanged);
}

void StudyFile::setDopplerRoiSize(const QString& value)
{
    setCalibration(m_dopplerRoiSize, value, &StudyFile::dopplerRoiSizeChanged);
}

void StudyFile::setDopplerSensitivity(int value)
{
    setCalibration(m_dopplerSensitivity, value, &StudyFile::dopplerSensitivityChanged);
}

void StudyFile::setDopplerZeroLine(double value)
{
    setCalibration(m_dopplerZeroLine, value, &StudyFile::dopplerZeroLineChanged);
}

int StudyFile::countDocuments()
{
    return archive::countReferences(QStringLiteral("SELECT COUNT(*) FROM documents_files WHERE file_id = :id"), id(),
                                    QStringLiteral("StudyFile::countDocuments()"));
}

QString StudyFile::computePath()
{
    if (idOvt().isEmpty()) {
        qDebug() << "StudyFile::computePath(): id_ovt is void";
        // One instant serves for both dates, in UTC so that the computer's time zone does not
        // matter. It is set before getIdDate() because the id code is made from the creation time.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        set_creation_date(now);
        set_modification_date(now);
        // The result is not used; the call is made so that idOvt() has a code for the name below.
        getIdDate();
    }
    return m_namePrefix + u'_' + idOvt() + u'.' + m_ext;
}

bool StudyFile::exportTo(QUrl srcUrl, QUrl dstUrl)
{
    const QString source = srcUrl.toLocalFile();
    const QString destination = dstUrl.toLocalFile();
    qDebug().noquote() << QStringLiteral("copying = ") + source + QStringLiteral(" to ") + destination;
    // QFile::copy() does not overwrite: it returns false when the destination exists. A URL that
    // is not a local file gives an empty path, and the copy fails too.
    return QFile::copy(source, destination);
}

QUrl StudyFile::fileUrl()
{
    // Uses the pointer as it is and does not load the study as study() would. Without a study the
    // id code is not fixed either.
    if (!m_study)
        return QUrl();
    return m_study->fileUrl(computePath());
}

OVTQueryModel* StudyFile::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from files"));
}

// The search runs first, with the study id, id code and name parts as they are now, so the caller
// sets these before importing.
bool StudyFile::import()
{
    return archive::adoptOrInsert(*this, search(this), "StudyFile::import: file not found in db, creating one",
                                  "StudyFile::import: file already in db with id");
}

// The same media file: the same study, id code and name parts (the code is the file's creation time).
int StudyFile::search(const StudyFile* file)
{
    if (!file)
        return -1;
    // Calibration values are not compared, so a file whose settings differ from the stored row
    // still matches it. No id code is made here if it is empty.
    return archive::firstInteger(
        QStringLiteral("StudyFile::search()"),
        QStringLiteral("SELECT id FROM files WHERE study_id = :study_id AND id_ovt = :id_ovt AND "
                       "name_prefix = :name_prefix AND ext = :ext"),
        {{QStringLiteral(":study_id"), file->m_studyId},
         {QStringLiteral(":id_ovt"), file->idOvt()},
         {QStringLiteral(":name_prefix"), file->m_namePrefix},
         {QStringLiteral(":ext"), file->m_ext}});
}

QString StudyFile::computeIdDate() const
{
    return getIdDateNumericPart();
}

QString StudyFile::getTable() const
{
    return QStringLiteral("files");
}

QString StudyFile::getInsertQuery() const
{
    // The dates go between the name parts and the calibration: study_id, id_ovt, name_prefix, ext,
    // creation_date, modification_date, cal_line_start_point and so on, 23 columns in all. The
    // values are bound by name, not by this order.
    QStringList columns = {QStringLiteral("study_id"), QStringLiteral("id_ovt")};
    columns << storedColumns().mid(0, 2) << QStringLiteral("creation_date") << QStringLiteral("modification_date")
            << storedColumns().mid(2);
    return QStringLiteral("INSERT INTO files (%1) VALUES (%2)")
        .arg(columns.join(QLatin1String(", ")), placeholders(columns));
}

QString StudyFile::getUpdateQuery() const
{
    // study_id is left out, so an update does not move the row to another study; the insert fixes
    // it.
    QStringList columns = {QStringLiteral("id_ovt")};
    columns << storedColumns() << QStringLiteral("creation_date") << QStringLiteral("modification_date");
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = :") + column;
    return QStringLiteral("UPDATE files SET %1 WHERE id = :id").arg(assignments.join(QLatin1String(", ")));
}

// fillObjectValues() reads this order by position: 0 is id_ovt, 1 and 2 are the dates, 3 is the
// study id, and the stored columns run from 4 to 22.
QString StudyFile::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, study_id, %1 FROM files WHERE id = :id")
        .arg(storedColumns().join(QLatin1String(", ")));
}

QString StudyFile::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM files WHERE id = :id");
}

void StudyFile::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":study_id"), m_studyId);
    // Each value stands at the position of its column in storedColumns(). Two swapped entries
    // would go to each other's columns with no error raised here, and a missing one would make
    // values.at(i) run past the end.
    const QVariantList values = {m_namePrefix,         m_ext,
                                 m_calLineStartPoint,  m_calLineEndPoint,
                                 m_calLineLength,      m_calLineValue,
                                 m_dopplerEnabled,     m_dopplerXStartPoint,
                                 m_dopplerXEndPoint,   m_dopplerXLength,
                                 m_dopplerXValue,      m_dopplerYStartPoint,
                                 m_dopplerYEndPoint,   m_dopplerYLength,
                                 m_dopplerYValue,      m_dopplerRoiPos,
                                 m_dopplerRoiSize,     m_dopplerSensitivity,
                                 m_dopplerZeroLine};
    const QStringList& columns = storedColumns();
    for (int i = 0; i < columns.size(); ++i)
        query.bindValue(u':' + columns.at(i), values.at(i));
}

void StudyFile::readStoredColumns(const QSqlQuery& query, int first)
{
    // The counter moves on with each read, so the statements below must keep the order of
    // storedColumns(); leaving one out would shift every later field by one column.
    int column = first;
    auto text = [&] { return query.value(column++).toString(); };
    // A NULL column reads as 0 here, not as the initial 1 of the length fields.
    auto whole = [&] { return query.value(column++).toInt(); };
    auto real = [&] { return query.value(column++).toDouble(); };
    m_namePrefix = text();
    m_ext = text();
    m_calLineStartPoint = text();
    m_calLineEndPoint = text();
    m_calLineLength = whole();
    m_calLineValue = real();
    m_dopplerEnabled = query.value(column++).toBool();
    m_dopplerXStartPoint = text();
    m_dopplerXEndPoint = text();
    m_dopplerXLength = whole();
    m_dopplerXValue = real();
    m_dopplerYStartPoint = text();
    m_dopplerYEndPoint = text();
    m_dopplerYLength = whole();
    m_dopplerYValue = real();
    m_dopplerRoiPos = text();
    m_dopplerRoiSize = text();
    m_dopplerSensitivity = whole();
    m_dopplerZeroLine = real();
}

void StudyFile::fillObjectValues(QSqlQuery& query)
{
    m_studyId = query.value(3).toInt();
    readStoredColumns(query, 4);
    emitAllChanged();
}

// Announces all 20 values, changed or not. A new property needs its signal here, or views keep
// showing the old value after a load.
void StudyFile::emitAllChanged()
{
    emit studyIdChanged();
    emit namePrefixChanged();
    emit extChanged();
    emit calLineStartPointChanged();
    emit calLineEndPointChanged();
    emit calLineLengthChanged();
    emit calLineValueChanged();
    emit dopplerEnabledChanged();
    emit dopplerXStartPointChanged();
    emit dopplerXEndPointChanged();
    emit dopplerXLengthChanged();
    emit dopplerXValueChanged();
    emit dopplerYStartPointChanged();
    emit dopplerYEndPointChanged();
    emit dopplerYLengthChanged();
    emit dopplerYValueChanged();
    emit dopplerRoiPosChanged();
    emit dopplerRoiSizeChanged();
    emit dopplerSensitivityChanged();
    emit dopplerZeroLineChanged();
}
