#pragma once

#include "ovt_common_global.h"

#include "drawing/graphicalelement.h"

#include <QImage>
#include <QPointF>
#include <QVector2D>

#include <vector>

// One sample of a plaque measurement: a point of the centre line, the unit direction across the vessel
// there, and the signed distances along it to both walls (d0, d1) and to both lumen contours (in0, in1),
// with the arc-length positions of the lumen crossings (u0, u1). Image pixels.
struct OVT_COMMON_EXPORT ResultPoint
{
    QPointF point;
    QVector2D direction;
    double d0 = 0;
    double d1 = 0;
    double in0 = 0;
    double in1 = 0;
    double u0 = 0;
    double u1 = 0;

    double lumenWidth() const;
    double wallWidth() const;
};

// The outcome of one plaque measurement as an element of the plaque canvas: the samples across the
// vessel (drawn as short lines: the open lumen, the narrowest one in magenta, the widest wall-to-wall
// one in cyan), the overall stenoses and the grey levels of the stretch. Filled by DataProcessor before
// it is handed over; afterwards it changes only through its setters.
class OVT_COMMON_EXPORT ResultsView : public GraphicalElement
{
    Q_OBJECT

public:
    explicit ResultsView(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    int elementType() const override;
    // "min = <mm>\nmax = <mm>\n" when both indices name a sample, else "\n".
    Q_INVOKABLE QString getInfos() override;

    // Millimetres; 0 without a valid sample or calibration.
    Q_INVOKABLE double getDiameterMin() const;
    Q_INVOKABLE double getDiameterMax() const;
    // Percent; -1 when no plaque was measured.
    Q_INVOKABLE double getStenosi() const { return m_stenosis; }
    Q_INVOKABLE double getStenosiCirc() const { return m_circularStenosis; }
    Q_INVOKABLE void setStenosi(double val) { m_stenosis = val; }
    Q_INVOKABLE void setStenosiCirc(double val) { m_circularStenosis = val; }
    // 0 ... 255, -1 when not computed.
    Q_INVOKABLE int getBlackValue() const { return m_blackValue; }
    Q_INVOKABLE int getWhiteValue() const { return m_whiteValue; }
    Q_INVOKABLE void setBlackValue(int val) { m_blackValue = val; }
    Q_INVOKABLE void setWhiteValue(int val) { m_whiteValue = val; }
    Q_INVOKABLE QImage getImage() const { return m_image; }

    void addPoint(const QPointF& point, const QVector2D& direction, double d0, double d1, double in0, double in1,
                  double u0, double u1);
    // Pixels; -1 for an index that names no sample.
    double getDistanceIn(int index) const;
    double getDistanceOut(int index) const;
    // Empties the samples and the image; indices and results stay.
    void clear();

    const std::vector<ResultPoint>& samples() const { return m_samples; }
    int minIndex() const { return m_minIndex; }
    void setMinIndex(int index) { m_minIndex = index; }
    int maxIndex() const { return m_maxIndex; }
    void setMaxIndex(int index) { m_maxIndex = index; }
    // Pixels per millimetre.
    double calibration() const { return m_calibration; }
    void setCalibration(double calibration) { m_calibration = calibration; }

private:
    bool validIndex(int index) const;
    // A length in pixels as millimetres; 0 without a usable calibration.
    double toMillimetres(double pixels) const;

    QImage m_image;
    int m_minIndex = -1;
    int m_maxIndex = -1;
    std::vector<ResultPoint> m_samples;
    double m_stenosis = -1;
    double m_circularStenosis = -1;
    int m_blackValue = -1;
    int m_whiteValue = -1;
    double m_calibration = 1.0;
};
