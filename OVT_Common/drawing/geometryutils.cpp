/*
 * Solves plane geometry on points, polylines and Bezier splines, and converts and measures image
 * matrices. The line queries build on each other: a curve is sampled, a polyline is walked piece
 * by piece, and lineSegmentIntersDistance judges a single piece while its caller keeps the hit of
 * smallest |t|. Splines start from computeCPs, whose control points splineSegment picks out for
 * BezierCurve; discretizeSpline turns them into points, on which the nearest-point search runs. No
 * state is kept between calls. The crossing tests report a miss through their return value, which
 * has to be checked before t or the point is read.
 */
#include "drawing/geometryutils.h"

#include "drawing/beziercurve.h"

#include <QDebug>
#include <QPainterPath>

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Start value of the smallest-so-far searches. It lies beyond maxParameter, so a crossing search
// that found nothing fails the same range test as a crossing too far away.
constexpr float farAway = std::numeric_limits<float>::max();
// Compared with the cross product of two directions. lineLineIntersDistance does not normalise
// them, so there the limit depends on their lengths too: two perpendicular directions of length
// 0.001 give 1e-6 and count as parallel.
constexpr float parallelLimit = 1e-5f;
constexpr float degenerateSegment = 0.001f;
// Keeps rounding from letting a line slip through between two pieces at the vertex they share.
constexpr float segmentSlack = 0.001f;
// More samples than any drawn curve needs; keeps a curve with absurd coordinates from running away.
constexpr double maxCurveSamples = 1 << 20;

// The difference is taken in double and narrowed afterwards, so two close points far from the
// origin keep more of their distance than if the coordinates were narrowed first.
float stepLength(const QPointF& a, const QPointF& b)
{
    return std::hypot(float(b.x() - a.x()), float(b.y() - a.y()));
}

QPainterPath edgePath(const QPointF& a, const QPointF& b)
{
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

// The fraction is not clamped: 0 gives `from`, 1 gives `to`, and values outside that range
// extrapolate.
QPointF along(const QPointF& from, const QPointF& to, float fraction)
{
    return from + (to - from) * double(fraction);
}

// The curve segment of spline segment k for the control-point layouts of computeCPs.
BezierCurve splineSegment(const QPolygonF& polygon, const std::vector<QPointF>& cps, qsizetype k, bool closed)
{
    const qsizetype n = polygon.size();
    // Both wraps matter for the last segment: with n = 3 and k = 2 it takes cps[5], cps[6 % 6] =
    // cps[0] and polygon[0].
    if (closed)
        return BezierCurve(polygon[k], cps[2 * k + 1], cps[(2 * k + 2) % (2 * n)], polygon[(k + 1) % n]);
    // Needs k <= n - 2, as it reads vertex k + 1.
    return BezierCurve(polygon[k], cps[2 * k], cps[2 * k + 1], polygon[k + 1]);
}

} // namespace

bool GeometryUtils::selfIntersects(const QPolygonF& polygon)
{
    const qsizetype n = polygon.size();
    if (n < 3)
        return false;
    QList<QPainterPath> edges;
    edges.reserve(n);
    for (qsizetype k = 0; k < n; ++k)
        edges.append(edgePath(polygon[k], polygon[(k + 1) % n]));
    // Neighbouring edges share a vertex and would count as meeting, so k starts two further on.
    // For n = 4 this leaves the pairs (0, 2) and (1, 3); for a triangle nothing is left to test
    // and the result is false.
    for (qsizetype j = 0; j + 2 < n; ++j) {
        for (qsizetype k = j + 2; k < n; ++k) {
            // The first and the closing edge share P0.
            if (j == 0 && k == n - 1)
                continue;
            if (edges[j].intersects(edges[k]))
                return true;
        }
    }
    return false;
}

