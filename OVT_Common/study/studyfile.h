/*
 * Declares the record of one media file as a QObject whose name parts and calibration are open to
 * views as Qt properties. Two kinds of setter stand side by side: those for the study and the name
 * parts change only the object in memory, while a calibration setter also writes the row. The
 * study is held twice, as a stored id and as a weak pointer filled by setStudy() or by the first
 * study() call. The overrides give OVTModel the SQL texts and the values for the table.
 */
#pragma once

#include "archive/ovtmodel.h"

#include <QPointer>
#include <QString>
#include <QUrl>

// Declared only by name here; Q_MOC_INCLUDE brings the full StudyEntity into the code that moc
// makes, which needs it for the pointer property.
class OVTQueryModel;
class StudyEntity;

// One media file (video or still image) of a study: its row in "files" with the B-mode calibration
// line and the Doppler settings the views analysed it with. The media file itself lives in the study
// storage folder under computePath().
class OVT_COMMON_EXPORT StudyFile : public OVTModel
{
    Q_OBJECT
    Q_MOC_INCLUDE("study/studyentity.h")
    Q_PROPERTY(StudyEntity* study READ study CONSTANT STORED false)
    Q_PROPERTY(QString namePrefix READ namePrefix WRITE setNamePrefix NOTIFY namePrefixChanged)
    Q_PROPERTY(QString ext READ ext WRITE setExt NOTIFY extChanged)
    Q_PROPERTY(QString calLineStartPoint READ calLineStartPoint WRITE setCalLineStartPoint
                   NOTIFY calLineStartPointChanged)
    Q_PROPERTY(QString calLineEndPoint READ calLineEndPoint WRITE setCalLineEndPoint NOTIFY calLineEndPointChanged)
    Q_PROPERTY(int calLineLength READ calLineLength WRITE setCalLineLength NOTIFY calLineLengthChanged)
    Q_PROPERTY(double calLineValue READ calLineValue WRITE setCalLineValue NOTIFY calLineValueChanged)
    Q_PROPERTY(bool dopplerEnabled READ dopplerEnabled WRITE setDopplerEnabled NOTIFY dopplerEnabledChanged)
    Q_PROPERTY(QString dopplerXStartPoint READ dopplerXStartPoint WRITE setDopplerXStartPoint
                   NOTIFY dopplerXStartPointChanged)
    Q_PROPERTY(QString dopplerXEndPoint READ dopplerXEndPoint WRITE setDopplerXEndPoint NOTIFY dopplerXEndPointChanged)
    Q_PROPERTY(int dopplerXLength READ dopplerXLength WRITE setDopplerXLength NOTIFY dopplerXLengthChanged)
    Q_PROPERTY(double dopplerXValue READ dopplerXValue WRITE setDopplerXValue NOTIFY dopplerXValueChanged)
    Q_PROPERTY(QString dopplerYStartPoint READ dopplerYStartPoint WRITE setDopplerYStartPoint
                   NOTIFY dopplerYStartPointChanged)
    Q_PROPERTY(QString dopplerYEndPoint READ dopplerYEndPoint WRITE setDopplerYEndPoint NOTIFY dopplerYEndPointChanged)
    Q_PROPERTY(int dopplerYLength READ dopplerYLength WRITE setDopplerYLength NOTIFY dopplerYLengthChanged)
    Q_PROPERTY(double dopplerYValue READ dopplerYValue WRITE setDopplerYValue NOTIFY dopplerYValueChanged)
    Q_PROPERTY(QString dopplerRoiPos READ dopplerRoiPos WRITE setDopplerRoiPos NOTIFY dopplerRoiPosChanged)
    Q_PROPERTY(QString dopplerRoiSize READ dopplerRoiSize WRITE setDopplerRoiSize NOTIFY dopplerRoiSizeChanged)
    Q_PROPERTY(int dopplerSensitivity READ dopplerSensitivity WRITE setDopplerSensitivity
                   NOTIFY dopplerSensitivityChanged)
    Q_PROPERTY(double dopplerZeroLine READ dopplerZeroLine WRITE setDopplerZeroLine NOTIFY dopplerZeroLineChanged)

public:
    static constexpr quint32 classMagic = 0xEFFBC851;

    // The name is split at its last full stop into prefix and extension.
    explicit StudyFile(QObject* parent = nullptr, const QString& fileName = QString());
    ~StudyFile() override;

    int studyID() const { return m_studyId; }
    void setStudyID(int id);
    // The owning study; loaded (and then owned by this file) when only the study id is known.
    StudyEntity* study();
    // Takes no ownership and leaves the study id alone, so a caller that moves the file to another
    // study sets both.
    void setStudy(StudyEntity* study);

    QString namePrefix() const { return m_namePrefix; }
    // The media file on disk is not renamed, yet computePath() gives the new name at once.
    Q_INVOKABLE void setNamePrefix(QString prefix);
    QString ext() const { return m_ext; }
    void setExt(const QString& ext);

