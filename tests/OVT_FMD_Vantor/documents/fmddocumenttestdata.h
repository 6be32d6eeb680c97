#pragma once

// Fixtures shared by the FMD document tests: the stored layouts of both document classes as the
// format gives them, distinct values for every kind of property, and series built frame by frame.

#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QImage>
#include <QMetaProperty>
#include <QPointF>
#include <QVariant>

#include <functional>
#include <memory>

namespace ovt::test {

// The stored properties of StudyDocument and its bases in meta-object order.
inline QByteArrayList baseRecordProperties()
{
    return {"objectName", "id", "id_ovt", "creation_date", "modification_date", "study_id", "creator_id",
            "last_modifier_id", "picture", "notes", "selected"};
}

// The base part of the document data file: stored, not final, "selected" left out.
inline QByteArrayList baseDataFileProperties()
{
    return {"objectName", "picture", "notes"};
}

inline QByteArrayList fmdStoredProperties()
{
    return {"instantDiameter", "meanDiameter", "shearPositive", "shearNegative", "velocityPositive",
            "velocityNegative", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer", "meanDiameterEditing",
            "roisDiameter", "roisDoppler", "calibrationLines", "dopplerX_CalibrationLines",
            "dopplerY_CalibrationLines", "calibrationValue", "calibrationValueDopplerX", "calibrationValueDopplerY",
            "pointsDiameter", "pointsDoppler", "fmd", "fmdr", "baselineDuration", "ischemiaDuration",
            "vasodilationDuration", "baselineDiameter", "maximumDiameter", "recoveryDiameter",
            "maximumTimeDiameter", "baselineShear", "maximumShear", "areaVasodilationShear",
            "areaVasodilationToMaxShear", "baselineShearNeg", "pwVelStartTime", "pwVelEndTime", "dopplerEnabled",
            "diastolicPressure", "systolicPressure", "originalBaselineDuration", "originalIschemiaDuration",
            "originalVasodilationDuration", "zeroLines", "baselineVelocity", "maximumVelocity",
            "areaVasodilationVelocity", "areaVasodilationToMaxVelocity", "minMeanDiameterChartValue",
            "maxMeanDiameterChartValue", "posPeakPointsDoppler", "negPeakPointsDoppler", "edPeakPointsDoppler",
            "updateLines"};
}

inline QByteArrayList gtnStoredProperties()
{
    return {"instantDiameter", "meanDiameter", "shearPositive", "shearNegative", "velocityPositive",
            "velocityNegative", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer", "meanDiameterEditing",
            "roisDiameter", "roisDoppler", "calibrationLines", "dopplerX_CalibrationLines",
            "dopplerY_CalibrationLines", "calibrationValue", "calibrationValueDopplerX", "calibrationValueDopplerY",
            "pointsDiameter", "pointsDoppler", "posPeakPointsDoppler", "negPeakPointsDoppler",
            "edPeakPointsDoppler", "fmd", "baselineDuration", "vasodilationDuration", "pwVelStartTime",
            "pwVelEndTime", "baselineDiameter", "maximumDiameter", "maximumTimeDiameter", "baselineShear",
            "maximumShear", "areaVasodilationShear", "areaVasodilationToMaxShear", "baselineShearNeg",
            "dopplerEnabled", "diastolicPressure", "systolicPressure", "originalBaselineDuration",
            "originalVasodilationDuration", "zeroLines", "updateLines", "baselineVelocity", "maximumVelocity",
            "areaVasodilationVelocity", "areaVasodilationToMaxVelocity", "minMeanDiameterChartValue",
            "maxMeanDiameterChartValue"};
}

// What the export records of the older versions lack, as the format history gives it.
inline QByteArrayList fmdLackingInVersion2()
{
    return {"selected", "minMeanDiameterChartValue", "maxMeanDiameterChartValue", "posPeakPointsDoppler",
            "negPeakPointsDoppler", "updateLines", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer",
            "pwVelStartTime", "pwVelEndTime", "edPeakPointsDoppler"};
}

inline QByteArrayList fmdLackingInVersion1()
{
    return {"id_ovt", "creator_id", "last_modifier_id", "picture", "notes", "calibrationLines",
            "dopplerX_CalibrationLines", "dopplerY_CalibrationLines", "calibrationValue",
            "calibrationValueDopplerX", "calibrationValueDopplerY", "posPeakPointsDoppler", "negPeakPointsDoppler",
            "updateLines", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer", "pwVelStartTime",
            "pwVelEndTime", "edPeakPointsDoppler"};
}

inline QByteArrayList gtnLackingInVersion2()
{
    return {"selected", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer", "pwVelStartTime", "pwVelEndTime",
            "edPeakPointsDoppler"};
}

inline QByteArrayList gtnLackingInVersion1()
{
    return {"id_ovt", "creator_id", "last_modifier_id", "picture", "notes", "calibrationLines",
            "dopplerX_CalibrationLines", "dopplerY_CalibrationLines", "calibrationValue",
            "calibrationValueDopplerX", "calibrationValueDopplerY", "velocityMax", "velocityMin", "velocityEd",
            "pwVelBuffer", "pwVelStartTime", "pwVelEndTime", "edPeakPointsDoppler"};
}

inline QByteArrayList without(QByteArrayList names, const QByteArrayList& lacking)
{
    for (const QByteArray& name : lacking)
        names.removeAll(name);
    return names;
}

// One document class as the tests see it.
struct DocumentKind
{
    std::function<StudyDocument*()> make;
    QByteArrayList stored;
    QByteArrayList lackingInVersion2;
    QByteArrayList lackingInVersion1;
};

inline DocumentKind fmdKind()
{
    return {[] { return new OVTFMDDocumentFMD; }, fmdStoredProperties(), fmdLackingInVersion2(),
            fmdLackingInVersion1()};
}

inline DocumentKind gtnKind()
{
    return {[] { return new OVTFMDDocumentGTN; }, gtnStoredProperties(), gtnLackingInVersion2(),
            gtnLackingInVersion1()};
}

inline StudyDocument* newDocument(bool flowMediated)
{
    return flowMediated ? static_cast<StudyDocument*>(new OVTFMDDocumentFMD) : new OVTFMDDocumentGTN;
}

// The value property of that name (the first of a pair; the pointer twin follows it).
inline QMetaProperty storedProperty(const QObject& object, const char* name)
{
    return object.metaObject()->property(object.metaObject()->indexOfProperty(name));
}

// The pointer twin of a series or timed list: the property right after the stored value.
inline QMetaProperty twinOf(const QObject& object, const char* name)
{
    return object.metaObject()->property(object.metaObject()->indexOfProperty(name) + 1);
}


inline OVTGraphValues seriesOf(double fps, const QList<double>& samples)
{
    OVTGraphValues series;
    series.setFps(fps);
    for (const double sample : samples)
        series.append(sample);
    return series;
}

// A value of the property's type that differs for every seed and from every initial value.
inline QVariant sampleValue(const QMetaProperty& property, int seed)
{
    const QMetaType type = property.metaType();
    if (type == QMetaType::fromType<double>())
        return 1000.25 + seed;
    if (type == QMetaType::fromType<int>())
        return 70 + seed;
    if (type == QMetaType::fromType<bool>())
        return true;
    if (type == QMetaType::fromType<QString>())
        return QStringLiteral("text %1").arg(seed);
    if (type == QMetaType::fromType<QDateTime>())
        return QDateTime(QDate(2019, 3, 4), QTime(5, 6, 7), Qt::UTC).addSecs(seed);
    if (type == QMetaType::fromType<QVariant>()) {
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.fill(QColor(seed, 20, 30, 128)); // translucent: stays ARGB32 through its PNG
        return picture;
    }
    if (type == QMetaType::fromType<QVariantList>())
        return QVariantList{QVariant(QVariantList{seed, seed + 0.5})};
    if (type == QMetaType::fromType<OVTGraphValues>())
        return QVariant::fromValue(seriesOf(30, {double(seed), 4.5, OVTGraphValues::nullValue()}));
    if (type == QMetaType::fromType<TimedList>()) {
        TimedList list;
        list.setFps(30);
        list.append(QVariantList{QPointF(seed, 1), QPointF(2, seed)});
        list.append(QVariant());
        return QVariant::fromValue(list);
    }
    return {};
}

// Whether two values of a property are the same content, series and lists compared by their content.
inline bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType() == QMetaType::fromType<OVTGraphValues>()) {
        const auto& x = *static_cast<const OVTGraphValues*>(a.constData());
        const auto& y = *static_cast<const OVTGraphValues*>(b.constData());
        return !(x != y);
    }
    if (a.metaType() == QMetaType::fromType<TimedList>()) {
        const auto& x = *static_cast<const TimedList*>(a.constData());
        const auto& y = *static_cast<const TimedList*>(b.constData());
        return !(x != y);
    }
    return a == b;
}

// A value written through the property of that name.
inline bool writeSample(QObject& object, const QByteArray& name, int seed)
{
    const QMetaProperty property = storedProperty(object, name);
    return property.write(&object, sampleValue(property, seed));
}

// Whether the property of that name holds the value written with that seed.
inline bool holdsSample(const QObject& object, const QByteArray& name, int seed)
{
    const QMetaProperty property = storedProperty(object, name);
    return sameValue(property.read(&object), sampleValue(property, seed));
}

} // namespace ovt::test