// Expects the vertices placed so far, without the new one. Existing edges are not tested against
// each other, so a crossing already in the polygon goes unnoticed here.
bool GeometryUtils::selfIntersects(const QPolygonF& polygon, const QPointF& newPoint, bool closed)
{
    const qsizetype n = polygon.size();
    if (n < 2)
        return false;
    const QPainterPath newEdge = edgePath(polygon[n - 1], newPoint);
    // Stops before the edge that ends in the last vertex, since the new edge starts there. With n
    // = 3 the new edge is tested against P0-P1 alone.
    for (qsizetype k = 1; k + 1 < n; ++k) {
        if (newEdge.intersects(edgePath(polygon[k - 1], polygon[k])))
            return true;
    }
    if (closed) {
        const QPainterPath closingEdge = edgePath(polygon[0], newPoint);
        // The closing edge starts at P0, so the edge P0-P1 is left out for the same reason; here
        // the last existing edge does take part.
        for (qsizetype k = 2; k < n; ++k) {
            if (closingEdge.intersects(edgePath(polygon[k - 1], polygon[k])))
                return true;
        }
    }
    return false;
}

bool GeometryUtils::lineLineIntersDistance(const QPointF& o1, const QVector2D& d1, const QPointF& o2,
                                           const QVector2D& d2, double& t)
{
    const float c = d2.y() * d1.x() - d2.x() * d1.y();
    // Written as a negated >= so that a NaN in the directions also counts as parallel.
    if (!(std::abs(c) >= parallelLimit))
        return false;
    // Solves o1 + s * d1 = o2 + t * d2 by taking the cross product of both sides with d1, which
    // removes s. For o1 = (0, 0), d1 = (1, 0), o2 = (3, -2), d2 = (0, 1), c is 1 and t is 2, which
    // gives the point (3, 0).
    t = (float(o1.x() - o2.x()) * -d1.y() + d1.x() * float(o1.y() - o2.y())) / c;
    return true;
}

bool GeometryUtils::lineLineInters(const QPointF& o1, const QVector2D& d1, const QPointF& o2,
                                   const QVector2D& d2, QPointF& point)
{
    double t = 0;
    if (!lineLineIntersDistance(o1, d1, o2, d2, t))
        return false;
    // t belongs to the second line, so the point must be built from o2 and d2.
    point = o2 + t * d2.toPointF();
    return true;
}

// Treats the line as endless in both directions, so t may be negative. t is written on a hit
// alone; the polyline and curve searches rely on the false return to skip a piece.
bool GeometryUtils::lineSegmentIntersDistance(const QPointF& o, const QVector2D& d, const QPointF& a,
                                              const QPointF& b, double& t)
{
    const float length = stepLength(a, b);
    // Dividing by the length of a nearly zero piece would give a useless direction, so such a
    // piece cannot be hit.
    if (!(length >= degenerateSegment))
        return false;
    const float ux = float(b.x() - a.x()) / length;
    const float uy = float(b.y() - a.y()) / length;
    const float h = ux * d.y() - d.x() * uy;
    if (!(std::abs(h) >= parallelLimit))
        return false;
    const float lineT = (float(a.x() - o.x()) * -uy + float(a.y() - o.y()) * ux) / h;
    // s is the distance from A to the crossing, measured along the segment. For o = (0, 0), d =
    // (1, 0), A = (3, -2), B = (3, 2), h is -1, lineT is 3 and s is 2, which lies within the
    // length 4.
    const float s = float(o.x() - a.x()) * ux + float(o.y() - a.y()) * uy + (d.x() * ux + d.y() * uy) * lineT;
    // Written so that a NaN anywhere counts as a miss.
    if (!(s >= -segmentSlack && s <= length + segmentSlack))
        return false;
    t = lineT;
    return true;
}

bool GeometryUtils::linePolyLineInters(const QPointF& o, const QVector2D& d, const QList<QPointF>& polyline,
                                       double& t)
{
    double arcLength = 0;
    return linePolyLineInters(o, d, polyline, t, arcLength);
}

