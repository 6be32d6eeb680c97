/*
 * Declares the document that keeps one IMT measurement together with the drawing data of its
 * analysis. Data enters through Qt properties: some write a member directly, others go through a
 * setter or a reset. The property system is also where many change signals arise, so C++ code
 * inside the class that assigns such a member has to emit the signal itself. Results that have not
 * been measured hold the null value and must be tested for it before any arithmetic.
 */
#pragma once

#include "archive/ovt_nullvalue.h"
#include "drawing/rectext.h"
#include "study/ovtgraphvalues.h"
#include "study/studydocument.h"

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QStringList>
#include <QVariantList>

// The document of one IMT measurement on a still image (or the frame on screen when the operator
// saved): the IMT statistics, the lumen diameter, the Doppler velocities when the Doppler analysis
// was on, and what the review view needs to redraw the analysis over the saved picture.
//
// Its stored properties in declaration order are the layout of its data file and object record,
// which other installations read: changing them needs a new class version. Plain values are written
// only when they differ (a not-a-number always differs). `pwVelBuffer` is declared twice: the stored
// series and a pointer twin, not stored, through which QML works on the document's own series.
class OVTCarotidDocumentIMT : public StudyDocument
{
    Q_OBJECT
    Q_INTERFACES(StudyDocument)
    Q_PROPERTY(double meanDiameter MEMBER m_meanDiameter NOTIFY instantDiameterChanged)
    Q_PROPERTY(double meanIMT MEMBER m_meanIMT NOTIFY imtChanged)
    Q_PROPERTY(double maxIMT MEMBER m_maxIMT)
    Q_PROPERTY(double minIMT MEMBER m_minIMT)
    Q_PROPERTY(double stdDevIMT MEMBER m_stdDevIMT)
    Q_PROPERTY(double meanPosVel MEMBER m_meanPosVel)
    Q_PROPERTY(double meanNegVel MEMBER m_meanNegVel)
    Q_PROPERTY(double maxVel MEMBER m_maxVel)
    Q_PROPERTY(double minVel MEMBER m_minVel)
    Q_PROPERTY(double edVel MEMBER m_edVel)
    Q_PROPERTY(OVTGraphValues pwVelBuffer READ pwVelBuffer WRITE setPwVelBuffer RESET resetPwVelBuffer)
    Q_PROPERTY(OVTGraphValues* pwVelBuffer
                   READ pwVelBufferPtr WRITE setPwVelBufferPtr RESET resetPwVelBuffer STORED false FINAL)
    Q_PROPERTY(double pwVelStartTime MEMBER m_pwVelStartTime)
    Q_PROPERTY(double pwVelEndTime MEMBER m_pwVelEndTime)
    Q_PROPERTY(bool dopplerEnabled MEMBER m_dopplerEnabled)
    Q_PROPERTY(RectExt roiDiameter READ roiDiameter WRITE setRoiDiameter NOTIFY roiDiameterChanged)
    Q_PROPERTY(RectExt roiDoppler READ roiDoppler WRITE setRoiDoppler NOTIFY roiDopplerChanged)
    Q_PROPERTY(QLineF diameter_CalibrationLine MEMBER m_diameter_CalibrationLine)
    Q_PROPERTY(double diameter_CalibrationLogicalLength MEMBER m_diameter_CalibrationLogicalLength)
    Q_PROPERTY(double diameter_CalibrationValue MEMBER m_diameter_CalibrationValue)
    Q_PROPERTY(QPointF dopplerX_CalibrationLineP0 MEMBER m_dopplerX_CalibrationLineP0)
    Q_PROPERTY(QPointF dopplerX_CalibrationLineP1 MEMBER m_dopplerX_CalibrationLineP1)
    Q_PROPERTY(double dopplerX_CalibrationLogicalLength MEMBER m_dopplerX_CalibrationLogicalLength)
    Q_PROPERTY(double dopplerX_CalibrationValue MEMBER m_dopplerX_CalibrationValue)
    Q_PROPERTY(QPointF dopplerY_CalibrationLineP0 MEMBER m_dopplerY_CalibrationLineP0)
    Q_PROPERTY(QPointF dopplerY_CalibrationLineP1 MEMBER m_dopplerY_CalibrationLineP1)
    Q_PROPERTY(double dopplerY_CalibrationLogicalLength MEMBER m_dopplerY_CalibrationLogicalLength)
    Q_PROPERTY(double dopplerY_CalibrationValue MEMBER m_dopplerY_CalibrationValue)
    Q_PROPERTY(QPointF centerPoint0 MEMBER m_centerPoint0)
    Q_PROPERTY(QPointF centerPoint1 MEMBER m_centerPoint1)
    Q_PROPERTY(QVariantList pointsDiameterLI
                   MEMBER m_pointsDiameterLI RESET resetPointsDiameterLI NOTIFY pointsLIDiameterChanged)
    Q_PROPERTY(QVariantList pointsDiameterMA
                   MEMBER m_pointsDiameterMA RESET resetPointsDiameterMA NOTIFY pointsMADiameterChanged)
    Q_PROPERTY(QVariantList pointsDoppler MEMBER m_pointsDoppler RESET resetPointsDoppler NOTIFY pointsDopplerChanged)
    Q_PROPERTY(QVariantList posPeakPointsDoppler
                   MEMBER m_posPeakPointsDoppler RESET resetPosPeakPointsDoppler NOTIFY posPeakPointsDopplerChanged)
    Q_PROPERTY(QVariantList negPeakPointsDoppler
                   MEMBER m_negPeakPointsDoppler RESET resetNegPeakPointsDoppler NOTIFY negPeakPointsDopplerChanged)
    Q_PROPERTY(QVariantList edPeakPointsDoppler
                   MEMBER m_edPeakPointsDoppler RESET resetEdPeakPointsDoppler NOTIFY edPeakPointsDopplerChanged)
    Q_PROPERTY(QVariantList zeroline MEMBER m_zeroline RESET resetZeroline NOTIFY zerolineChanged)
    Q_PROPERTY(QVariantList updateline MEMBER m_updateline RESET resetUpdateline NOTIFY updatelineChanged)

public:
    // Identifies the class in stored data, so it must stay the same for as long as old records are
    // to be read.
    static constexpr quint32 kClassMagic = 0x1502BA36;
    // Raise it whenever the stored properties change, and give importVersion() a branch for the
    // version left behind: at present it converts version 1 and refuses all others.
    static constexpr quint32 kClassVersion = 2;
    // The type name that getDocumentType() returns. It is a fixed literal, whereas the friendly
    // name below passes through tr() and is meant for display.
    static const QString m_documentType;
    static const QString m_documentFriendlyType;
    // Media file extensions, upper case.
    static const QStringList m_supportedFiles;

