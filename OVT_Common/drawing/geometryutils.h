#pragma once

#include "ovt_common_global.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector2D>

#include <opencv2/core.hpp>

#include <vector>

class BezierCurve;

// Shared 2D geometry of the drawing items and the wall tracker. Lines are a point O and a direction D
// (not necessarily a unit vector); t names the point O + t*D. Lengths, projections and distances are
// computed in single precision, as the thresholds below assume.
//
// Spline control points (computeCPs, polygon form), for a polygon P0 ... P(n-1):
// - open: 2(n-1) entries P0, in(P1), out(P1), ..., in(P(n-2)), out(P(n-2)), P(n-1); segment k is the
//   Bezier (Pk, cp[2k], cp[2k+1], Pk+1);
// - closed: 2n entries in(Pk), out(Pk) for every vertex; segment k is (Pk, cp[2k+1], cp[2k+2], Pk+1),
//   with cp[2n] = cp[0] and the last segment closing back to P0.
// Splines use the tension 0.4 and 50 steps per segment.
class OVT_COMMON_EXPORT GeometryUtils
{
public:
    static constexpr double tension = 0.4;
    static constexpr int stepsPerSegment = 50;
    // A crossing this far along a line (in units of its direction) is not reported.
    static constexpr float maxParameter = 10000.0f;

    // Two non-adjacent edges of the closed polygon meet; fewer than 3 vertices never do.
    static bool selfIntersects(const QPolygonF& polygon);
    // Appending `newPoint` would make the new edge (and, when `closed`, the new closing edge) cross an
    // existing edge.
    static bool selfIntersects(const QPolygonF& polygon, const QPointF& newPoint, bool closed);

    // False for parallel lines (outputs untouched); t is the parameter on the second line.
    static bool lineLineIntersDistance(const QPointF& o1, const QVector2D& d1, const QPointF& o2,
                                       const QVector2D& d2, double& t);
    static bool lineLineInters(const QPointF& o1, const QVector2D& d1, const QPointF& o2,
                               const QVector2D& d2, QPointF& point);
    // The line meets the segment A-B (0.001 of slack at each end); t is the line parameter.
    static bool lineSegmentIntersDistance(const QPointF& o, const QVector2D& d, const QPointF& a,
                                          const QPointF& b, double& t);
    // The crossing of smallest |t| with the polyline's segments.
    static bool linePolyLineInters(const QPointF& o, const QVector2D& d, const QList<QPointF>& polyline,
                                   double& t);
    // As above; `arcLength` gets the polyline length up to the crossing, or its whole length when none.
    static bool linePolyLineInters(const QPointF& o, const QVector2D& d, const QList<QPointF>& polyline,
                                   double& t, double& arcLength);
    // The crossing of smallest |t| with the curve sampled every `step` (approximately) along it.
    static bool lineBezierInters(const BezierCurve& curve, const QPointF& o, const QVector2D& d, double& t,
                                 double step);
    static bool lineBezierInters(const BezierCurve& curve, const QPointF& o, const QVector2D& d,
                                 QPointF& point, double step);
    // Appends the segment (p0, c1, c2, p3) sampled with `steps` steps.
    static void bezierInterp(QList<QPointF>& list, const QPointF& p0, const QPointF& c1, const QPointF& c2,
                             const QPointF& p3, int steps);

    static QVector2D closestPointOnSegment(const QVector2D& point, const QVector2D& a, const QVector2D& b);
    // Arc length of the polyline's point nearest to `point`, with that point and its segment index;
    // -1 (index -1, point untouched) for fewer than 2 points.
    static float getClosestPoint(const QVector2D& point, const QList<QPointF>& polyline, QPointF& closest,
                                 int& index);
    // The same on the polygon's edges or on its spline; `index` is the polygon edge.
    static float getClosestPoint(const QVector2D& point, bool useSpline, bool closed, const QPolygonF& polygon,
                                 QPointF& closest, int& index);

    // The whole spline through the polygon, 51 points per segment (junctions appear twice), and the index
    // where each segment starts (n entries open, n + 1 closed). Fewer than 2 vertices: outputs untouched.
    static void discretizeSpline(const QPolygonF& polygon, bool closed, QList<QPointF>& list,
                                 std::vector<int>& segmentStarts);
    static void discretizeSpline(const QPolygonF& polygon, bool closed, QList<QPointF>& list);
    // The open spline between two arc lengths.
    static void discretizeSpline(const QPolygonF& polygon, const std::vector<QPointF>& controlPoints,
                                 QList<QPointF>& list, float fromLength, float toLength);

    // Control points of the vertex p1 between p0 and p2.
    static void computeCPs(const QPointF& p0, const QPointF& p1, const QPointF& p2, QPointF& incoming,
                           QPointF& outgoing, double tension);
    static void computeCPs(const QPolygonF& polygon, bool closed, std::vector<QPointF>& controlPoints);

    static double computeLength(const QList<QPointF>& polyline, bool closed);

    // 8-bit B, G, R matrix to an RGB888 image of its own; a null image for any other matrix.
    static QImage fromCvMat2QImage(const cv::Mat& mat);
    // Any image to an 8-bit B, G, R matrix owning its pixels; empty for a null image.
    static cv::Mat fromQImage2CvMat(const QImage& image);

    // Median bin of the second (green) plane under the mask, with `bins` bins over 0 ... bins - 1 (so
    // with 256 bins the level 255 counts in no bin); 0 when no bin reaches the half. -1, with a log line,
    // unless the image is 8-bit three-channel and the mask a non-empty 8-bit one-channel matrix of its
    // size, and bins >= 2.
    static double medianMat(const cv::Mat& image, int bins, const cv::Mat& mask);
};