// |t| measures distance in units of d, so it is a true length only for a unit direction. When
// there is no crossing, t stays as it was but arcLength is still written.
bool GeometryUtils::linePolyLineInters(const QPointF& o, const QVector2D& d, const QList<QPointF>& polyline,
                                       double& t, double& arcLength)
{
    float best = farAway;
    double bestT = 0;
    qsizetype winner = -1;
    float lengthBefore = 0;
    float winnerStart = 0;
    for (qsizetype k = 0; k + 1 < polyline.size(); ++k) {
        double segmentT = 0;
        // The comparison is strict, so of two equally near crossings the one on the earlier
        // segment stays.
        if (lineSegmentIntersDistance(o, d, polyline[k], polyline[k + 1], segmentT)
            && std::abs(float(segmentT)) < best) {
            best = std::abs(float(segmentT));
            bestT = segmentT;
            winner = k;
            winnerStart = lengthBefore;
        }
        // Added after the test, so that winnerStart holds the length up to the start of the
        // winning segment. Missed pieces count as well, or the arc length would come out short.
        lengthBefore += stepLength(polyline[k], polyline[k + 1]);
    }
    if (winner < 0 || !(best < maxParameter)) {
        arcLength = lengthBefore;
        return false;
    }
    t = bestT;
    const QPointF crossing = o + bestT * d.toPointF();
    // For the polyline (0, 0), (10, 0), (10, 10) and a line from (5, 4) along (1, 0), the second
    // segment is hit at (10, 4): 10 + 4 = 14.
    arcLength = winnerStart + stepLength(polyline[winner], crossing);
    return true;
}

bool GeometryUtils::lineBezierInters(const BezierCurve& curve, const QPointF& o, const QVector2D& d, double& t,
                                     double step)
{
    // Also turns away a NaN step, which a plain step <= 0 would let through.
    if (!(step > 0))
        return false;
    // An approximate length of 12 with a step of 5 gives floor(2.4) = 2 steps.
    const double samples = std::floor(curve.computeApproxLength(0) / step);
    // Shorter than one step: a single sample, no segment to cross.
    if (!(samples >= 1))
        return false;
    // The cap must come before the cast: converting a double beyond the range of int is undefined.
    const int steps = int(std::min(samples, maxCurveSamples));

    float best = farAway;
    bool havePrevious = false;
    QPointF previous;
    // Samples are joined to the one before as they arrive, so the curve is not stored. The first
    // sample has no predecessor and is just remembered.
    curve.forEachSample(steps, [&](const QPointF& sample) {
        double segmentT = 0;
        // best keeps the sign of t, since a crossing may lie behind o; hence the absolute value on
        // both sides.
        if (havePrevious && lineSegmentIntersDistance(o, d, previous, sample, segmentT)
            && std::abs(float(segmentT)) < std::abs(best))
            best = float(segmentT);
        previous = sample;
        havePrevious = true;
    });
    if (!(std::abs(best) < maxParameter))
        return false;
    t = best;
    return true;
}

bool GeometryUtils::lineBezierInters(const BezierCurve& curve, const QPointF& o, const QVector2D& d,
                                     QPointF& point, double step)
{
    double t = 0;
    if (!lineBezierInters(curve, o, d, t, step))
        return false;
    point = o + t * d.toPointF();
    return true;
}

void GeometryUtils::bezierInterp(QList<QPointF>& list, const QPointF& p0, const QPointF& c1, const QPointF& c2,
                                 const QPointF& p3, int steps)
{
    BezierCurve(p0, c1, c2, p3).bezierInterp(list, steps);
}

// Projects the point onto the line through a and b and holds the result between the two ends. For
// point (3, 4), a = (0, 0), b = (10, 0), p is 3 and the result (3, 0).
QVector2D GeometryUtils::closestPointOnSegment(const QVector2D& point, const QVector2D& a, const QVector2D& b)
{
    const QVector2D d = b - a;
    const float length = d.length();
    // Guards the division below; for two practically equal ends, a serves as well as b.
    if (length <= 1e-5f)
        return a;
    const float p = QVector2D::dotProduct(point - a, d) / length;
    if (p < 0)
        return a;
    if (p > length)
        return b;
    return a + d * p / length;
}

