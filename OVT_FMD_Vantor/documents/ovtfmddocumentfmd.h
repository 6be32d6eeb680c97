#pragma once

#include "documents/fmddocumentcontent.h"
#include "documents/resultcolumns.h"
#include "study/studydocument.h"

#include <QStringList>

// The analysis document of one flow-mediated dilation test: a recording of the brachial artery
// through a baseline, a cuff ischemia and a vasodilation. It keeps what the views measured frame by
// frame and what redraws the analysis in review, the phase durations, the blood pressure, the quality
// flags and the derived values and results.
//
// Each series and timed list is published twice under one name: the stored value (what the data
// file and the export record hold) and, right after it, a pointer twin that QML sees, through which
// the views work on the document's own object. The stored properties' order is the data file's
// format: changing it needs a new class version.
class OVTFMDDocumentFMD : public StudyDocument, public FMDDocumentContent
{
    Q_OBJECT
    Q_INTERFACES(StudyDocument)
    Q_PROPERTY(OVTGraphValues instantDiameter READ instantDiameter
               WRITE setInstantDiameter RESET resetInstantDiameter)
    Q_PROPERTY(OVTGraphValues* instantDiameter READ instantDiameterPtr WRITE setInstantDiameterPtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues meanDiameter READ meanDiameter WRITE setMeanDiameter RESET resetMeanDiameter)
    Q_PROPERTY(OVTGraphValues* meanDiameter READ meanDiameterPtr WRITE setMeanDiameterPtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues shearPositive READ shearPositive WRITE setShearPositive RESET resetShearPositive)
    Q_PROPERTY(OVTGraphValues* shearPositive READ shearPositivePtr WRITE setShearPositivePtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues shearNegative READ shearNegative WRITE setShearNegative RESET resetShearNegative)
    Q_PROPERTY(OVTGraphValues* shearNegative READ shearNegativePtr WRITE setShearNegativePtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityPositive READ velocityPositive
               WRITE setVelocityPositive RESET resetVelocityPositive)
    Q_PROPERTY(OVTGraphValues* velocityPositive READ velocityPositivePtr
               WRITE setVelocityPositivePtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityNegative READ velocityNegative
               WRITE setVelocityNegative RESET resetVelocityNegative)
    Q_PROPERTY(OVTGraphValues* velocityNegative READ velocityNegativePtr
               WRITE setVelocityNegativePtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityMax READ velocityMax WRITE setVelocityMax RESET resetVelocityMax)
    Q_PROPERTY(OVTGraphValues* velocityMax READ velocityMaxPtr WRITE setVelocityMaxPtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityMin READ velocityMin WRITE setVelocityMin RESET resetVelocityMin)
    Q_PROPERTY(OVTGraphValues* velocityMin READ velocityMinPtr WRITE setVelocityMinPtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityEd READ velocityEd WRITE setVelocityEd RESET resetVelocityEd)
    Q_PROPERTY(OVTGraphValues* velocityEd READ velocityEdPtr WRITE setVelocityEdPtr STORED false FINAL)
    Q_PROPERTY(OVTGraphValues pwVelBuffer READ pwVelBuffer WRITE setPwVelBuffer RESET resetPwVelBuffer)
    Q_PROPERTY(OVTGraphValues* pwVelBuffer READ pwVelBufferPtr WRITE setPwVelBufferPtr STORED false FINAL)
    Q_PROPERTY(QVariantList meanDiameterEditing READ meanDiameterEditing
               WRITE setMeanDiameterEditing RESET resetMeanDiameterEditing)
    Q_PROPERTY(TimedList roisDiameter READ roisDiameter WRITE setRoisDiameter RESET resetRoisDiameter)
    Q_PROPERTY(TimedList* roisDiameter READ roisDiameterPtr WRITE setRoisDiameterPtr STORED false FINAL)
    Q_PROPERTY(TimedList roisDoppler READ roisDoppler WRITE setRoisDoppler RESET resetRoisDoppler)
    Q_PROPERTY(TimedList* roisDoppler READ roisDopplerPtr WRITE setRoisDopplerPtr STORED false FINAL)
    Q_PROPERTY(TimedList calibrationLines READ calibrationLines WRITE setCalibrationLines RESET resetCalibrationLines)
    Q_PROPERTY(TimedList* calibrationLines READ calibrationLinesPtr WRITE setCalibrationLinesPtr STORED false FINAL)
    Q_PROPERTY(TimedList dopplerX_CalibrationLines READ dopplerX_CalibrationLines
               WRITE setDopplerX_CalibrationLines RESET resetDopplerX_CalibrationLines)
    Q_PROPERTY(TimedList* dopplerX_CalibrationLines READ dopplerX_CalibrationLinesPtr
               WRITE setDopplerX_CalibrationLinesPtr STORED false FINAL)
    Q_PROPERTY(TimedList dopplerY_CalibrationLines READ dopplerY_CalibrationLines
               WRITE setDopplerY_CalibrationLines RESET resetDopplerY_CalibrationLines)
    Q_PROPERTY(TimedList* dopplerY_CalibrationLines READ dopplerY_CalibrationLinesPtr
               WRITE setDopplerY_CalibrationLinesPtr STORED false FINAL)
    Q_PROPERTY(double calibrationValue READ calibrationValue WRITE setCalibrationValue)
    Q_PROPERTY(double calibrationValueDopplerX READ calibrationValueDopplerX WRITE setCalibrationValueDopplerX)
    Q_PROPERTY(double calibrationValueDopplerY READ calibrationValueDopplerY WRITE setCalibrationValueDopplerY)
    Q_PROPERTY(TimedList pointsDiameter READ pointsDiameter WRITE setPointsDiameter RESET resetPointsDiameter)
    Q_PROPERTY(TimedList* pointsDiameter READ pointsDiameterPtr WRITE setPointsDiameterPtr STORED false FINAL)
    Q_PROPERTY(TimedList pointsDoppler READ pointsDoppler WRITE setPointsDoppler RESET resetPointsDoppler)
    Q_PROPERTY(TimedList* pointsDoppler READ pointsDopplerPtr WRITE setPointsDopplerPtr STORED false FINAL)
    Q_PROPERTY(double fmd READ fmd WRITE setFmd)
    Q_PROPERTY(double fmdr READ fmdr WRITE setFmdr)
    Q_PROPERTY(double baselineDuration READ baselineDuration WRITE setBaselineDuration)
    Q_PROPERTY(double ischemiaDuration READ ischemiaDuration WRITE setIschemiaDuration)
    Q_PROPERTY(double vasodilationDuration READ vasodilationDuration WRITE setVasodilationDuration)
    Q_PROPERTY(double baselineDiameter READ baselineDiameter WRITE setBaselineDiameter)
    Q_PROPERTY(double maximumDiameter READ maximumDiameter WRITE setMaximumDiameter)
    Q_PROPERTY(double recoveryDiameter READ recoveryDiameter WRITE setRecoveryDiameter)
    Q_PROPERTY(double maximumTimeDiameter READ maximumTimeDiameter WRITE setMaximumTimeDiameter)
    Q_PROPERTY(double baselineShear READ baselineShear WRITE setBaselineShear)
    Q_PROPERTY(double maximumShear READ maximumShear WRITE setMaximumShear)
    Q_PROPERTY(double areaVasodilationShear READ areaVasodilationShear WRITE setAreaVasodilationShear)
    Q_PROPERTY(double areaVasodilationToMaxShear READ areaVasodilationToMaxShear WRITE setAreaVasodilationToMaxShear)
    Q_PROPERTY(double baselineShearNeg READ baselineShearNeg WRITE setBaselineShearNeg)
    Q_PROPERTY(double pwVelStartTime READ pwVelStartTime WRITE setPwVelStartTime)
    Q_PROPERTY(double pwVelEndTime READ pwVelEndTime WRITE setPwVelEndTime)
    Q_PROPERTY(bool dopplerEnabled READ dopplerEnabled WRITE setDopplerEnabled)
    Q_PROPERTY(int diastolicPressure READ diastolicPressure
               WRITE setDiastolicPressure NOTIFY diastolicPressureChanged)
    Q_PROPERTY(int systolicPressure READ systolicPressure WRITE setSystolicPressure NOTIFY systolicPressureChanged)
    Q_PROPERTY(double originalBaselineDuration READ originalBaselineDuration WRITE setOriginalBaselineDuration)
    Q_PROPERTY(double originalIschemiaDuration READ originalIschemiaDuration WRITE setOriginalIschemiaDuration)
    Q_PROPERTY(double originalVasodilationDuration READ originalVasodilationDuration
               WRITE setOriginalVasodilationDuration)
    Q_PROPERTY(TimedList zeroLines READ zeroLines WRITE setZeroLines RESET resetZeroLines)
    Q_PROPERTY(TimedList* zeroLines READ zeroLinesPtr WRITE setZeroLinesPtr STORED false FINAL)
    Q_PROPERTY(double baselineVelocity READ baselineVelocity WRITE setBaselineVelocity)
    Q_PROPERTY(double maximumVelocity READ maximumVelocity WRITE setMaximumVelocity)
    Q_PROPERTY(double areaVasodilationVelocity READ areaVasodilationVelocity WRITE setAreaVasodilationVelocity)
    Q_PROPERTY(double areaVasodilationToMaxVelocity READ areaVasodilationToMaxVelocity
               WRITE setAreaVasodilationToMaxVelocity)
    Q_PROPERTY(double minMeanDiameterChartValue READ minMeanDiameterChartValue WRITE setMinMeanDiameterChartValue)
    Q_PROPERTY(double maxMeanDiameterChartValue READ maxMeanDiameterChartValue WRITE setMaxMeanDiameterChartValue)
    Q_PROPERTY(TimedList posPeakPointsDoppler READ posPeakPointsDoppler
               WRITE setPosPeakPointsDoppler RESET resetPosPeakPointsDoppler)
    Q_PROPERTY(TimedList* posPeakPointsDoppler READ posPeakPointsDopplerPtr
               WRITE setPosPeakPointsDopplerPtr STORED false FINAL)
    Q_PROPERTY(TimedList negPeakPointsDoppler READ negPeakPointsDoppler
               WRITE setNegPeakPointsDoppler RESET resetNegPeakPointsDoppler)
    Q_PROPERTY(TimedList* negPeakPointsDoppler READ negPeakPointsDopplerPtr
               WRITE setNegPeakPointsDopplerPtr STORED false FINAL)
    Q_PROPERTY(TimedList edPeakPointsDoppler READ edPeakPointsDoppler
               WRITE setEdPeakPointsDoppler RESET resetEdPeakPointsDoppler)
    Q_PROPERTY(TimedList* edPeakPointsDoppler READ edPeakPointsDopplerPtr
               WRITE setEdPeakPointsDopplerPtr STORED false FINAL)
    Q_PROPERTY(TimedList updateLines READ updateLines WRITE setUpdateLines RESET resetUpdateLines)
    Q_PROPERTY(TimedList* updateLines READ updateLinesPtr WRITE setUpdateLinesPtr STORED false FINAL)
    Q_PROPERTY(bool baselineAlert READ baselineAlert WRITE setBaselineAlert
               NOTIFY baselineAlertChanged STORED false FINAL)
    Q_PROPERTY(bool baselineFault READ baselineFault WRITE setBaselineFault
               NOTIFY baselineFaultChanged STORED false FINAL)
    Q_PROPERTY(bool maximumFault READ maximumFault WRITE setMaximumFault
               NOTIFY maximumFaultChanged STORED false FINAL)
    Q_PROPERTY(bool recoveryAlert READ recoveryAlert WRITE setRecoveryAlert
               NOTIFY recoveryAlertChanged STORED false FINAL)
    Q_PROPERTY(bool recoveryFault READ recoveryFault WRITE setRecoveryFault
               NOTIFY recoveryFaultChanged STORED false FINAL)
    Q_PROPERTY(bool videoDurationFault READ videoDurationFault WRITE setVideoDurationFault
               NOTIFY videoDurationFaultChanged STORED false FINAL)

public:
    static constexpr quint32 classMagic = 0x5DDE6BC4;
    static constexpr quint32 classVersion = 3;
    inline static const QString m_documentType = QStringLiteral("FMD");
    inline static const QString m_documentFriendlyType = QStringLiteral("FMD");
    // Media kinds by upper-case extension; the empty entry matches a name without one.
    inline static const QStringList m_supportedFiles = {QStringLiteral("MP4"), QStringLiteral("AVI"),
                                                        QStringLiteral("DCM"), QString(), QStringLiteral("MOV")};

