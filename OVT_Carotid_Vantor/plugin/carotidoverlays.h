#pragma once

#include <QVariantList>

#include <opencv2/core.hpp>

class DrawingManager;

// The wall contours and diameter ends of one frame, frame pixels.
struct BmodeOverlay
{
    QVariantList pointsLI;
    QVariantList pointsMA;
    // Far-wall end, then near-wall end.
    QVariantList centre;
};

// The traced spectrum of one frame, frame pixels.
struct DopplerOverlay
{
    QVariantList envelope;
    QVariantList positivePeaks;
    QVariantList negativePeaks;
    QVariantList endDiastolicPoints;
    QVariantList zeroLine;
    QVariantList updateLine;
};

// Paints the carotid overlays into a frame through the overlay drawer, in the types and order the
// views know. A diameter end that was not found (the null point a failed frame carries) is not painted:
// it would show as a dot in the frame's corner.
class CarotidOverlayPainter
{
public:
    explicit CarotidOverlayPainter(DrawingManager& drawer) : m_drawer(drawer) {}

    // The half-transparent types with `transparent`, the opaque ones otherwise.
    void drawBmode(const cv::Mat& frame, const BmodeOverlay& overlay, bool transparent) const;
    void drawDoppler(const cv::Mat& frame, const DopplerOverlay& overlay) const;

    static QVariantList foundEnds(const QVariantList& centre);

private:
    DrawingManager& m_drawer;
};
