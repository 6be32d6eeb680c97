/*
 * Holds one carotid examination in memory, reduces it to summary numbers and supplies them to the
 * views, the exports and the report. Data enters through the setters, the pointer twins or the
 * import of an older object record, and lands in private fields that the computing and exporting
 * methods share. The order matters: set the window, heart cycles and blood pressure, then call
 * computeImplicitValues, then computeResults, and only then export, because the scalar result
 * getters just return what was last stored. The inline getters and pointer twins take no lock, so
 * access from several threads needs coordination by the caller.
 */
#pragma once

#include "archive/ovt_nullvalue.h"
#include "documents/heartcycles.h"
#include "series/ovtgraphvalues.h"
#include "study/studydocument.h"
#include "series/timedlist.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// The document of a carotid stiffness recording: the per-frame diameter, IMT and Doppler series and
// overlays, the heart cycles, the IMT intervals cut in review, the blood pressure, and the means and
// elastic results computed from them.
//
// Its stored properties in declaration order are the layout of its data file and object record,
// which other installations read: changing them needs a new class version. Every series and timed
// list is declared twice under one name: the stored value (a read gives a copy, a write copies in)
// and a pointer twin, neither stored nor in the record, through which the views work on the
// document's own object (a write copies the pointed content in; a null pointer is ignored; the
// document never takes the object). QML sees the twin.
class OVTCarotidDocumentStiffnessAndIMT : public StudyDocument
{
    Q_OBJECT
    Q_INTERFACES(StudyDocument)
    Q_PROPERTY(OVTGraphValues instantDiameter
                   READ instantDiameter WRITE setInstantDiameter RESET resetInstantDiameter)
    Q_PROPERTY(OVTGraphValues* instantDiameter
                   READ instantDiameterPtr WRITE setInstantDiameterPtr RESET resetInstantDiameter STORED false FINAL)
    Q_PROPERTY(OVTGraphValues imt READ imt WRITE setImt RESET resetImt)
    Q_PROPERTY(OVTGraphValues* imt READ imtPtr WRITE setImtPtr RESET resetImt STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityPositive
                   READ velocityPositive WRITE setVelocityPositive RESET resetVelocityPositive)
    Q_PROPERTY(OVTGraphValues* velocityPositive
                   READ velocityPositivePtr WRITE setVelocityPositivePtr
                   RESET resetVelocityPositive STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityNegative
                   READ velocityNegative WRITE setVelocityNegative RESET resetVelocityNegative)
    Q_PROPERTY(OVTGraphValues* velocityNegative
                   READ velocityNegativePtr WRITE setVelocityNegativePtr
                   RESET resetVelocityNegative STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityMax READ velocityMax WRITE setVelocityMax RESET resetVelocityMax)
    Q_PROPERTY(OVTGraphValues* velocityMax
                   READ velocityMaxPtr WRITE setVelocityMaxPtr RESET resetVelocityMax STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityMin READ velocityMin WRITE setVelocityMin RESET resetVelocityMin)
    Q_PROPERTY(OVTGraphValues* velocityMin
                   READ velocityMinPtr WRITE setVelocityMinPtr RESET resetVelocityMin STORED false FINAL)
    Q_PROPERTY(OVTGraphValues velocityEd READ velocityEd WRITE setVelocityEd RESET resetVelocityEd)
    Q_PROPERTY(OVTGraphValues* velocityEd
                   READ velocityEdPtr WRITE setVelocityEdPtr RESET resetVelocityEd STORED false FINAL)
    Q_PROPERTY(OVTGraphValues pwVelBuffer READ pwVelBuffer WRITE setPwVelBuffer RESET resetPwVelBuffer)
    Q_PROPERTY(OVTGraphValues* pwVelBuffer
                   READ pwVelBufferPtr WRITE setPwVelBufferPtr RESET resetPwVelBuffer STORED false FINAL)
    Q_PROPERTY(int diastolicPressure
                   READ diastolicPressure WRITE setDiastolicPressure NOTIFY diastolicPressureChanged)
    Q_PROPERTY(int systolicPressure READ systolicPressure WRITE setSystolicPressure NOTIFY systolicPressureChanged)
    Q_PROPERTY(QVariantList imtEditing
                   READ imtEditing WRITE setImtEditing RESET resetImtEditing NOTIFY imtEditingChanged)
    Q_PROPERTY(QVariantList pulses READ pulses WRITE setPulses RESET resetPulses NOTIFY pulsesChanged)
    Q_PROPERTY(double endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
    Q_PROPERTY(double maxDuration READ maxDuration WRITE setMaxDuration NOTIFY maxDurationChanged)
    Q_PROPERTY(double startTime READ startTime NOTIFY startTimeChanged FINAL)
    Q_PROPERTY(double pwVelStartTime READ pwVelStartTime WRITE setPwVelStartTime)
    Q_PROPERTY(double pwVelEndTime READ pwVelEndTime WRITE setPwVelEndTime)
    Q_PROPERTY(TimedList roisDiameter READ roisDiameter WRITE setRoisDiameter RESET resetRoisDiameter)
    Q_PROPERTY(TimedList* roisDiameter
                   READ roisDiameterPtr WRITE setRoisDiameterPtr RESET resetRoisDiameter STORED false FINAL)
    Q_PROPERTY(TimedList pointsDiameterLI READ pointsDiameterLI WRITE setPointsDiameterLI RESET resetPointsDiameterLI)
    Q_PROPERTY(TimedList* pointsDiameterLI
                   READ pointsDiameterLIPtr WRITE setPointsDiameterLIPtr
                   RESET resetPointsDiameterLI STORED false FINAL)
    Q_PROPERTY(TimedList pointsDiameterMA READ pointsDiameterMA WRITE setPointsDiameterMA RESET resetPointsDiameterMA)
    Q_PROPERTY(TimedList* pointsDiameterMA
                   READ pointsDiameterMAPtr WRITE setPointsDiameterMAPtr
                   RESET resetPointsDiameterMA STORED false FINAL)
    Q_PROPERTY(TimedList calibrationLines READ calibrationLines WRITE setCalibrationLines RESET resetCalibrationLines)
    Q_PROPERTY(TimedList* calibrationLines
                   READ calibrationLinesPtr WRITE setCalibrationLinesPtr
                   RESET resetCalibrationLines STORED false FINAL)
    Q_PROPERTY(double calibrationValue READ calibrationValue WRITE setCalibrationValue)
    Q_PROPERTY(TimedList centerPoints READ centerPoints WRITE setCenterPoints RESET resetCenterPoints)
    Q_PROPERTY(TimedList* centerPoints
                   READ centerPointsPtr WRITE setCenterPointsPtr RESET resetCenterPoints STORED false FINAL)
    Q_PROPERTY(double meanDiameter READ meanDiameter WRITE setMeanDiameter NOTIFY meanDiameterChanged)
    Q_PROPERTY(double meanImt READ meanImt WRITE setMeanImt NOTIFY meanImtChanged)
    Q_PROPERTY(double maxImt READ maxImt WRITE setMaxImt NOTIFY maxImtChanged)
    Q_PROPERTY(double minImt READ minImt WRITE setMinImt NOTIFY minImtChanged)
    Q_PROPERTY(double stdImt READ stdImt WRITE setStdImt NOTIFY stdImtChanged)
    Q_PROPERTY(double meanDiastolicDiameter
                   READ meanDiastolicDiameter WRITE setMeanDiastolicDiameter NOTIFY meanDiastolicDiameterChanged)
    Q_PROPERTY(double meanSystolicDiameter
                   READ meanSystolicDiameter WRITE setMeanSystolicDiameter NOTIFY meanSystolicDiameterChanged)
    Q_PROPERTY(double distension READ distension WRITE setDistension NOTIFY distensionChanged)
    Q_PROPERTY(double pressureVariation READ pressureVariation WRITE setPressureVariation)
    Q_PROPERTY(double lumenAreaVariation
                   READ lumenAreaVariation WRITE setLumenAreaVariation NOTIFY lumenAreaVariationChanged)
    Q_PROPERTY(double distensibility READ distensibility WRITE setDistensibility NOTIFY distensibilityChanged)
    Q_PROPERTY(double compliance READ compliance WRITE setCompliance NOTIFY complianceChanged)
    Q_PROPERTY(double stiffness READ stiffness WRITE setStiffness NOTIFY stiffnessChanged)
    Q_PROPERTY(double youngsModulus READ youngsModulus WRITE setYoungsModulus NOTIFY youngsModulusChanged)
    Q_PROPERTY(OVTGraphValues unfilteredDiameter
                   READ unfilteredDiameter WRITE setUnfilteredDiameter RESET resetUnfilteredDiameter)
    Q_PROPERTY(OVTGraphValues* unfilteredDiameter
                   READ unfilteredDiameterPtr WRITE setUnfilteredDiameterPtr
                   RESET resetUnfilteredDiameter STORED false FINAL)
    Q_PROPERTY(double meanPosVel READ meanPosVel WRITE setMeanPosVel NOTIFY meanPosVelChanged)
    Q_PROPERTY(double meanNegVel READ meanNegVel WRITE setMeanNegVel NOTIFY meanNegVelChanged)
    Q_PROPERTY(double maxVel READ maxVel WRITE setMaxVel NOTIFY maxVelChanged)
    Q_PROPERTY(double minVel READ minVel WRITE setMinVel NOTIFY minVelChanged)
    Q_PROPERTY(double edVel READ edVel WRITE setEdVel NOTIFY edVelChanged)
    Q_PROPERTY(bool dopplerEnabled READ dopplerEnabled WRITE setDopplerEnabled)
    Q_PROPERTY(TimedList roisDoppler READ roisDoppler WRITE setRoisDoppler RESET resetRoisDoppler)
    Q_PROPERTY(TimedList* roisDoppler
                   READ roisDopplerPtr WRITE setRoisDopplerPtr RESET resetRoisDoppler STORED false FINAL)
    Q_PROPERTY(TimedList dopplerX_CalibrationLines
                   READ dopplerX_CalibrationLines WRITE setDopplerX_CalibrationLines
                   RESET resetDopplerX_CalibrationLines)
    Q_PROPERTY(TimedList* dopplerX_CalibrationLines
                   READ dopplerX_CalibrationLinesPtr WRITE setDopplerX_CalibrationLinesPtr
                   RESET resetDopplerX_CalibrationLines STORED false FINAL)
    Q_PROPERTY(TimedList dopplerY_CalibrationLines
                   READ dopplerY_CalibrationLines WRITE setDopplerY_CalibrationLines
                   RESET resetDopplerY_CalibrationLines)
    Q_PROPERTY(TimedList* dopplerY_CalibrationLines
                   READ dopplerY_CalibrationLinesPtr WRITE setDopplerY_CalibrationLinesPtr
                   RESET resetDopplerY_CalibrationLines STORED false FINAL)
    Q_PROPERTY(double calibrationValueDopplerX READ calibrationValueDopplerX WRITE setCalibrationValueDopplerX)
    Q_PROPERTY(double calibrationValueDopplerY READ calibrationValueDopplerY WRITE setCalibrationValueDopplerY)
    Q_PROPERTY(TimedList pointsDoppler READ pointsDoppler WRITE setPointsDoppler RESET resetPointsDoppler)
    Q_PROPERTY(TimedList* pointsDoppler
                   READ pointsDopplerPtr WRITE setPointsDopplerPtr RESET resetPointsDoppler STORED false FINAL)
    Q_PROPERTY(TimedList posPeakPointsDoppler
                   READ posPeakPointsDoppler WRITE setPosPeakPointsDoppler RESET resetPosPeakPointsDoppler)
    Q_PROPERTY(TimedList* posPeakPointsDoppler
                   READ posPeakPointsDopplerPtr WRITE setPosPeakPointsDopplerPtr
                   RESET resetPosPeakPointsDoppler STORED false FINAL)
    Q_PROPERTY(TimedList negPeakPointsDoppler
                   READ negPeakPointsDoppler WRITE setNegPeakPointsDoppler RESET resetNegPeakPointsDoppler)
    Q_PROPERTY(TimedList* negPeakPointsDoppler
                   READ negPeakPointsDopplerPtr WRITE setNegPeakPointsDopplerPtr
                   RESET resetNegPeakPointsDoppler STORED false FINAL)
    Q_PROPERTY(TimedList edPeakPointsDoppler
                   READ edPeakPointsDoppler WRITE setEdPeakPointsDoppler RESET resetEdPeakPointsDoppler)
    Q_PROPERTY(TimedList* edPeakPointsDoppler
                   READ edPeakPointsDopplerPtr WRITE setEdPeakPointsDopplerPtr
                   RESET resetEdPeakPointsDoppler STORED false FINAL)
    Q_PROPERTY(TimedList updateLines READ updateLines WRITE setUpdateLines RESET resetUpdateLines)
    Q_PROPERTY(TimedList* updateLines
                   READ updateLinesPtr WRITE setUpdateLinesPtr RESET resetUpdateLines STORED false FINAL)
    Q_PROPERTY(TimedList zeroLines READ zeroLines WRITE setZeroLines RESET resetZeroLines)
    Q_PROPERTY(TimedList* zeroLines READ zeroLinesPtr WRITE setZeroLinesPtr RESET resetZeroLines STORED false FINAL)

public:
    // A compile-time constant, so code can compare a number against it without creating a
    // document. It belongs to the identity of this class, not to its layout: a change of the
    // stored properties raises the version below and leaves this number alone.
    static constexpr quint32 kClassMagic = 0x1502BA35;
    // Raise this whenever a stored property is added, removed, retyped or moved. The present
    // layout then becomes an old one: going to 4 means that importVersion must also learn to read
    // 3, which it now refuses along with every version other than 1 and 2.
    static constexpr quint32 kClassVersion = 3;
    // Despite the m_ prefix, this and the two constants after it are static: one copy serves all
    // documents. They are defined in a source file, and the order of initialisation between source
    // files is not fixed, so the constructor of another global object must not read them.
    static const QString m_documentType;
    static const QString m_documentFriendlyType;
    // Media file extensions, upper case; the empty one is a file without extension.
    static const QStringList m_supportedFiles;

    // The fields start from the initialisers at the end of the class, so a new field needs one
    // there too. A document given a parent is deleted by that parent, as with any QObject; without
    // one, the creator has to see to its deletion.
    explicit OVTCarotidDocumentStiffnessAndIMT(QObject* parent = nullptr);
    ~OVTCarotidDocumentStiffnessAndIMT() override;

    // The numbers are also available through virtual calls, so code that holds only a
    // StudyDocument pointer can ask for them without knowing the concrete class.
    quint32 getClassMagic() const override;
    quint32 getClassVersion() const override;
    // Object records of class versions 2 and 1 (which lacked the Doppler data, and more); false for
    // any other version, and when the record ends early.
    bool importVersion(QDataStream& stream, int version) override;
    Q_INVOKABLE QString getDocumentType() const override;
    Q_INVOKABLE QString getDocumentFriendlyType() const override;

    // Results columns and data section of the CSV and TSV exports; the flags "DOPPLER_PEAKS",
    // "EXPORT_CAR_UNF_DIAM" and "EXPORT_DOPPLER_ENVELOPE" are read on every call. The edits of review
    // (excluded heart cycles, IMT cuts) apply to copies.
    QString exportGetHeaderDocument(char separator) override;
    // The header and the results come from separate calls that each read the flags afresh. A flag
    // must therefore not change between the two calls, and a column added to one method must be
    // added at the same position in the other, or values end up under the wrong titles.
    QString exportGetResultsDocument(char separator) override;
    // Works with the per-frame lists, so it depends on frameListsStartTime to give each entry its
    // time. Pass the same separator as for the header and the results, since nothing in the
    // document remembers it between calls.
    QString exportGetDataDocument(char separator) override;

    // The report's pictures get fixed names from fillReport, so a template that shows them has to
    // refer to exactly those names. Renaming a picture in the code means changing the template as
    // well.
    QString getReportTemplateLocation() const override;
    QString getReportStyleLocation() const override;
    // The report values and the pictures "graph0.png" (diameter) and "graph1.png" (IMT) in `folder`;
    // false when a picture cannot be saved. Loads the document first when its series are not in memory.
    bool fillReport(QVariantMap& values, const QDir& folder) override;
    // The summary values of the whole-study report, "CSV_VALUES" among them.
    void getDocValues(QVariantMap& values) override;
    // Not const, and neither are the other report and export overrides, so a caller that holds a
    // const document cannot use them. The private export helpers are const and can be called from
    // either kind of method.
    Q_INVOKABLE QString getPreview() override;
    Q_INVOKABLE bool exportToUI() override;
    // The general results of the exports, each followed by ";", for the central-pressure solver.
    Q_INVOKABLE QString getGeneralDocumentData();

    // The means over the valid heart cycles and the analysis window; the stored series never change.
    Q_INVOKABLE void computeImplicitValues();
    // The elastic results from the means: call computeImplicitValues first.
    Q_INVOKABLE void computeResults();

    // The analysis window: the last `maxDuration` seconds up to `endTime`, never before 0.
    double startTime() const;
    // The time of the frame that entry 0 of the per-frame lists holds: `startTime` for lists cut to the
    // window, 0 for lists kept from the recording's start, as earlier builds saved them (told by a list
    // holding more entries than the window has frames). Every reader of the lists goes by it.
    Q_INVOKABLE double frameListsStartTime() const;
    // Static, so it can be asked without a document. The number stays in the source file: callers
    // should use this function and not copy the value, or their limit will drift away from the one
    // used here.
    static int MinValidPulses();
    // Builds typed heart cycles from the document and returns them by value. Changing the returned
    // list leaves the stored pulses as they were; to exclude or move a cycle, write a new list
    // with setPulses. Keep the result in a local variable when looping over it, as every call
    // makes a new list.
    QList<HeartCycle> getValidPulses() const;
    // Also returned by value: the sections describe parts of the diameter recording and give no
    // access to the series itself. A list obtained earlier does not follow later edits of the
    // document, so ask again after a change.
    QList<TimeSection> getInvalidDiameterSections() const;

    // Because this returns a value, a change made to the result is lost: calling a modifying
    // method on instantDiameter() alters a temporary only. Use the pointer twin to alter the
    // stored series in place. The same holds for every series and timed list below.
    OVTGraphValues instantDiameter() const { return m_instantDiameter; }
    // Neither this property nor its twin has a NOTIFY signal, so writing a series does not by
    // itself refresh a QML binding on the document.
    void setInstantDiameter(const OVTGraphValues& value);
    // Gives the address of a member, so the pointer stays the same across writes and resets and
    // ends with the document. A view may keep it while the document lives, but must never delete
    // it. These pointer getters are not const, since they allow changes to the document.
    OVTGraphValues* instantDiameterPtr() { return &m_instantDiameter; }
    // The caller still owns the object passed in and has to release it. Later changes to that
    // object do not reach the document, since only its content at the time of the call was taken
    // over.
    void setInstantDiameterPtr(OVTGraphValues* value);
    // Both properties of the name share this one reset, as there is a single stored object behind
    // them. Whoever holds the pointer from the twin sees the effect of the reset too.
    void resetInstantDiameter();
    OVTGraphValues imt() const { return m_imt; }
    void setImt(const OVTGraphValues& value);
    OVTGraphValues* imtPtr() { return &m_imt; }
    void setImtPtr(OVTGraphValues* value);
    void resetImt();
    OVTGraphValues velocityPositive() const { return m_velocityPositive; }
    void setVelocityPositive(const OVTGraphValues& value);
    OVTGraphValues* velocityPositivePtr() { return &m_velocityPositive; }
    void setVelocityPositivePtr(OVTGraphValues* value);
    void resetVelocityPositive();
    OVTGraphValues velocityNegative() const { return m_velocityNegative; }
    void setVelocityNegative(const OVTGraphValues& value);
    OVTGraphValues* velocityNegativePtr() { return &m_velocityNegative; }
    void setVelocityNegativePtr(OVTGraphValues* value);
    void resetVelocityNegative();
    OVTGraphValues velocityMax() const { return m_velocityMax; }
    void setVelocityMax(const OVTGraphValues& value);
    OVTGraphValues* velocityMaxPtr() { return &m_velocityMax; }
    void setVelocityMaxPtr(OVTGraphValues* value);
    void resetVelocityMax();
    OVTGraphValues velocityMin() const { return m_velocityMin; }
    void setVelocityMin(const OVTGraphValues& value);
    OVTGraphValues* velocityMinPtr() { return &m_velocityMin; }
    void setVelocityMinPtr(OVTGraphValues* value);
    void resetVelocityMin();
    OVTGraphValues velocityEd() const { return m_velocityEd; }
    void setVelocityEd(const OVTGraphValues& value);
    OVTGraphValues* velocityEdPtr() { return &m_velocityEd; }
    void setVelocityEdPtr(OVTGraphValues* value);
    void resetVelocityEd();
    OVTGraphValues pwVelBuffer() const { return m_pwVelBuffer; }
    void setPwVelBuffer(const OVTGraphValues& value);
    OVTGraphValues* pwVelBufferPtr() { return &m_pwVelBuffer; }
    void setPwVelBufferPtr(OVTGraphValues* value);
    void resetPwVelBuffer();
    // Whole numbers, unlike the computed results, and starting from 0 instead of ovt::nullValue.
    // Code that needs a real pressure therefore has to treat 0 as not entered; a test for the null
    // value would miss it.
    int diastolicPressure() const { return m_diastolicPressure; }
    void setDiastolicPressure(int value);
    int systolicPressure() const { return m_systolicPressure; }
    void setSystolicPressure(int value);
    // A QVariantList has no pointer twin, so an edit takes three steps: read the copy, change it,
    // and write the whole list back with setImtEditing. Changing the copy alone leaves the stored
    // cuts as they were.
    QVariantList imtEditing() const { return m_imtEditing; }
    void setImtEditing(const QVariantList& value);
    void resetImtEditing();
    QVariantList pulses() const { return m_pulses; }
    // Replaces the whole list. The stored means are separate fields, so they match the new cycles
    // only once computeImplicitValues has run again, followed by computeResults.
    void setPulses(const QVariantList& value);
    void resetPulses();
    // One of the two numbers that define the analysis window; startTime has no setter because it
    // follows from them. To move the window, write this; to widen or narrow it, write maxDuration.
    double endTime() const { return m_endTime; }
    void setEndTime(double value);
    double maxDuration() const { return m_maxDuration; }
    void setMaxDuration(double value);
    // This pair has its own null state and is independent of the analysis window: startTime and
    // endTime say nothing about it. Check both ends for ovt::nullValue before taking their
    // difference as a length.
    double pwVelStartTime() const { return m_pwVelStartTime; }
    void setPwVelStartTime(double value);
    double pwVelEndTime() const { return m_pwVelEndTime; }
    void setPwVelEndTime(double value);
    TimedList roisDiameter() const { return m_roisDiameter; }
    void setRoisDiameter(const TimedList& value);
    TimedList* roisDiameterPtr() { return &m_roisDiameter; }
    void setRoisDiameterPtr(TimedList* value);
    void resetRoisDiameter();
    TimedList pointsDiameterLI() const { return m_pointsDiameterLI; }
    void setPointsDiameterLI(const TimedList& value);
    TimedList* pointsDiameterLIPtr() { return &m_pointsDiameterLI; }
    void setPointsDiameterLIPtr(TimedList* value);
    void resetPointsDiameterLI();
    TimedList pointsDiameterMA() const { return m_pointsDiameterMA; }
    void setPointsDiameterMA(const TimedList& value);
    TimedList* pointsDiameterMAPtr() { return &m_pointsDiameterMA; }
    void setPointsDiameterMAPtr(TimedList* value);
    void resetPointsDiameterMA();
    TimedList calibrationLines() const { return m_calibrationLines; }
    void setCalibrationLines(const TimedList& value);
    TimedList* calibrationLinesPtr() { return &m_calibrationLines; }
    void setCalibrationLinesPtr(TimedList* value);
    void resetCalibrationLines();
    // Starts as ovt::nullValue, meaning that no calibration is known. Test for that before scaling
    // with it, or the null value enters the result as if it were a measurement. The two Doppler
    // calibrations follow the same rule.
    double calibrationValue() const { return m_calibrationValue; }
    void setCalibrationValue(double value);
    TimedList centerPoints() const { return m_centerPoints; }
    void setCenterPoints(const TimedList& value);
    TimedList* centerPointsPtr() { return &m_centerPoints; }
    void setCenterPointsPtr(TimedList* value);
    void resetCenterPoints();
    // Returns the stored number and computes nothing, as do the other scalar result getters. After
    // a change of window, cycles or pressure, a value stays as it was until it is written again.
    // The setters are public, so loading code can restore a result without recomputing it.
    double meanDiameter() const { return m_meanDiameter; }
    void setMeanDiameter(double value);
    double meanImt() const { return m_meanImt; }
    void setMeanImt(double value);
    double maxImt() const { return m_maxImt; }
    void setMaxImt(double value);
    double minImt() const { return m_minImt; }
    void setMinImt(double value);
    double stdImt() const { return m_stdImt; }
    void setStdImt(double value);
    double meanDiastolicDiameter() const { return m_meanDiastolicDiameter; }
    void setMeanDiastolicDiameter(double value);
    double meanSystolicDiameter() const { return m_meanSystolicDiameter; }
    void setMeanSystolicDiameter(double value);
    double distension() const { return m_distension; }
    void setDistension(double value);
    // Unlike the elastic results around it, this one has no change signal. A view that shows it
    // has to read it again when a neighbouring result, such as distension, reports a change.
    double pressureVariation() const { return m_pressureVariation; }
    void setPressureVariation(double value);
    double lumenAreaVariation() const { return m_lumenAreaVariation; }
    void setLumenAreaVariation(double value);
    double distensibility() const { return m_distensibility; }
    void setDistensibility(double value);
    double compliance() const { return m_compliance; }
    void setCompliance(double value);
    double stiffness() const { return m_stiffness; }
    void setStiffness(double value);
    double youngsModulus() const { return m_youngsModulus; }
    void setYoungsModulus(double value);
    // This series sits among the results, away from instantDiameter, because its property does.
    // Moving the property beside the other series would look tidier but would alter the stored
    // layout.
    OVTGraphValues unfilteredDiameter() const { return m_unfilteredDiameter; }
    void setUnfilteredDiameter(const OVTGraphValues& value);
    OVTGraphValues* unfilteredDiameterPtr() { return &m_unfilteredDiameter; }
    void setUnfilteredDiameterPtr(OVTGraphValues* value);
    void resetUnfilteredDiameter();
    double meanPosVel() const { return m_meanPosVel; }
    void setMeanPosVel(double value);
    double meanNegVel() const { return m_meanNegVel; }
    void setMeanNegVel(double value);
    double maxVel() const { return m_maxVel; }
    void setMaxVel(double value);
    double minVel() const { return m_minVel; }
    void setMinVel(double value);
    double edVel() const { return m_edVel; }
    void setEdVel(double value);
    bool dopplerEnabled() const { return m_dopplerEnabled; }
    void setDopplerEnabled(bool value);
    TimedList roisDoppler() const { return m_roisDoppler; }
    void setRoisDoppler(const TimedList& value);
    TimedList* roisDopplerPtr() { return &m_roisDoppler; }
    void setRoisDopplerPtr(TimedList* value);
    void resetRoisDoppler();
    // The underscore is part of the property name. QML and property lookups use that name as text,
    // so a rename here compiles without complaint and fails only at run time wherever the old name
    // is still used.
    TimedList dopplerX_CalibrationLines() const { return m_dopplerX_CalibrationLines; }
    void setDopplerX_CalibrationLines(const TimedList& value);
    TimedList* dopplerX_CalibrationLinesPtr() { return &m_dopplerX_CalibrationLines; }
    void setDopplerX_CalibrationLinesPtr(TimedList* value);
    void resetDopplerX_CalibrationLines();
    TimedList dopplerY_CalibrationLines() const { return m_dopplerY_CalibrationLines; }
    void setDopplerY_CalibrationLines(const TimedList& value);
    TimedList* dopplerY_CalibrationLinesPtr() { return &m_dopplerY_CalibrationLines; }
    void setDopplerY_CalibrationLinesPtr(TimedList* value);
    void resetDopplerY_CalibrationLines();
    double calibrationValueDopplerX() const { return m_calibrationValueDopplerX; }
    void setCalibrationValueDopplerX(double value);
    double calibrationValueDopplerY() const { return m_calibrationValueDopplerY; }
    void setCalibrationValueDopplerY(double value);
    TimedList pointsDoppler() const { return m_pointsDoppler; }
    void setPointsDoppler(const TimedList& value);
    TimedList* pointsDopplerPtr() { return &m_pointsDoppler; }
    void setPointsDopplerPtr(TimedList* value);
    void resetPointsDoppler();
    TimedList posPeakPointsDoppler() const { return m_posPeakPointsDoppler; }
    void setPosPeakPointsDoppler(const TimedList& value);
    TimedList* posPeakPointsDopplerPtr() { return &m_posPeakPointsDoppler; }
    void setPosPeakPointsDopplerPtr(TimedList* value);
    void resetPosPeakPointsDoppler();
    TimedList negPeakPointsDoppler() const { return m_negPeakPointsDoppler; }
    void setNegPeakPointsDoppler(const TimedList& value);
    TimedList* negPeakPointsDopplerPtr() { return &m_negPeakPointsDoppler; }
    void setNegPeakPointsDopplerPtr(TimedList* value);
    void resetNegPeakPointsDoppler();
    TimedList edPeakPointsDoppler() const { return m_edPeakPointsDoppler; }
    void setEdPeakPointsDoppler(const TimedList& value);
    TimedList* edPeakPointsDopplerPtr() { return &m_edPeakPointsDoppler; }
    void setEdPeakPointsDopplerPtr(TimedList* value);
    void resetEdPeakPointsDoppler();
    TimedList updateLines() const { return m_updateLines; }
    void setUpdateLines(const TimedList& value);
    TimedList* updateLinesPtr() { return &m_updateLines; }
    void setUpdateLinesPtr(TimedList* value);
    void resetUpdateLines();
    TimedList zeroLines() const { return m_zeroLines; }
    void setZeroLines(const TimedList& value);
    TimedList* zeroLinesPtr() { return &m_zeroLines; }
    void setZeroLinesPtr(TimedList* value);
    void resetZeroLines();

signals:
    // The signals carry no value: a receiver reads the property when called. A setter must
    // therefore store the new value before it emits, or the receiver picks up the old one.
    void diastolicPressureChanged();
    void systolicPressureChanged();
    void imtEditingChanged();
    void pulsesChanged();
    void endTimeChanged();
    void maxDurationChanged();
    // startTime has no field or setter, so its change always comes from endTime or maxDuration.
    // Moving endTime from 4 to 6 with a duration of 10 leaves it at 0, while moving from 25 to 30
    // takes it from 15 to 20.
    void startTimeChanged();
    void meanDiameterChanged();
    void meanImtChanged();
    void maxImtChanged();
    void minImtChanged();
    void stdImtChanged();
    void meanDiastolicDiameterChanged();
    void meanSystolicDiameterChanged();
    void distensionChanged();
    void lumenAreaVariationChanged();
    void distensibilityChanged();
    void complianceChanged();
    void stiffnessChanged();
    void youngsModulusChanged();
    void meanPosVelChanged();
    void meanNegVelChanged();
    void maxVelChanged();
    void minVelChanged();
    void edVelChanged();

private:
    // This and the next two helpers each return text and are const, so they cannot alter the
    // stored fields; cuts and exclusions have to be applied to local copies. All three take the
    // separator so that one export uses the same character throughout.
    QString exportHeartCycles(char separator) const;
    // An entry's time is frameListsStartTime plus its index divided by the frame rate. With
    // endTime 30, maxDuration 10 and 25 frames a second, the window has 250 frames. Entry 50 of a
    // 250-entry list lies at 20 + 2 = 22 seconds, but entry 50 of a 750-entry list, kept from the
    // recording's start, lies at 2 seconds.
    QString exportFrames(char separator) const;
    QString exportDopplerEnvelope(char separator) const;
    // Reads a layout that is frozen, since records of that version already exist. QDataStream
    // stores no names, so one read too many, too few or of another type shifts everything after
    // it. Do not add new properties here. A short record shows only in the stream's status, which
    // has to be checked after reading.
    bool importVersion2(QDataStream& stream);
    // Kept apart from the version 2 reader because the layouts differ, so a change to one must not
    // be carried over to the other. Fields that this version lacks cannot come from the stream.
    bool importVersion1(QDataStream& stream);

    // The fields follow the order of the properties for easier reading, but the stored layout is
    // set by the property declarations. Each series is held by value, which is what lets the
    // pointer twins return a lasting address without any allocation.
    OVTGraphValues m_instantDiameter;
    OVTGraphValues m_imt;
    OVTGraphValues m_velocityPositive;
    OVTGraphValues m_velocityNegative;
    OVTGraphValues m_velocityMax;
    OVTGraphValues m_velocityMin;
    OVTGraphValues m_velocityEd;
    OVTGraphValues m_pwVelBuffer;
    int m_diastolicPressure = 0;
    int m_systolicPressure = 0;
    QVariantList m_imtEditing;
    QVariantList m_pulses;
    // With the starting values the window is empty, from 0 to 0. An endTime of 25 and a duration
    // of 10 give a window from 15 to 25; an endTime of 6 gives 0 to 6, shorter than the duration,
    // so the window's length must be taken as endTime minus startTime.
    double m_endTime = 0.0;
    double m_maxDuration = 10.0;
    double m_pwVelStartTime = ovt::nullValue;
    double m_pwVelEndTime = ovt::nullValue;
    TimedList m_roisDiameter;
    TimedList m_pointsDiameterLI;
    TimedList m_pointsDiameterMA;
    TimedList m_calibrationLines;
    double m_calibrationValue = ovt::nullValue;
    TimedList m_centerPoints;
    // ovt::nullValue marks a result that has not been computed, which keeps it apart from a true
    // 0. Every reader, whether view, export or report, has to check for it before formatting or
    // calculating. A new result field should start the same way.
    double m_meanDiameter = ovt::nullValue;
    double m_meanImt = ovt::nullValue;
    double m_maxImt = ovt::nullValue;
    double m_minImt = ovt::nullValue;
    double m_stdImt = ovt::nullValue;
    double m_meanDiastolicDiameter = ovt::nullValue;
    double m_meanSystolicDiameter = ovt::nullValue;
    double m_distension = ovt::nullValue;
    double m_pressureVariation = ovt::nullValue;
    double m_lumenAreaVariation = ovt::nullValue;
    double m_distensibility = ovt::nullValue;
    double m_compliance = ovt::nullValue;
    double m_stiffness = ovt::nullValue;
    double m_youngsModulus = ovt::nullValue;
    OVTGraphValues m_unfilteredDiameter;
    double m_meanPosVel = ovt::nullValue;
    double m_meanNegVel = ovt::nullValue;
    double m_maxVel = ovt::nullValue;
    double m_minVel = ovt::nullValue;
    double m_edVel = ovt::nullValue;
    // A separate switch, so the presence of Doppler data is not to be judged from the lists below:
    // they can be empty while this is true, or still hold entries while it is false.
    bool m_dopplerEnabled = false;
    TimedList m_roisDoppler;
    TimedList m_dopplerX_CalibrationLines;
    TimedList m_dopplerY_CalibrationLines;
    double m_calibrationValueDopplerX = ovt::nullValue;
    double m_calibrationValueDopplerY = ovt::nullValue;
    TimedList m_pointsDoppler;
    TimedList m_posPeakPointsDoppler;
    TimedList m_negPeakPointsDoppler;
    TimedList m_edPeakPointsDoppler;
    TimedList m_updateLines;
    TimedList m_zeroLines;
};
