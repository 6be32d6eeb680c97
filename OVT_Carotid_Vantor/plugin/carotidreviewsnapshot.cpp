#include "plugin/carotidreviewsnapshot.h"

#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "series/frameaxis.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "series/timedlist.h"

namespace {

const QString imageDocumentType = QStringLiteral("IMT");

QVariantList listProperty(const QObject* document, const char* name)
{
    return document->property(name).toList();
}

} // namespace

QVariant CarotidReviewSnapshot::Series::at(double secs) const
{
    const int frame = ovt::frameaxis::frameFromTime(secs, fps);
    if (frame < 0 || frame >= entries.size())
        return {};
    return entries.at(frame);
}

CarotidReviewSnapshot CarotidReviewSnapshot::take(StudyEntity* study, int reviewDocId, bool reviewMode,
                                                  StudyDocument* ownDocument)
{
    CarotidReviewSnapshot snapshot;
    snapshot.m_hasStudy = study != nullptr;
    snapshot.m_measurements = study ? study->measurements() : 0;
    snapshot.m_review = reviewDocId != -1 || (reviewMode && study && study->measurements() == 0);
    if (!snapshot.m_review)
        return snapshot;
    if (reviewDocId == -1)
        snapshot.takeDocument(ownDocument);
    else if (study)
        snapshot.takeDocument(study->getDocumentFromId(reviewDocId));
    return snapshot;
}

void CarotidReviewSnapshot::takeDocument(StudyDocument* document)
{
    if (!document)
        return;
    if (auto* recording = qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(document)) {
        m_kind = Kind::Recording;
        m_listsStartTime = recording->frameListsStartTime();
        m_dopplerEnabled = recording->dopplerEnabled();
        const auto copy = [](const TimedList* list) { return Series{list->fps(), list->entries()}; };
        m_pointsLI = copy(recording->pointsDiameterLIPtr());
        m_pointsMA = copy(recording->pointsDiameterMAPtr());
        m_centre = copy(recording->centerPointsPtr());
        if (m_dopplerEnabled) {
            m_envelope = copy(recording->pointsDopplerPtr());
            m_positivePeaks = copy(recording->posPeakPointsDopplerPtr());
            m_negativePeaks = copy(recording->negPeakPointsDopplerPtr());
            m_endDiastolicPoints = copy(recording->edPeakPointsDopplerPtr());
            m_zeroLines = copy(recording->zeroLinesPtr());
            m_updateLines = copy(recording->updateLinesPtr());
        }
        return;
    }
    // The image document is read by its property names.
    if (document->getDocumentType() != imageDocumentType)
        return;
    m_kind = Kind::Image;
    m_dopplerEnabled = document->property("dopplerEnabled").toBool();
    m_imageBmode.pointsLI = listProperty(document, "pointsDiameterLI");
    m_imageBmode.pointsMA = listProperty(document, "pointsDiameterMA");
    m_imageBmode.centre = {document->property("centerPoint0").toPointF(), document->property("centerPoint1").toPointF()};
    if (m_dopplerEnabled) {
        m_imageDoppler.envelope = listProperty(document, "pointsDoppler");
        m_imageDoppler.positivePeaks = listProperty(document, "posPeakPointsDoppler");
        m_imageDoppler.negativePeaks = listProperty(document, "negPeakPointsDoppler");
        m_imageDoppler.endDiastolicPoints = listProperty(document, "edPeakPointsDoppler");
        m_imageDoppler.zeroLine = listProperty(document, "zeroline");
        m_imageDoppler.updateLine = listProperty(document, "updateline");
    }
}

BmodeOverlay CarotidReviewSnapshot::bmodeAt(double frameTime) const
{
    if (m_kind == Kind::Image)
        return m_imageBmode;
    if (m_kind != Kind::Recording)
        return {};
    const double t = frameTime - m_listsStartTime;
    // The centre entry is a map {"point0", "point1"}: its values in key order.
    return {m_pointsLI.at(t).toList(), m_pointsMA.at(t).toList(), m_centre.at(t).toMap().values()};
}

DopplerOverlay CarotidReviewSnapshot::dopplerAt(double frameTime) const
{
    if (m_kind == Kind::Image)
        return m_imageDoppler;
    if (m_kind != Kind::Recording || !m_dopplerEnabled)
        return {};
    const double t = frameTime - m_listsStartTime;
    return {m_envelope.at(t).toList(),      m_positivePeaks.at(t).toList(), m_negativePeaks.at(t).toList(),
            m_endDiastolicPoints.at(t).toList(), m_zeroLines.at(t).toList(),     m_updateLines.at(t).toList()};
}