float GeometryUtils::getClosestPoint(const QVector2D& point, const QList<QPointF>& polyline, QPointF& closest,
                                     int& index)
{
    index = -1;
    float best = farAway;
    float lengthBefore = 0;
    float bestArc = -1;
    QVector2D bestPoint;
    for (qsizetype k = 0; k + 1 < polyline.size(); ++k) {
        const QVector2D a(polyline[k]);
        const QVector2D b(polyline[k + 1]);
        const QVector2D q = closestPointOnSegment(point, a, b);
        const float distance = (q - point).length();
        // Strict, so a point nearest to a shared vertex is reported on the earlier of the two
        // segments.
        if (distance < best) {
            best = distance;
            bestPoint = q;
            index = int(k);
            bestArc = lengthBefore + (q - a).length();
        }
        lengthBefore += (b - a).length();
    }
    if (index < 0)
        return -1;
    closest = bestPoint.toPointF();
    return bestArc;
}

float GeometryUtils::getClosestPoint(const QVector2D& point, bool useSpline, bool closed, const QPolygonF& polygon,
                                     QPointF& closest, int& index)
{
    if (!useSpline) {
        if (!closed || polygon.isEmpty())
            return getClosestPoint(point, polygon, closest, index);
        // Works on a copy with the first vertex repeated, so the closing edge becomes an ordinary
        // segment with index n - 1. The returned arc length then runs on past the last vertex.
        QList<QPointF> ring = polygon;
        ring.append(polygon.first());
        return getClosestPoint(point, ring, closest, index);
    }

    QList<QPointF> curve;
    std::vector<int> segmentStarts;
    discretizeSpline(polygon, closed, curve, segmentStarts);
    if (closed && !curve.isEmpty())
        curve.append(curve.first());
    int winner = -1;
    const float arc = getClosestPoint(point, curve, closest, winner);

    // The polygon edge that the winning step of the discretised curve belongs to.
    const int n = int(polygon.size());
    // The last edge is the default because a closed spline has no later start to stop the loop. In
    // an open one the entry n - 1 is the end of the list, beyond any winner, so the index stays at
    // n - 2 or below.
    index = n < 2 ? 0 : n - 1;
    for (int k = 1; k < n; ++k) {
        // The first start beyond the winner ends the search. With starts 0, 51, 102 and winner 60,
        // 51 is not beyond it but 102 is, so the index is 1.
        if (segmentStarts[size_t(k)] > winner) {
            index = k - 1;
            break;
        }
    }
    return arc;
}

void GeometryUtils::discretizeSpline(const QPolygonF& polygon, bool closed, QList<QPointF>& list,
                                     std::vector<int>& segmentStarts)
{
    const qsizetype n = polygon.size();
    if (n < 2)
        return;
    // Must precede the loop, since bezierInterp appends. `list` must not be the polygon itself: it
    // is emptied before the vertices are read.
    list.clear();
    segmentStarts.clear();
    std::vector<QPointF> cps;
    computeCPs(polygon, closed, cps);

    const qsizetype segments = closed ? n : n - 1;
    list.reserve(segments * (stepsPerSegment + 1));
    segmentStarts.reserve(size_t(segments + 1));
    segmentStarts.push_back(0);
    for (qsizetype k = 0; k < segments; ++k) {
        splineSegment(polygon, cps, k, closed).bezierInterp(list, stepsPerSegment);
        // Records the end of this segment, which is the start of the next. A closed triangle with
        // 51 points per segment gives 0, 51, 102, 153.
        segmentStarts.push_back(int(list.size()));
    }
}

void GeometryUtils::discretizeSpline(const QPolygonF& polygon, bool closed, QList<QPointF>& list)
{
    std::vector<int> segmentStarts;
    discretizeSpline(polygon, closed, list, segmentStarts);
}

