/*
 * Builds the export text: notes, titles, one row per recorded frame and, on request, the velocity
 * envelope below. Each row holds two independent blocks side by side: on the left, row i stands
 * for second i of the recording, and on the right for frame i. The left block fills single missing
 * samples from their neighbours, while the right block gives the samples as recorded. FieldWriter
 * appends everything to one string and leaves a field empty when its value is missing. The
 * separators are written regardless, and they alone keep the columns under their titles, so titles
 * and row writers must change together.
 */
#include "documents/datasection.h"

#include "documents/fmdexportlabels.h"

#include "archive/ovt_nullvalue.h"
#include "study/csvfields.h"
#include "study/documentvalues.h"
#include "series/ovtgraphvalues.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace ovt::fmd {

namespace {

using namespace fmdexportlabels;

// Milliseconds beyond this are no longer whole numbers in a double.
constexpr double largestExactMilliseconds = 9007199254740992.0; // 2^53

// Decimals of the data columns.
constexpr int diameterDecimals = 6;
constexpr int shearDecimals = 4;
constexpr int velocityDecimals = 5;

// 7 becomes "07"; a longer number such as 120 is not cut.
QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// A count of milliseconds with its fraction cut off; false when negative, not a number or too large.
bool wholeNumber(double milliseconds, qint64& whole)
{
    // The bound also keeps the conversion to qint64 defined. 1480.9 gives 1480, and on false
    // `whole` is left as it was.
    if (!std::isfinite(milliseconds) || milliseconds < 0 || milliseconds >= largestExactMilliseconds)
        return false;
    whole = qint64(milliseconds);
    return true;
}

double sampleAt(const OVTGraphValues& series, qsizetype index)
{
    // An index outside the series reads as a missing sample, so series of different lengths can
    // share one row index.
    const QList<double>& samples = series.values();
    return index >= 0 && index < samples.size() ? samples.at(index) : ovt::nullValue;
}

bool writable(double value)
{
    return documentvalues::isWritable(value);
}

// The sample of second-sampled row k; a missing one is taken from its neighbours: the frame before
// from k = 2 on, the frame after while k is below the last row.
double filledSample(const OVTGraphValues& series, qsizetype k, qsizetype lastRow)
{
    const double sample = sampleAt(series, k);
    if (writable(sample))
        return sample;
    // Neighbours are read as recorded, never as filled, so a filled value does not spread: in a
    // gap of three samples the middle one stays empty. Neighbours of 4 and 5 give 4.5.
    const double before = k >= 2 ? sampleAt(series, k - 1) : ovt::nullValue;
    const double after = k < lastRow ? sampleAt(series, k + 1) : ovt::nullValue;
    if (writable(before) && writable(after))
        return (before + after) * 0.5;
    if (writable(before))
        return before;
    if (writable(after))
        return after;
    return ovt::nullValue;
}

double sumOf(double a, double b)
{
    // A sum with one part missing would pass for a real total, so it is missing too.
    return writable(a) && writable(b) ? a + b : ovt::nullValue;
}

// Appends fields to one text, numbers in the default locale.
class FieldWriter
{
public:
    // Keeps a reference to the text, which must outlive the writer.
    FieldWriter(QString& out, char separator)
        : m_out(out),
          m_separator(QLatin1Char(separator))
    {
        // Group separators are left out because a comma inside 1,234 would split the field in a
        // comma-separated file.
        m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::OmitGroupSeparator);
    }

    void number(double value, int decimals)
    {
        // A missing value adds nothing; the caller's separator still closes the field.
        if (writable(value))
            m_out += m_locale.toString(value, 'f', decimals);
    }
    void whole(qint64 value) { m_out += m_locale.toString(value); }
    void text(const QString& value) { m_out += value; }
    void separator() { m_out += m_separator; }
    void lineEnd() { m_out += u'\n'; }
    // Titles and notes as CSV fields, joined by the separator.
    void titles(const QStringList& titles) { m_out += csvfields::line(titles, m_separator.toLatin1()).chopped(1); }

private:
    QString& m_out;
    QLatin1Char m_separator;
    QLocale m_locale;
};

