/*
 * Keeps a copy of one document's overlay lists and looks up the entries for a given time. The
 * update method replaces the whole copy, and overlaysAt reads it, both under the same mutex, so a
 * frame gets its wall points and Doppler lists from one document.
 */
#include "plugin/reviewoverlays.h"

#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"
#include "series/frameaxis.h"

QVariantList ReviewOverlays::StoredList::pointsAt(double seconds) const
{
    const int index = ovt::frameaxis::frameFromTime(seconds, fps);
    if (index < 0 || index >= entries.size())
        return {};
    return entries.at(index).toList();
}

// Call with m_mutex held. The slots of m_doppler must keep the drawing order given for
// dopplerOverlayCount, since overlaysAt passes them on by position.
template <typename Document>
void ReviewOverlays::copyLists(Document& document)
{
    const auto copy = [](StoredList& into, const TimedList* from) {
        into.fps = from->fps();
        into.entries = from->entries();
    };
    copy(m_wallPoints, document.pointsDiameterPtr());
    copy(m_doppler[0], document.pointsDopplerPtr());
    copy(m_doppler[1], document.posPeakPointsDopplerPtr());
    copy(m_doppler[2], document.negPeakPointsDopplerPtr());
    copy(m_doppler[3], document.edPeakPointsDopplerPtr());
    copy(m_doppler[4], document.zeroLinesPtr());
    copy(m_doppler[5], document.updateLinesPtr());
    m_dopplerEnabled = document.dopplerEnabled();
}

void ReviewOverlays::update(int reviewDocId, StudyDocument* document)
{
    std::lock_guard lock(m_mutex);
    // Everything is reset before the document is looked at, so a null or foreign one leaves no
    // overlays of its predecessor. The id stays set even then, and isReviewing goes by it alone.
    m_reviewDocId = reviewDocId;
    m_wallPoints = {};
    m_doppler = {};
    m_dopplerEnabled = false;
    if (!document)
        return;
    // The type names the class, compared exactly as the archive stores it.
    const QString type = document->getDocumentType();
    if (type == OVTFMDDocumentFMD::m_documentType) {
        if (auto* fmd = qobject_cast<OVTFMDDocumentFMD*>(document))
            copyLists(*fmd);
    } else if (type == OVTFMDDocumentGTN::m_documentType) {
        if (auto* gtn = qobject_cast<OVTFMDDocumentGTN*>(document))
            copyLists(*gtn);
    }
}

bool ReviewOverlays::isReviewing() const
{
    std::lock_guard lock(m_mutex);
    return m_reviewDocId != -1;
}

ReviewOverlays::Frame ReviewOverlays::overlaysAt(double seconds) const
{
    std::lock_guard lock(m_mutex);
    Frame frame;
    frame.wallPoints = m_wallPoints.pointsAt(seconds);
    if (m_dopplerEnabled) {
        for (int i = 0; i < dopplerOverlayCount; ++i)
            frame.doppler[size_t(i)] = m_doppler[size_t(i)].pointsAt(seconds);
    }
    return frame;
}
