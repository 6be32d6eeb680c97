#pragma once

#include "archive/ovt_nullvalue.h"
#include "study/studydocument.h"

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QStringList>
#include <QVariantList>

// The document of one plaque and stenosis measurement on a still image (or the frame on screen when
// the operator saved): the calibration line, the lumen diameters along the centre line, the linear
// and area stenoses, the grey levels of the analysis, the drawn vessel borders and centre line, and
// the plaques (`PlaqueData`, of which it reads the area, perimeter and grey-level statistics).
//
// Its stored properties in declaration order are the layout of its data file and object record,
// which other installations read: changing them needs a new class version. Values are written only
// when they differ (a not-a-number always differs); the class has no signals.
class OVTCarotidDocumentPlaque : public StudyDocument
{
    Q_OBJECT
    Q_INTERFACES(StudyDocument)
    Q_PROPERTY(QLineF calibrationLine MEMBER m_calibrationLine)
    Q_PROPERTY(double calibrationLogicalLength MEMBER m_calibrationLogicalLength)
    Q_PROPERTY(double calibrationValue MEMBER m_calibrationValue)
    Q_PROPERTY(double minDiam MEMBER m_minDiam)
    Q_PROPERTY(double maxDiam MEMBER m_maxDiam)
    Q_PROPERTY(double stenosi MEMBER m_stenosi)
    Q_PROPERTY(double stenosiCirc MEMBER m_stenosiCirc)
    Q_PROPERTY(QPolygonF border0 MEMBER m_border0)
    Q_PROPERTY(QPolygonF border1 MEMBER m_border1)
    Q_PROPERTY(QPolygonF centerLine MEMBER m_centerLine)
    Q_PROPERTY(QVariantList plaques MEMBER m_plaques RESET resetPlaques)
    Q_PROPERTY(int blackValue MEMBER m_blackValue)
    Q_PROPERTY(int whiteValue MEMBER m_whiteValue)

public:
    static constexpr quint32 kClassMagic = 0x1502BA40;
    static constexpr quint32 kClassVersion = 2;
    static const QString m_documentType;
    static const QString m_documentFriendlyType;
    // Media file extensions, upper case.
    static const QStringList m_supportedFiles;

    explicit OVTCarotidDocumentPlaque(QObject* parent = nullptr);
    ~OVTCarotidDocumentPlaque() override;

    quint32 getClassMagic() const override;
    quint32 getClassVersion() const override;
    // Object records of class version 1, which hold the same properties written with an older stream
    // version; false for any other version, and when the record ends early.
    bool importVersion(QDataStream& stream, int version) override;
    Q_INVOKABLE QString getDocumentType() const override;
    Q_INVOKABLE QString getDocumentFriendlyType() const override;
    Q_INVOKABLE bool exportToUI() override;
    Q_INVOKABLE QString getPreview() override;
    void getDocValues(QVariantMap& values) override;
    QString exportGetHeaderDocument(char separator) override;
    QString exportGetResultsDocument(char separator) override;
    QString getReportTemplateLocation() const override;
    QString getReportStyleLocation() const override;
    bool fillReport(QVariantMap& values, const QDir& reportFolder) override;

    Q_INVOKABLE void setCalibrationLine(QPointF p1, QPointF p2);
    Q_INVOKABLE QPointF getCalibrationLineP1() const;
    Q_INVOKABLE QPointF getCalibrationLineP2() const;
    Q_INVOKABLE int getBorder0Size() const;
    Q_INVOKABLE int getBorder1Size() const;
    Q_INVOKABLE int getCenterLineSize() const;
    // The analysed picture, in the format its suffix names; the archive object's picture save stays.
    Q_INVOKABLE bool saveImage(QImage img, QString path) const;
    using StudyDocument::saveImage;

    void resetPlaques();

private:
    QLineF m_calibrationLine;
    double m_calibrationLogicalLength = ovt::nullValue;
    double m_calibrationValue = ovt::nullValue;
    double m_minDiam = ovt::nullValue;
    double m_maxDiam = ovt::nullValue;
    double m_stenosi = ovt::nullValue;
    double m_stenosiCirc = ovt::nullValue;
    QPolygonF m_border0;
    QPolygonF m_border1;
    QPolygonF m_centerLine;
    QVariantList m_plaques;
    // -1: no grey level.
    int m_blackValue = -1;
    int m_whiteValue = -1;
};