// Walks the sampled spline, adding up its length, and copies the samples between the two lengths
// with interpolated points at the cuts. A toLength beyond the curve keeps everything to its end; a
// fromLength beyond it leaves the list empty.
void GeometryUtils::discretizeSpline(const QPolygonF& polygon, const std::vector<QPointF>& controlPoints,
                                     QList<QPointF>& list, float fromLength, float toLength)
{
    const qsizetype n = polygon.size();
    if (n < 2)
        return;
    list.clear();
    // Checks the count alone; the points must be in the open layout, because splineSegment reads
    // them that way. Four vertices need 6 entries.
    if (controlPoints.size() < size_t(2 * (n - 1))) {
        qDebug() << "GeometryUtils::discretizeSpline:" << controlPoints.size()
                 << "control points do not fit an open spline of" << n << "points";
        return;
    }

    float running = 0;
    QPointF previous = polygon[0];
    bool started = false;
    bool ended = false;
    for (qsizetype k = 0; k + 1 < n && !ended; ++k) {
        splineSegment(polygon, controlPoints, k, false).forEachSample(stepsPerSegment, [&](const QPointF& sample) {
            // The callback has no way to stop the sampling, so the rest of the segment passes
            // through here; the outer loop then ends on the same flag.
            if (ended)
                return;
            const float h = stepLength(previous, sample);
            running += h;
            if (!started) {
                // h is 0 where a segment repeats the junction point, and dividing by it below must
                // be avoided.
                if (h != 0 && running > fromLength) {
                    // running already includes this step, so running - h is the length at
                    // `previous`. With 8 before the step, h = 5 and fromLength = 10, the cut lies
                    // at (10 - 8) / 5 = 0.4 of the step.
                    list.append(along(previous, sample, (fromLength - (running - h)) / h));
                    list.append(sample);
                    started = true;
                }
            } else if (h != 0 && running > toLength) {
                list.append(along(previous, sample, (toLength - (running - h)) / h));
                ended = true;
            } else {
                list.append(sample);
            }
            previous = sample;
        });
    }
}

// Both control points lie on a line through p1 parallel to p0-p2, so the two segments meeting
// there share a tangent. The nearer neighbour gets the shorter arm.
void GeometryUtils::computeCPs(const QPointF& p0, const QPointF& p1, const QPointF& p2, QPointF& incoming,
                               QPointF& outgoing, double tension)
{
    const double d01 = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
    const double d12 = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
    const double sum = d01 + d12;
    // Three coincident points have no direction: the curve simply passes through the vertex.
    if (sum == 0) {
        incoming = outgoing = p1;
        return;
    }
    const QPointF chord = p2 - p0;
    // For p0 = (0, 0), p1 = (10, 0), p2 = (10, 30) the distances are 10 and 30: incoming is p1 -
    // 0.1 * (10, 30) = (9, -3) and outgoing p1 + 0.3 * (10, 30) = (13, 9).
    incoming = p1 - tension * d01 / sum * chord;
    outgoing = p1 + tension * d12 / sum * chord;
}

void GeometryUtils::computeCPs(const QPolygonF& polygon, bool closed, std::vector<QPointF>& controlPoints)
{
    controlPoints.clear();
    const qsizetype n = polygon.size();
    if (n < 2)
        return;
    QPointF incoming;
    QPointF outgoing;
    if (closed) {
        controlPoints.reserve(size_t(2 * n));
        for (qsizetype k = 0; k < n; ++k) {
            // n is added before the modulo because k - 1 would be negative for the first vertex.
            computeCPs(polygon[(k + n - 1) % n], polygon[k], polygon[(k + 1) % n], incoming, outgoing, tension);
            controlPoints.push_back(incoming);
            controlPoints.push_back(outgoing);
        }
        return;
    }
    controlPoints.reserve(size_t(2 * (n - 1)));
    // An end vertex has one neighbour and serves as its own control point. An open spline of two
    // vertices therefore is a straight line.
    controlPoints.push_back(polygon[0]);
    for (qsizetype k = 1; k + 1 < n; ++k) {
        computeCPs(polygon[k - 1], polygon[k], polygon[k + 1], incoming, outgoing, tension);
        controlPoints.push_back(incoming);
        controlPoints.push_back(outgoing);
    }
    controlPoints.push_back(polygon[n - 1]);
}