    // A new document has no results, empty point lists and Doppler switched off.
    explicit OVTCarotidDocumentIMT(QObject* parent = nullptr);
    ~OVTCarotidDocumentIMT() override;

    // The magic and the version are virtual, so code that holds only a base class pointer still
    // gets this class's values.
    quint32 getClassMagic() const override;
    quint32 getClassVersion() const override;
    // Object records of class version 1, which lacked the Doppler analysis; false for any other
    // version, and when the record ends early.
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

    // Takes the two ends as points, while the property of the same line is a QLineF. Both work on
    // the same member, and neither sends a signal.
    Q_INVOKABLE void setDiameterCalibrationLine(QPointF p1, QPointF p2);
    // A copy of the first end. Changing it does not move the line; that takes
    // setDiameterCalibrationLine() with both points.
    Q_INVOKABLE QPointF getDiameterCalibrationLineP1() const;
    Q_INVOKABLE QPointF getDiameterCalibrationLineP2() const;
    // The analysed picture, in the format its suffix names; the archive object's picture save stays.
    Q_INVOKABLE bool saveImage(QImage img, QString path) const;
    using StudyDocument::saveImage;

    // Returned by value: editing the result leaves the document unchanged and redraws nothing
    // until it is handed back to setRoiDiameter().
    RectExt roiDiameter() const { return m_roiDiameter; }
    // Signals even when the region is the same. A slot that writes the region back in answer to
    // roiDiameterChanged() would therefore call itself without end.
    void setRoiDiameter(const RectExt& roi);
    RectExt roiDoppler() const { return m_roiDoppler; }
    void setRoiDoppler(const RectExt& roi);
    // A copy of the whole series, detached from the document. For changes that should stay, use
    // the pointer below or hand the copy back to setPwVelBuffer().
    OVTGraphValues pwVelBuffer() const { return m_pwVelBuffer; }
    void setPwVelBuffer(const OVTGraphValues& value);
    // Points at the member itself, so it is valid only while the document lives and must never be
    // deleted by the caller. Changes made through it take effect at once, without passing a
    // setter.
    OVTGraphValues* pwVelBufferPtr() { return &m_pwVelBuffer; }
    // Copies the series that `value` points at and ignores null.
    void setPwVelBufferPtr(OVTGraphValues* value);
    // Serves as the reset of both pwVelBuffer properties, which share one member.
    void resetPwVelBuffer();

