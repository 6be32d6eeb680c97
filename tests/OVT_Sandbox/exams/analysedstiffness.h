#pragma once

// A Stiffness and IMT document as the carotid analysis leaves it, for the roads that start from a stored
// one (the reviews, the central-pressure request, the exchange between archives).

#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "series/frameaxis.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace ovt::test {

// 12 s at 25 fps, as the analysis records a recording of that length.
constexpr int analysedFrames = 300;
constexpr double analysedFps = 25;

// An analysed recording as the analysis view leaves it: a diameter and an IMT value per frame, a
// region and a calibration line per frame, twelve heart cycles of 1 s from 0.2 s (the last one
// incomplete), the pressures typed in the setup.
inline OVTCarotidDocumentStiffnessAndIMT* analysedStiffnessDocument()
{
    auto* document = new OVTCarotidDocumentStiffnessAndIMT;
    for (int i = 0; i < analysedFrames; ++i) {
        const double t = i / analysedFps;
        document->instantDiameterPtr()->append(6 + 0.4 * std::sin(2 * M_PI * (t - 0.25)));
        document->imtPtr()->append(0.5 + 0.001 * (i % 50));
        document->roisDiameterPtr()->insert(QVariant(QRectF(20, 20, 100, 80)), t + 0.001);
        document->calibrationLinesPtr()->insert(
            QVariantMap{{QStringLiteral("p0"), QPointF(150, 10)}, {QStringLiteral("p1"), QPointF(150, 110)},
                        {QStringLiteral("logicalLength"), 10}, {QStringLiteral("value"), 10}},
            t + 0.001);
    }
    QVariantList cycles;
    for (int i = 0; i < 12; ++i) {
        const double t0 = 0.2 + i;
        cycles.append(QVariant(QVariantList{t0, t0 + 0.3, i == 11 ? t0 + 0.3 : t0 + 1, true}));
    }
    document->setEndTime((analysedFrames - 1) / analysedFps);
    document->setMaxDuration(analysedFrames / analysedFps);
    document->setPulses(cycles);
    document->setDopplerEnabled(false);
    document->setCalibrationValue(10);
    document->setSystolicPressure(120);
    document->setDiastolicPressure(80);
    document->computeImplicitValues();
    document->computeResults();
    return document;
}

// The stored centre records of a saved analysis laid against its stored diameters, as the reviews read
// the frame lists: entry i stands for the frame i after the document's start time, and the distance
// between its two points over the calibration is the unfiltered diameter of that frame.
struct FramesOnTheirEntries
{
    int compared = 0; // entries with points whose frame has a diameter
    int matching = 0; // of those, the ones that give that frame's diameter
};

inline FramesOnTheirEntries centresOnTheirFrames(OVTCarotidDocumentStiffnessAndIMT& document)
{
    FramesOnTheirEntries result;
    const TimedList& centres = *document.centerPointsPtr();
    const OVTGraphValues& diameters = *document.unfilteredDiameterPtr();
    const int first = ovt::frameaxis::frameFromTime(document.startTime(), centres.fps());
    for (int i = 0; i < centres.listSize(); ++i) {
        const QVariantMap entry = centres.at(i).toMap();
        const double diameter = diameters.valueAtPosition(first + i);
        if (entry.isEmpty() || !OVTGraphValues::isValid(diameter))
            continue;
        const QPointF far = entry.value(QStringLiteral("point0")).toPointF();
        const QPointF near = entry.value(QStringLiteral("point1")).toPointF();
        ++result.compared;
        if (std::abs(std::hypot(near.x() - far.x(), near.y() - far.y()) / document.calibrationValue() - diameter) < 1e-3)
            ++result.matching;
    }
    return result;
}

} // namespace ovt::test
