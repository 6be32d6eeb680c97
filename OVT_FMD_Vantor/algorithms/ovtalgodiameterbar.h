#pragma once

#include "algorithms/brachialdiametertracker.h"
#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QVariantMap>

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <vector>

class OVTGraphValues;

// The brachial diameter tracker as the FMD plug-in and its views see it: the per-frame results as
// properties and as the result map of a frame. The measuring is BrachialDiameterTracker's; the
// properties keep the last frame's values until the next computeDiameter() or setInvalid().
class OVTAlgoDiameterBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList contour1 READ contour1 CONSTANT)
    Q_PROPERTY(QVariantList contour2 READ contour2 CONSTANT)
    Q_PROPERTY(float meanDiameter READ meanDiameter CONSTANT)
    Q_PROPERTY(float currDiameter READ currDiameter CONSTANT)
    Q_PROPERTY(QPointF fwCentral READ fwCentral CONSTANT)
    Q_PROPERTY(QPointF nwCentral READ nwCentral CONSTANT)

public:
    // Frames of a series that currentMeanDiameter() averages.
    static constexpr int meanWindowFrames = 100;

    explicit OVTAlgoDiameterBar(QObject* parent = nullptr);

    // 20 near-wall / far-wall points (integer pixels, left to right); empty when the frame was invalid.
    QVariantList contour1() const;
    QVariantList contour2() const;
    // Millimetres; the null value when the frame was invalid.
    float meanDiameter() const { return m_tracker.results().meanDiameter; }
    float currDiameter() const { return m_tracker.results().currDiameter; }
    // Pixels; (0, 0) when the frame was invalid.
    QPointF fwCentral() const;
    QPointF nwCentral() const;

    void setCalibration(float pixelsPerMm) { m_tracker.setCalibration(pixelsPerMm); }
    void setROI(const ROI_int& roi) { m_tracker.setRegion(roi); }
    void resetROI() { m_tracker.resetRegion(); }
    ROI_int getROI() const { return m_tracker.region(); }
    // Empties the distance and far-wall buffers; the next valid frame searches the walls afresh.
    void diameterAlgoClear() { m_tracker.clear(); }
    void computeDiameter(const ImageBGRA& frame) { m_tracker.computeDiameter(frame); }
    void setInvalid() { m_tracker.setInvalid(); }
    void centerROI() { m_tracker.centerRegion(); }
    int getBufferLength() const { return m_tracker.bufferLength(); }
    // The distance buffer becomes these values in mm (converted to pixels), however many.
    void setBuffer(const QVariantList& valuesMm);

    // "contour1", "contour2", "fwCentral", "nwCentral", "meanDiameter", "currDiameter".
    QVariantMap toObject() const;

    // Mean of the valid samples of the last 100 frames of the series up to the frame of `time`; the
    // null value for a negative frame, a window without valid samples or no series.
    double currentMeanDiameter(OVTGraphValues* series, double time) const;

    // The building blocks of the tracking, as it uses them.
    // A size x size Gaussian of spread sigma, row by row, zero outside the disc of radius
    // (size - 1) / 2 and divided by its sum.
    static void initGaussian(std::vector<float>& mask, unsigned size, float sigma);
    // The large and small centroid masks for the calibration; a calibration below 0 or above 1000
    // changes nothing.
    void initBaricenterMasks() { m_tracker.initBaricenterMasks(); }
    // n points from a to b at equal steps, each coordinate + 0.5 truncated toward zero.
    static void equispaceRow(std::vector<cv::Point>& out, unsigned n, cv::Point2f a, cv::Point2f b);
    // The centroid offset around p over the size x size square of the red bytes of a B, G, R, A frame
    // `width` pixels wide, with masks of size x size values row by row; the caller keeps the square
    // inside the frame. (0, 0) for a uniform square, an even size or masks of another size.
    static void computeBaricenter(const uint8_t* frame, unsigned width, cv::Point p, const std::vector<float>& meanMask,
                                  const std::vector<float>& weightMask, uint16_t size, cv::Point2f& offset);

    const ovt::fmd::BrachialDiameterTracker& tracker() const { return m_tracker; }

private:
    ovt::fmd::BrachialDiameterTracker m_tracker;
};
