#pragma once

// Fixtures of the FMD export tests: the series of a data section built sample by sample, and the
// lines and fields of an export text.

#include "documents/datasection.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <QLocale>
#include <QStringList>

namespace ovt::test {

constexpr double N = ovt::nullValue;

inline void fill(OVTGraphValues& series, double fps, const QList<double>& samples)
{
    series.clear();
    series.setFps(fps);
    for (const double sample : samples)
        series.append(sample);
}

// `count` samples at `fps`, sample i holding first + i x step.
inline void ramp(OVTGraphValues& series, double fps, int count, double first, double step)
{
    series.clear();
    series.setFps(fps);
    for (int i = 0; i < count; ++i)
        series.append(first + i * step);
}

// The series of one data section; every series empty at 25 frames per second to begin with.
struct DataSeries
{
    OVTGraphValues instantDiameter, meanDiameter, shearPositive, shearNegative, velocityPositive,
        velocityNegative, velocityMax, velocityMin, velocityEd, pwVelBuffer;
    double pwVelStartTime = -1;
    double pwVelEndTime = -1;

    ovt::fmd::DataSectionInput input(bool peaks = false, bool envelope = false) const
    {
        return {instantDiameter, meanDiameter,  shearPositive, shearNegative,  velocityPositive,
                velocityNegative, velocityMax, velocityMin,   velocityEd,     pwVelBuffer,
                pwVelStartTime,  pwVelEndTime, peaks,         envelope};
    }
    QString text(char separator = ',', bool peaks = false, bool envelope = false) const
    {
        return ovt::fmd::dataSection(input(peaks, envelope), separator);
    }
};

inline QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The notes block and the title row take the first five lines of a data section.
constexpr int dataSectionHeadLines = 5;

inline QStringList dataRows(const QString& text)
{
    return linesOf(text).mid(dataSectionHeadLines);
}

// The default locale for one test, restored afterwards.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace ovt::test