double GeometryUtils::computeLength(const QList<QPointF>& polyline, bool closed)
{
    const qsizetype n = polyline.size();
    if (n < 2)
        return 0;
    double length = 0;
    for (qsizetype k = 0; k + 1 < n; ++k)
        length += stepLength(polyline[k], polyline[k + 1]);
    // With two points the closing stretch is the same edge again, so it counts twice.
    if (closed)
        length += stepLength(polyline[n - 1], polyline[0]);
    return length;
}

QImage GeometryUtils::fromCvMat2QImage(const cv::Mat& mat)
{
    if (mat.empty() || mat.type() != CV_8UC3) {
        qWarning() << "GeometryUtils::fromCvMat2QImage: needs an 8-bit three-channel matrix, not type"
                   << mat.type() << "of" << mat.cols << "x" << mat.rows;
        return QImage();
    }
    cv::Mat rgb;
    cv::cvtColor(mat, rgb, cv::COLOR_BGR2RGB);
    // The row stride has to be passed, as OpenCV's rows need not be padded to the 4 bytes QImage
    // otherwise assumes. The QImage merely wraps the pixels of `rgb`, which are freed on return;
    // copy() gives the result its own.
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

cv::Mat GeometryUtils::fromQImage2CvMat(const QImage& image)
{
    if (image.isNull()) {
        qWarning() << "GeometryUtils::fromQImage2CvMat: null image";
        return cv::Mat();
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // ARGB32 lies in memory as B, G, R, A on little-endian machines.
    const cv::Mat view(argb.height(), argb.width(), CV_8UC4, const_cast<uchar*>(argb.constBits()),
                       size_t(argb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

double GeometryUtils::medianMat(const cv::Mat& image, int bins, const cv::Mat& mask)
{
    if (image.empty() || image.type() != CV_8UC3 || mask.empty() || mask.type() != CV_8UC1
        || mask.size() != image.size() || bins < 2) {
        qWarning() << "GeometryUtils::medianMat: needs an 8-bit three-channel image, a one-channel mask of its"
                   << "size and at least 2 bins; got image type" << image.type() << "mask type" << mask.type()
                   << "and" << bins << "bins";
        return -1;
    }
    cv::Mat planes[3];
    cv::split(image, planes);
    const int channel = 0;
    const int histSize = bins;
    const float range[] = {0.0f, float(bins - 1)};
    const float* ranges[] = {range};
    cv::Mat hist;
    // The plane is passed as an image of its own, so its channel number is 0.
    cv::calcHist(&planes[1], 1, &channel, mask, hist, 1, &histSize, ranges, true, false);

    std::atomic<long long> maskCount{0};
    cv::parallel_for_(cv::Range(0, mask.rows), [&mask, &maskCount](const cv::Range& rows) {
        long long count = 0;
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* row = mask.ptr<uchar>(y);
            // calcHist takes in every nonzero mask pixel, this count the ones above 128. The two
            // agree for a mask of 0 and 255, which the division below depends on.
            for (int x = 0; x < mask.cols; ++x)
                count += row[x] > 128 ? 1 : 0;
        }
        // Each strip of rows adds its own sum once, which keeps the threads from contending for
        // the atomic at every pixel.
        maskCount += count;
    });
    const long long count = maskCount.load();
    if (count == 0)
        return 0;

    double cumulative = 0;
    for (int bin = 0; bin < bins; ++bin) {
        cumulative += hist.at<float>(bin);
        // If 4 of 10 mask pixels lie up to bin 70 and 6 up to bin 71, the shares are 0.4 and 0.6
        // and the result is 71.
        if (cumulative / double(count) >= 0.5)
            return bin;
    }
    return 0;
}