    // The end points are kept as text that this class does not parse, and the length is set on its
    // own: moving a point does not recompute it.
    QString calLineStartPoint() const { return m_calLineStartPoint; }
    void setCalLineStartPoint(const QString& value);
    QString calLineEndPoint() const { return m_calLineEndPoint; }
    void setCalLineEndPoint(const QString& value);
    int calLineLength() const { return m_calLineLength; }
    void setCalLineLength(int value);
    double calLineValue() const { return m_calLineValue; }
    void setCalLineValue(double value);
    // Switching Doppler off leaves the other Doppler values in place, so switching it on again
    // finds them unchanged.
    bool dopplerEnabled() const { return m_dopplerEnabled; }
    void setDopplerEnabled(bool value);
    QString dopplerXStartPoint() const { return m_dopplerXStartPoint; }
    void setDopplerXStartPoint(const QString& value);
    QString dopplerXEndPoint() const { return m_dopplerXEndPoint; }
    void setDopplerXEndPoint(const QString& value);
    int dopplerXLength() const { return m_dopplerXLength; }
    void setDopplerXLength(int value);
    double dopplerXValue() const { return m_dopplerXValue; }
    void setDopplerXValue(double value);
    QString dopplerYStartPoint() const { return m_dopplerYStartPoint; }
    void setDopplerYStartPoint(const QString& value);
    QString dopplerYEndPoint() const { return m_dopplerYEndPoint; }
    void setDopplerYEndPoint(const QString& value);
    int dopplerYLength() const { return m_dopplerYLength; }
    void setDopplerYLength(int value);
    double dopplerYValue() const { return m_dopplerYValue; }
    void setDopplerYValue(double value);
    QString dopplerRoiPos() const { return m_dopplerRoiPos; }
    void setDopplerRoiPos(const QString& value);
    QString dopplerRoiSize() const { return m_dopplerRoiSize; }
    void setDopplerRoiSize(const QString& value);
    int dopplerSensitivity() const { return m_dopplerSensitivity; }
    void setDopplerSensitivity(int value);
    double dopplerZeroLine() const { return m_dopplerZeroLine; }
    void setDopplerZeroLine(double value);

    // Counts the stored links between this file and documents, with a new query at each call.
    Q_INVOKABLE int countDocuments();
    // The media file name (no folder): prefix, "_", id code, ".", extension. Fixes the id code from
    // the present moment on first use.
    Q_INVOKABLE QString computePath();
    Q_INVOKABLE bool exportTo(QUrl srcUrl, QUrl dstUrl);
    Q_INVOKABLE QUrl fileUrl();

    // Lists the files of all studies, since its query has no condition.
    static OVTQueryModel* getDataModel(QObject* parent);
    // Adopts the stored row of the same media file, or stores this one.
    bool import();
    // Looks for the stored row of the same media file and gives its id; a null pointer gives -1.
    static int search(const StudyFile* file);

    quint32 getClassMagic() const override { return classMagic; }
    quint32 getClassVersion() const override { return 1; }
    QString computeIdDate() const override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    // Binds the study id and the stored columns only. The id code, the dates and the row id, which
    // the queries also name, are not bound here.
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    // No property names this signal as its NOTIFY; it goes out from setStudyID() and after a row
    // is loaded.
    void studyIdChanged();
    void namePrefixChanged();
    void extChanged();
    void calLineStartPointChanged();
    void calLineEndPointChanged();
    void calLineLengthChanged();
    void calLineValueChanged();
    void dopplerEnabledChanged();
    void dopplerXStartPointChanged();
    void dopplerXEndPointChanged();
    void dopplerXLengthChanged();
    void dopplerXValueChanged();
    void dopplerYStartPointChanged();
    void dopplerYEndPointChanged();
    void dopplerYLengthChanged();
    void dopplerYValueChanged();
    void dopplerRoiPosChanged();
    void dopplerRoiSizeChanged();
    void dopplerSensitivityChanged();
    void dopplerZeroLineChanged();

private:
    // Lets the study call readStoredColumns() on a row of its own query, where `first` is the
    // index of name_prefix: 4 for the select of this class, another number if other columns lead.
    friend class StudyEntity;

    // The stored columns from name_prefix to doppler_zero_line, read from `first` on, without the
    // setters (which would save).
    void readStoredColumns(const QSqlQuery& query, int first);
    void emitAllChanged();
    // A calibration value: stored, announced and saved at once, only when it really changes.
    template <typename T>
    void setCalibration(T& member, const T& value, void (StudyFile::*changed)());

    // Stays -1 until a study id is set or a row is loaded.
    int m_studyId = -1;
    QPointer<StudyEntity> m_study;
    QString m_namePrefix;
    // Held without the full stop, which computePath() puts in.
    QString m_ext;
    QString m_calLineStartPoint;
    QString m_calLineEndPoint;
    // A new file starts with length 1, so setCalLineLength(1) on it is no change and neither
    // signals nor saves, while setCalLineLength(120) does both.
    int m_calLineLength = 1;
    double m_calLineValue = 0;
    bool m_dopplerEnabled = false;
    QString m_dopplerXStartPoint;
    QString m_dopplerXEndPoint;
    int m_dopplerXLength = 1;
    double m_dopplerXValue = 0;
    QString m_dopplerYStartPoint;
    QString m_dopplerYEndPoint;
    int m_dopplerYLength = 1;
    double m_dopplerYValue = 0;
    QString m_dopplerRoiPos;
    QString m_dopplerRoiSize;
    int m_dopplerSensitivity = 0;
    // The last stored column. A field added after it needs its name in storedColumns(), its value
    // in bindObjectValues() and its read in readStoredColumns(), all at the same position, and its
    // signal in emitAllChanged().
    double m_dopplerZeroLine = 0;
};