    explicit OVTFMDDocumentFMD(QObject* parent = nullptr);

    quint32 getClassMagic() const override { return classMagic; }
    quint32 getClassVersion() const override { return classVersion; }
    // Records of versions 1 and 2 lack properties, skipped by name.
    bool importVersion(QDataStream& stream, int version) override;
    Q_INVOKABLE QString getDocumentType() const override { return m_documentType; }
    Q_INVOKABLE QString getDocumentFriendlyType() const override { return m_documentFriendlyType; }
    // The quality flags, then the baselines and maxima, then the ratios and areas; each step uses what
    // the one before stored.
    Q_INVOKABLE void computeAlerts();
    Q_INVOKABLE void computeImplicitValues();
    Q_INVOKABLE void computeResults();

    // Fails the save, rather than writing a data file that never reads back, when a value cannot be
    // written. Writes nothing.
    QDataStream& CustomSave(QDataStream& stream) const override;

    // The result columns (the pressures while "FMDVANTOR_PRESSURE_IN_FMD" is on), the results row and
    // the data section of the CSV and TSV exports.
    QString exportGetHeaderDocument(char separator) override;
    QString exportGetResultsDocument(char separator) override;
    QString exportGetDataDocument(char separator) override;
    // The report in the normal layout, or in the partner layout while "KORUMI_FMD_REPORT" is on.
    QString getReportTemplateLocation() const override;
    QString getReportStyleLocation() const override;
    QString getReportImgLocation() const override;
    // Sets the report values and saves the chart pictures into the report folder; false when a picture
    // cannot be saved. A document whose series are not in memory reads them from its data file first.
    bool fillReport(QVariantMap& values, const QDir& reportFolder) override;
    // The exchange output file; false when it cannot be written.
    Q_INVOKABLE bool exportToUI() override;
    Q_INVOKABLE QString getPreview() override;

