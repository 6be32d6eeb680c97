#pragma once

#include "doppler/dopplerenvelope.h"
#include "doppler/dopplermeanwindow.h"
#include "doppler/dopplerpeaks.h"
#include "doppler/dopplersweepbuffer.h"
#include "doppler/dopplersweepposition.h"
#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QVariantMap>

// The pulsed-wave Doppler tracer: in a rectangular region of a frame it finds the zero line, follows
// the envelope of the spectrum, marks peaks and end-diastolic points, locates the sweep of the
// scanner's display, releases the velocities of each finished half strip and keeps per-frame mean
// velocities. Pure computation on a borrowed frame; not safe for concurrent use (the owner serialises
// every call). Velocities are in cm/s; the null value marks a frame that was not traced.
class OVTAlgoDoppler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList pwdContour READ pwdContour)
    Q_PROPERTY(QVariantList pwdBuffer READ pwdBuffer)
    Q_PROPERTY(QVariantList pwdExtraBuffer READ pwdExtraBuffer)
    Q_PROPERTY(QVariantList peakPos READ peakPos)
    Q_PROPERTY(QVariantList peakNeg READ peakNeg)
    Q_PROPERTY(QVariantList peakED READ peakED)
    Q_PROPERTY(float meanVelPos READ meanVelPos)
    Q_PROPERTY(float meanVelNeg READ meanVelNeg)
    Q_PROPERTY(float maxVel READ maxVel)
    Q_PROPERTY(float minVel READ minVel)
    Q_PROPERTY(float edVel READ edVel)
    Q_PROPERTY(QVariantList zeroLine READ zeroLine)
    Q_PROPERTY(QVariantList updateLine READ updateLine)

public:
    explicit OVTAlgoDoppler(QObject* parent = nullptr);

    // Back to the start of an examination: no results, automatic threshold, no calibration, region,
    // zero line or sweep position.
    void initialize();
    // No results for this frame: empty lists, null velocities; the sweep output stays.
    void setInvalid();
    // Starts a new continuous recording of the sweep output.
    void pwVelocityBufferRestart();

    void setROI(const ROI_int& roi);
    void resetROI();
    bool isValidROI() const;

    // x: pixels per second along the time axis; y: pixels per cm/s. Stored as given; a calibration
    // without two positive finite values stops tracing (computeDoppler gives no velocities).
    void setCalibration(QPointF calibration);
    QPointF calibration() const { return m_calibration; }
    bool isCalibrationUsable() const;

    // Clamps to 1..100, switches the automatic threshold off, returns the stored value.
    int setThreshold(int threshold);
    int threshold() const { return m_threshold; }

    void zeroLineFind(const ImageBGRA& image);
    bool zeroLineValid() const { return m_zeroLine >= 0; }
    float zeroLineY() const { return m_zeroLine; }
    void zeroLineSet(float row);
    void zeroLineUp();
    void zeroLineDown();
    void zeroLineSetInvalid() { m_zeroLine = -1.0f; }

    bool updateLineValid() const { return m_updatePosition >= 0; }
    void updateLineSetInvalid() { m_updatePosition = -1.0f; }

    // Empties both mean-velocity windows.
    void bufferClear();

    void computeDoppler(const ImageBGRA& image);
    // The 13 results of the frame; also rebuilds the zero-line and update-line points.
    QVariantMap toObject();

    QVariantList pwdContour() const { return m_contour; }
    QVariantList pwdBuffer() const { return m_sweep.chunk(); }
    QVariantList pwdExtraBuffer() const { return m_sweep.tail(); }
    QVariantList peakPos() const { return m_peakPos; }
    QVariantList peakNeg() const { return m_peakNeg; }
    QVariantList peakED() const { return m_peakED; }
    float meanVelPos() const { return m_meanVelPos; }
    float meanVelNeg() const { return m_meanVelNeg; }
    float maxVel() const { return m_maxVel; }
    float minVel() const { return m_minVel; }
    float edVel() const { return m_edVel; }
    QVariantList zeroLine() const { return m_zeroLinePoints; }
    QVariantList updateLine() const { return m_updateLinePoints; }

private:
    void clearResults();

    QPointF m_calibration;
    ROI_int m_region;
    QVariantList m_contour;
    QVariantList m_peakPos;
    QVariantList m_peakNeg;
    QVariantList m_peakED;
    ovt::doppler::EnvelopeTrace m_trace;
    float m_meanVelPos;
    float m_meanVelNeg;
    float m_maxVel;
    float m_minVel;
    float m_edVel;
    QVariantList m_zeroLinePoints;
    QVariantList m_updateLinePoints;
    int m_threshold = 0;
    bool m_automaticThreshold = true;
    float m_zeroLine = -1.0f;
    float m_updatePosition = -1.0f;
    ovt::doppler::SweepBuffer m_sweep;
    ovt::doppler::MeanWindow m_positiveMeans;
    ovt::doppler::MeanWindow m_negativeMeans;
    ovt::doppler::PeakFinder m_peakFinder;
    ovt::doppler::PeakMarks m_marks;
    ovt::doppler::SweepPositionFinder m_sweepFinder;
};
