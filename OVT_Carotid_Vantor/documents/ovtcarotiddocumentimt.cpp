/*
 * Holds the construction, the reading of version 1 records and the setters and resets of the IMT
 * document. Writes differ in what they announce: the regions signal on every write, the point
 * lists only when a reset really empties them, and the velocity series and the calibration line
 * not at all. Code that relies on a redraw has to know which kind it is calling.
 */
#include "documents/ovtcarotiddocumentimt.h"

#include "archive/olderrecord.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>

namespace {

// Version 1 records come from the Qt 5.12 releases.
constexpr int version1StreamVersion = QDataStream::Qt_5_12;
// The number is part of the stored format. Should the enumerator ever stand for another value, the
// build stops here instead of old records being decoded wrongly.
static_assert(version1StreamVersion == 18);

// What a version 1 record lacks: the selection flag and the Doppler analysis.
const QList<QByteArray> lackingInVersion1 = {
    "selected",
    "meanPosVel",
    "meanNegVel",
    "maxVel",
    "minVel",
    "edVel",
    "pwVelBuffer",
    "pwVelStartTime",
    "pwVelEndTime",
    "dopplerEnabled",
    "roiDoppler",
    "dopplerX_CalibrationLineP0",
    "dopplerX_CalibrationLineP1",
    "dopplerX_CalibrationLogicalLength",
    "dopplerX_CalibrationValue",
    "dopplerY_CalibrationLineP0",
    "dopplerY_CalibrationLineP1",
    "dopplerY_CalibrationLogicalLength",
    "dopplerY_CalibrationValue",
    "pointsDoppler",
    "posPeakPointsDoppler",
    "negPeakPointsDoppler",
    "edPeakPointsDoppler",
    "zeroline",
    "updateline",
};

// An already empty list sends no signal, so repeated resets cost the views nothing. The list is
// emptied before the signal goes out, because directly connected slots run at once and must read
// the empty list.
template <typename Signal>
void clearList(OVTCarotidDocumentIMT* document, QVariantList& list, Signal changed)
{
    if (list.isEmpty())
        return;
    list.clear();
    emit(document->*changed)();
}

} // namespace

const QString OVTCarotidDocumentIMT::m_documentType = QStringLiteral("IMT");
const QString OVTCarotidDocumentIMT::m_documentFriendlyType = QObject::tr("IMT");
const QStringList OVTCarotidDocumentIMT::m_supportedFiles = {QStringLiteral("PNG"), QStringLiteral("JPG"),
                                                            QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                                            QStringLiteral("TIF"), QStringLiteral("TIFF")};

// The base class gets an empty image and the current time twice, in UTC. The results start from
// the null values given with the members.
OVTCarotidDocumentIMT::OVTCarotidDocumentIMT(QObject* parent)
    : StudyDocument(parent, -1, -1, -1, -1, QImage(), QDateTime::currentDateTimeUtc(),
                    QDateTime::currentDateTimeUtc(), false)
{
}

OVTCarotidDocumentIMT::~OVTCarotidDocumentIMT() = default;

quint32 OVTCarotidDocumentIMT::getClassMagic() const
{
    return kClassMagic;
}

quint32 OVTCarotidDocumentIMT::getClassVersion() const
{
    return kClassVersion;
}

QString OVTCarotidDocumentIMT::getDocumentType() const
{
    return m_documentType;
}

QString OVTCarotidDocumentIMT::getDocumentFriendlyType() const
{
    return m_documentFriendlyType;
}

bool OVTCarotidDocumentIMT::importVersion(QDataStream& stream, int version)
{
    // Only version 1 is converted here; the current version is refused like any unknown one, and
    // the stream is then left untouched.
    if (version != 1)
        return false;
    // Must come before the first read, as Qt types such as QVariant and QImage are decoded
    // according to the stream's version. The setting stays on the caller's stream after the
    // return.
    stream.setVersion(version1StreamVersion);
    if (!archive::readRecordLacking(stream, *this, lackingInVersion1))
        return false;
    // A version 1 record says nothing about Doppler, so the flag is switched off whatever this
    // object held before.
    m_dopplerEnabled = false;
    return true;
}