    // The resets are named in the RESET part of their properties, so QML calls them when it
    // assigns undefined. Each one touches a single list: starting an analysis afresh means calling
    // all that apply.
    void resetPointsDiameterLI();
    void resetPointsDiameterMA();
    void resetPointsDoppler();
    void resetPosPeakPointsDoppler();
    void resetNegPeakPointsDoppler();
    void resetEdPeakPointsDoppler();
    // The zero line and the update line are lists like the point sets and are emptied the same
    // way, each with its own signal.
    void resetZeroline();
    void resetUpdateline();

signals:
    // Belongs to the meanDiameter property, despite its different name.
    void instantDiameterChanged();
    // Announces meanIMT only. The properties maxIMT, minIMT and stdDevIMT have no signal, so a QML
    // binding to one of them is not refreshed by its change. Writing meanIMT last lets a handler
    // of this signal find all four up to date.
    void imtChanged();
    // Sent on every write of the region, unlike the signals of the lists, which need a real
    // change.
    void roiDiameterChanged();
    void roiDopplerChanged();
    // Note the word order: the property is pointsDiameterLI, but its signal has LI before
    // Diameter. The MA pair follows the same pattern. QML handlers must use the signal's spelling
    // or the property's own change handler.
    void pointsLIDiameterChanged();
    void pointsMADiameterChanged();
    void pointsDopplerChanged();
    void posPeakPointsDopplerChanged();
    void negPeakPointsDopplerChanged();
    void edPeakPointsDopplerChanged();
    void zerolineChanged();
    void updatelineChanged();

private:
    // The null value marks a result as missing. Zero would not do, since it could be read as a
    // measured number.
    double m_meanDiameter = ovt::nullValue;
    double m_meanIMT = ovt::nullValue;
    double m_maxIMT = ovt::nullValue;
    double m_minIMT = ovt::nullValue;
    double m_stdDevIMT = ovt::nullValue;
    double m_meanPosVel = ovt::nullValue;
    double m_meanNegVel = ovt::nullValue;
    double m_maxVel = ovt::nullValue;
    double m_minVel = ovt::nullValue;
    double m_edVel = ovt::nullValue;
    // Held by value, so it lives and dies with the document; pwVelBufferPtr() hands out its
    // address.
    OVTGraphValues m_pwVelBuffer;
    // The start and end times are stored apart from the series. Neither replacing nor resetting
    // the series changes them, so they have to be written along with it.
    double m_pwVelStartTime = ovt::nullValue;
    double m_pwVelEndTime = ovt::nullValue;
    // Tells whether the Doppler members carry an analysis. It is a plain flag that nothing here
    // derives from those members, so whoever fills or clears them must set it too.
    bool m_dopplerEnabled = false;
    RectExt m_roiDiameter;
    RectExt m_roiDoppler;
    // A default line has both ends at (0, 0) and so no length. Check the calibration value for
    // null before dividing by the length of this line.
    QLineF m_diameter_CalibrationLine;
    double m_diameter_CalibrationLogicalLength = ovt::nullValue;
    double m_diameter_CalibrationValue = ovt::nullValue;
    // The Doppler axes keep their ends as two separate points, unlike the diameter's single
    // QLineF. The difference is part of the stored layout, so merging them would change the
    // record.
    QPointF m_dopplerX_CalibrationLineP0;
    QPointF m_dopplerX_CalibrationLineP1;
    double m_dopplerX_CalibrationLogicalLength = ovt::nullValue;
    double m_dopplerX_CalibrationValue = ovt::nullValue;
    QPointF m_dopplerY_CalibrationLineP0;
    QPointF m_dopplerY_CalibrationLineP1;
    double m_dopplerY_CalibrationLogicalLength = ovt::nullValue;
    double m_dopplerY_CalibrationValue = ovt::nullValue;
    // An unset centre point is (-10, -10), not the null value and not the (0, 0) of a default
    // QPointF. Negative coordinates belong to no pixel, whereas (0, 0) is a real corner of the
    // picture.
    QPointF m_centerPoint0{-10, -10};
    QPointF m_centerPoint1{-10, -10};
    // The entries are plain variants, so the compiler does not check what is put in. Writers and
    // readers of a list have to agree on the type of its entries themselves.
    QVariantList m_pointsDiameterLI;
    QVariantList m_pointsDiameterMA;
    QVariantList m_pointsDoppler;
    QVariantList m_posPeakPointsDoppler;
    QVariantList m_negPeakPointsDoppler;
    QVariantList m_edPeakPointsDoppler;
    QVariantList m_zeroline;
    QVariantList m_updateline;
};