    OVT_FMD_VALUE_FIELD(double, fmdr, Fmdr, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, ischemiaDuration, IschemiaDuration, 0)
    OVT_FMD_VALUE_FIELD(double, recoveryDiameter, RecoveryDiameter, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, originalIschemiaDuration, OriginalIschemiaDuration, 0)

public:
    int diastolicPressure() const { return m_diastolicPressure; }
    void setDiastolicPressure(int mmHg);
    int systolicPressure() const { return m_systolicPressure; }
    void setSystolicPressure(int mmHg);

    bool baselineAlert() const { return m_flags.baselineAlert; }
    void setBaselineAlert(bool set);
    bool baselineFault() const { return m_flags.baselineFault; }
    void setBaselineFault(bool set);
    bool maximumFault() const { return m_flags.maximumFault; }
    void setMaximumFault(bool set);
    bool recoveryAlert() const { return m_flags.recoveryAlert; }
    void setRecoveryAlert(bool set);
    bool recoveryFault() const { return m_flags.recoveryFault; }
    void setRecoveryFault(bool set);
    bool videoDurationFault() const { return m_flags.videoDurationFault; }
    void setVideoDurationFault(bool set);

signals:
    void diastolicPressureChanged();
    void systolicPressureChanged();
    void baselineAlertChanged();
    void baselineFaultChanged();
    void maximumFaultChanged();
    void recoveryAlertChanged();
    void recoveryFaultChanged();
    void videoDurationFaultChanged();

private:
    ovt::fmd::PhaseTiming timing() const;
    ovt::fmd::ResultColumns resultColumns() const;

    int m_diastolicPressure = 0;
    int m_systolicPressure = 0;
    ovt::fmd::PhaseFlags m_flags;
};