// Replaces both ends at once and sends no signal. The logical length and the calibration value are
// separate members and stay as they were, so the caller has to set them to match.
void OVTCarotidDocumentIMT::setDiameterCalibrationLine(QPointF p1, QPointF p2)
{
    m_diameter_CalibrationLine = QLineF(p1, p2);
}

QPointF OVTCarotidDocumentIMT::getDiameterCalibrationLineP1() const
{
    return m_diameter_CalibrationLine.p1();
}

QPointF OVTCarotidDocumentIMT::getDiameterCalibrationLineP2() const
{
    return m_diameter_CalibrationLine.p2();
}

bool OVTCarotidDocumentIMT::saveImage(QImage img, QString path) const
{
    qDebug().noquote() << "saving image at location: " + path;
    // False when Qt cannot write the file, for instance when the folder does not exist or the
    // suffix names no format it can write.
    return img.save(path);
}

// The regions always take the value and signal: the views redraw on every write.
void OVTCarotidDocumentIMT::setRoiDiameter(const RectExt& roi)
{
    m_roiDiameter = roi;
    emit roiDiameterChanged();
}

void OVTCarotidDocumentIMT::setRoiDoppler(const RectExt& roi)
{
    m_roiDoppler = roi;
    emit roiDopplerChanged();
}

// No signal is sent, so a view that shows the series has to be refreshed by other means.
void OVTCarotidDocumentIMT::setPwVelBuffer(const OVTGraphValues& value)
{
    if (m_pwVelBuffer != value)
        m_pwVelBuffer = value;
}

// The samples are copied and the pointer is not kept, so the caller goes on owning its object. A
// null pointer leaves the present series as it is; emptying it takes resetPwVelBuffer().
void OVTCarotidDocumentIMT::setPwVelBufferPtr(OVTGraphValues* value)
{
    if (value)
        m_pwVelBuffer = *value;
}

// Empties the series in place, so a pointer obtained from pwVelBufferPtr() stays usable.
void OVTCarotidDocumentIMT::resetPwVelBuffer()
{
    m_pwVelBuffer.clear();
}

void OVTCarotidDocumentIMT::resetPointsDiameterLI()
{
    clearList(this, m_pointsDiameterLI, &OVTCarotidDocumentIMT::pointsLIDiameterChanged);
}

void OVTCarotidDocumentIMT::resetPointsDiameterMA()
{
    clearList(this, m_pointsDiameterMA, &OVTCarotidDocumentIMT::pointsMADiameterChanged);
}

void OVTCarotidDocumentIMT::resetPointsDoppler()
{
    clearList(this, m_pointsDoppler, &OVTCarotidDocumentIMT::pointsDopplerChanged);
}

void OVTCarotidDocumentIMT::resetPosPeakPointsDoppler()
{
    clearList(this, m_posPeakPointsDoppler, &OVTCarotidDocumentIMT::posPeakPointsDopplerChanged);
}

void OVTCarotidDocumentIMT::resetNegPeakPointsDoppler()
{
    clearList(this, m_negPeakPointsDoppler, &OVTCarotidDocumentIMT::negPeakPointsDopplerChanged);
}

void OVTCarotidDocumentIMT::resetEdPeakPointsDoppler()
{
    clearList(this, m_edPeakPointsDoppler, &OVTCarotidDocumentIMT::edPeakPointsDopplerChanged);
}

void OVTCarotidDocumentIMT::resetZeroline()
{
    clearList(this, m_zeroline, &OVTCarotidDocumentIMT::zerolineChanged);
}

void OVTCarotidDocumentIMT::resetUpdateline()
{
    clearList(this, m_updateline, &OVTCarotidDocumentIMT::updatelineChanged);
}