QStringList measurementTitles(bool peaks)
{
    // The order here is the order in which writePerSecond() and writePerFrame() write their
    // values.
    QStringList titles = {kMeanDiamString,          kMeanPositiveShearString,    kMeanNegativeShearString,
                          kMeanPositiveVelocityString, kMeanNegativeVelocityString, kMeanVelocityString};
    if (peaks)
        titles << kMaxVelocityString << kMinVelocityString << kEdVelocityString;
    return titles;
}

void writeNotesAndTitles(FieldWriter& out, bool peaks)
{
    for (const QString& note : {kNote0, kNote1, kNote2}) {
        out.titles({note});
        out.lineEnd();
    }
    out.lineEnd();
    const QStringList measurements = measurementTitles(peaks);
    out.titles(QStringList{kTimeSecondsString} + measurements);
    // The first separator closes the last per-second title, the second leaves an empty column
    // between the two blocks. The rows match this with the extra separator in dataSection().
    out.separator();
    out.separator();
    out.titles(QStringList{kTimeString, kInstantDiamString} + measurements);
    out.lineEnd();
}

// Second `second` of the recording, at frame k of the mean diameter; every field followed by a
// separator.
void writePerSecond(FieldWriter& out, const DataSectionInput& in, qint64 second, qsizetype lastRow)
{
    // The frame is looked up once, in the mean diameter, and used for all series, so the row
    // describes a single moment.
    const qsizetype k = in.meanDiameter.frameFromTime(double(second));
    out.text(clockText(second));
    out.separator();
    out.number(filledSample(in.meanDiameter, k, lastRow), diameterDecimals);
    out.separator();
    out.number(filledSample(in.shearPositive, k, lastRow), shearDecimals);
    out.separator();
    out.number(filledSample(in.shearNegative, k, lastRow), shearDecimals);
    out.separator();
    const double positive = filledSample(in.velocityPositive, k, lastRow);
    const double negative = filledSample(in.velocityNegative, k, lastRow);
    out.number(positive, velocityDecimals);
    out.separator();
    out.number(negative, velocityDecimals);
    out.separator();
    // Adds the filled values, so the total agrees with the two fields before it.
    out.number(sumOf(positive, negative), velocityDecimals);
    out.separator();
    if (in.peaks) {
        for (const OVTGraphValues* peak : {&in.velocityMax, &in.velocityMin, &in.velocityEd}) {
            out.number(filledSample(*peak, k, lastRow), velocityDecimals);
            out.separator();
        }
    }
}

// Frame i as recorded; without the peak columns the row ends with a separator.
void writePerFrame(FieldWriter& out, const DataSectionInput& in, qsizetype i, double fps)
{
    // With an unusable frame rate only the time field is empty; the samples are still written.
    qint64 milliseconds = 0;
    // i x 1000 / fps rather than (i / fps) x 1000: frame 37 at 25 fps is 1480 ms, not 1479.
    if (std::isfinite(fps) && fps > 0 && wholeNumber(double(i) * 1000.0 / fps, milliseconds))
        out.whole(milliseconds);
    out.separator();
    out.number(sampleAt(in.instantDiameter, i), diameterDecimals);
    out.separator();
    out.number(sampleAt(in.meanDiameter, i), diameterDecimals);
    out.separator();
    out.number(sampleAt(in.shearPositive, i), shearDecimals);
    out.separator();
    out.number(sampleAt(in.shearNegative, i), shearDecimals);
    out.separator();
    const double positive = sampleAt(in.velocityPositive, i);
    const double negative = sampleAt(in.velocityNegative, i);
    out.number(positive, velocityDecimals);
    out.separator();
    out.number(negative, velocityDecimals);
    out.separator();
    out.number(sumOf(positive, negative), velocityDecimals);
    out.separator();
    if (in.peaks) {
        out.number(sampleAt(in.velocityMax, i), velocityDecimals);
        out.separator();
        out.number(sampleAt(in.velocityMin, i), velocityDecimals);
        out.separator();
        out.number(sampleAt(in.velocityEd, i), velocityDecimals);
    }
}

