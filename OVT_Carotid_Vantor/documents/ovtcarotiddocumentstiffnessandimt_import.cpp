// Object records written by the older class versions, as study exports of other installations hold them.

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "archive/olderrecord.h"

#include <QDataStream>

namespace {

// Version 2 records come from the Qt 5.12 releases.
constexpr int version2StreamVersion = QDataStream::Qt_5_12;
static_assert(version2StreamVersion == 18);

// What a version 2 record lacks: the selection flag and the Doppler analysis.
const QList<QByteArray> lackingInVersion2 = {
    "selected",           "velocityPositive",     "velocityNegative",
    "velocityMax",        "velocityMin",          "velocityEd",
    "pwVelBuffer",        "pwVelStartTime",       "pwVelEndTime",
    "unfilteredDiameter", "meanPosVel",           "meanNegVel",
    "maxVel",             "minVel",               "edVel",
    "dopplerEnabled",     "roisDoppler",          "dopplerX_CalibrationLines",
    "dopplerY_CalibrationLines", "calibrationValueDopplerX", "calibrationValueDopplerY",
    "pointsDoppler",      "posPeakPointsDoppler", "negPeakPointsDoppler",
    "edPeakPointsDoppler", "updateLines",         "zeroLines",
};

// What a version 1 record lacks: besides the Doppler analysis, the id code, the operators, picture
// and notes, the outer wall, the calibration, the centre points and the IMT spread. It has the
// selection flag.
const QList<QByteArray> lackingInVersion1 = {
    "id_ovt",             "creator_id",           "last_modifier_id",
    "picture",            "notes",                "pointsDiameterMA",
    "calibrationLines",   "calibrationValue",     "centerPoints",
    "maxImt",             "minImt",               "stdImt",
    "velocityPositive",   "velocityNegative",     "velocityMax",
    "velocityMin",        "velocityEd",           "pwVelBuffer",
    "pwVelStartTime",     "pwVelEndTime",         "unfilteredDiameter",
    "meanPosVel",         "meanNegVel",           "maxVel",
    "minVel",             "edVel",                "dopplerEnabled",
    "roisDoppler",        "dopplerX_CalibrationLines", "dopplerY_CalibrationLines",
    "calibrationValueDopplerX", "calibrationValueDopplerY", "pointsDoppler",
    "posPeakPointsDoppler", "negPeakPointsDoppler", "edPeakPointsDoppler",
    "updateLines",        "zeroLines",
};

} // namespace

bool OVTCarotidDocumentStiffnessAndIMT::importVersion(QDataStream& stream, int version)
{
    switch (version) {
    case 2:
        return importVersion2(stream);
    case 1:
        return importVersion1(stream);
    default:
        return false;
    }
}

bool OVTCarotidDocumentStiffnessAndIMT::importVersion2(QDataStream& stream)
{
    stream.setVersion(version2StreamVersion);
    if (!archive::readRecordLacking(stream, *this, lackingInVersion2))
        return false;
    setDopplerEnabled(false);
    setCalibrationValueDopplerX(ovt::nullValue);
    setCalibrationValueDopplerY(ovt::nullValue);
    return true;
}

// Read at the stream's own version.
bool OVTCarotidDocumentStiffnessAndIMT::importVersion1(QDataStream& stream)
{
    if (!archive::readRecordLacking(stream, *this, lackingInVersion1))
        return false;
    m_calibrationValue = ovt::nullValue;
    m_maxImt = ovt::nullValue;
    m_minImt = ovt::nullValue;
    m_stdImt = ovt::nullValue;
    setNotes(QString());
    return true;
}
