/*
 * Implements the identity, the record import and the small accessors of the plaque document, while
 * its measured values are stored through the properties declared in the class. Current records are
 * recognised by the class magic and version; an older one goes through importVersion(), which sets
 * the stream format before reading. The line and size accessors only read or replace members and
 * compute no measurement.
 */
#include "documents/ovtcarotiddocumentplaque.h"

#include "archive/olderrecord.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>

namespace {

// Version 1 records come from the Qt 5.12 releases.
constexpr int version1StreamVersion = QDataStream::Qt_5_12;
// Stops the build if the Qt enumerator no longer equals 18, the number that version 1 records
// depend on.
static_assert(version1StreamVersion == 18);

} // namespace

const QString OVTCarotidDocumentPlaque::m_documentType = QStringLiteral("Plaque");
const QString OVTCarotidDocumentPlaque::m_documentFriendlyType = QObject::tr("Plaque");
const QStringList OVTCarotidDocumentPlaque::m_supportedFiles = {QStringLiteral("PNG"), QStringLiteral("JPG"),
                                                               QStringLiteral("JPEG"), QStringLiteral("BMP"),
                                                               QStringLiteral("TIF"), QStringLiteral("TIFF")};

OVTCarotidDocumentPlaque::OVTCarotidDocumentPlaque(QObject* parent)
    : StudyDocument(parent, -1, -1, -1, -1, QImage(), QDateTime::currentDateTimeUtc(),
                    QDateTime::currentDateTimeUtc(), false)
{
}

OVTCarotidDocumentPlaque::~OVTCarotidDocumentPlaque() = default;

quint32 OVTCarotidDocumentPlaque::getClassMagic() const
{
    return kClassMagic;
}

quint32 OVTCarotidDocumentPlaque::getClassVersion() const
{
    return kClassVersion;
}

QString OVTCarotidDocumentPlaque::getDocumentType() const
{
    return m_documentType;
}

QString OVTCarotidDocumentPlaque::getDocumentFriendlyType() const
{
    return m_documentFriendlyType;
}

bool OVTCarotidDocumentPlaque::importVersion(QDataStream& stream, int version)
{
    // Another version is refused before the stream is touched, so its position and format stay as
    // the caller left them.
    if (version != 1)
        return false;
    // This must precede the read, since QDataStream decodes Qt types according to the version set
    // on it. The method does not restore the earlier setting.
    stream.setVersion(version1StreamVersion);
    return archive::readRecordLacking(stream, *this, {"selected"});
}

void OVTCarotidDocumentPlaque::setCalibrationLine(QPointF p1, QPointF p2)
{
    m_calibrationLine = QLineF(p1, p2);
}

QPointF OVTCarotidDocumentPlaque::getCalibrationLineP1() const
{
    return m_calibrationLine.p1();
}

QPointF OVTCarotidDocumentPlaque::getCalibrationLineP2() const
{
    return m_calibrationLine.p2();
}

int OVTCarotidDocumentPlaque::getBorder0Size() const
{
    return int(m_border0.size());
}

int OVTCarotidDocumentPlaque::getBorder1Size() const
{
    return int(m_border1.size());
}

int OVTCarotidDocumentPlaque::getCenterLineSize() const
{
    return int(m_centerLine.size());
}

bool OVTCarotidDocumentPlaque::saveImage(QImage img, QString path) const
{
    qDebug().noquote() << "saving image at location: " + path;
    // No format is passed, so QImage chooses it from the suffix; an unknown suffix or an
    // unwritable path gives false.
    return img.save(path);
}

void OVTCarotidDocumentPlaque::resetPlaques()
{
    m_plaques.clear();
}