// A sweep time in two fields, both empty when the time is none or damaged.
void writeSweepTime(FieldWriter& out, double seconds)
{
    qint64 milliseconds = 0;
    const bool known = wholeMilliseconds(seconds, milliseconds);
    // Both separators are written even without a time, so the row keeps its three fields.
    out.separator();
    if (known)
        out.whole(milliseconds);
    out.separator();
    if (known)
        out.text(clockTextWithMilliseconds(milliseconds));
}

void writeEnvelope(FieldWriter& out, const DataSectionInput& in)
{
    out.lineEnd();
    out.lineEnd();
    out.text(QStringLiteral("Doppler Velocity"));
    out.separator();
    out.text(QStringLiteral("Time [ms]"));
    out.separator();
    out.text(QStringLiteral("Time [mm:ss]"));
    out.lineEnd();
    const QList<double>& samples = in.pwVelBuffer.values();
    const qsizetype count = samples.size();
    for (qsizetype i = 0; i < count; ++i) {
        out.number(samples.at(i), velocityDecimals);
        // Only the first and last rows carry a time. With a single sample the start time wins and
        // the end time is not written.
        if (i == 0)
            writeSweepTime(out, in.pwVelStartTime);
        else if (i == count - 1)
            writeSweepTime(out, in.pwVelEndTime);
        out.lineEnd();
    }
}

// Every second from 0 to the whole seconds the mean diameter covers; none when its frame rate is
// damaged.
double lastSecond(const OVTGraphValues& meanDiameter)
{
    const double fps = meanDiameter.fps();
    // Written as !(fps > 0) to cover zero and negative rates; -1 lies below row 0, so no
    // per-second row is produced.
    if (!std::isfinite(fps) || !(fps > 0))
        return -1;
    // A length of 12.7 s gives 12, which means the 13 seconds 0 to 12.
    return std::floor(meanDiameter.actual_length());
}

} // namespace

QString clockText(qint64 seconds)
{
    // 75 gives "01:15" and 3675 gives "01:01:15"; the hours appear only from 3600 seconds on.
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds = twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
    return hours > 0 ? twoDigits(hours) + u':' + minutesAndSeconds : minutesAndSeconds;
}

QString clockTextWithMilliseconds(qint64 milliseconds)
{
    // 61005 gives "01:01.005"; the padding keeps 5 ms from reading as half a second.
    return clockText(milliseconds / 1000) + u'.' + QString::number(milliseconds % 1000).rightJustified(3, u'0');
}

bool wholeMilliseconds(double seconds, qint64& milliseconds)
{
    return wholeNumber(seconds * 1000.0, milliseconds);
}

QString dataSection(const DataSectionInput& input, char separator)
{
    // The instant diameter sets the number of rows; a shorter series leaves its fields empty, a
    // longer one is cut.
    const qsizetype rows = input.instantDiameter.values().size();
    // The clock time and six measurements, plus three peaks. This has to equal the number of
    // separators writePerSecond() writes.
    const int perSecondColumns = input.peaks ? 10 : 7;
    QString text;
    // Only an estimate to avoid repeated growth; the string still grows if the rows are longer.
    text.reserve(512 + rows * (input.peaks ? 240 : 170));
    FieldWriter out(text, separator);
    writeNotesAndTitles(out, input.peaks);

    const qsizetype lastRow = rows - 1;
    const double seconds = lastSecond(input.meanDiameter);
    const double fps = input.instantDiameter.fps();
    for (qsizetype i = 0; i < rows; ++i) {
        // If the last second is 10 and there are 250 rows, rows 0 to 10 have both blocks and rows
        // 11 to 249 only the per-frame one.
        if (double(i) <= seconds) {
            writePerSecond(out, input, i, lastRow);
        } else {
            // Empty fields hold the place of the per-second block, so the per-frame values stay in
            // their columns.
            for (int column = 0; column < perSecondColumns; ++column)
                out.separator();
        }
        out.separator();
        writePerFrame(out, input, i, fps);
        out.lineEnd();
    }
    if (input.envelope)
        writeEnvelope(out, input);
    return text;
}

} // namespace ovt::fmd
