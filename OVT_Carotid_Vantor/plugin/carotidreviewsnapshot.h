#pragma once

#include "plugin/carotidoverlays.h"

#include <QList>
#include <QVariant>

class StudyDocument;
class StudyEntity;

// What decides a frame's road and what its review drawing reads, taken on the GUI thread: the study's
// analysis mode, the review state and, on the review road, the overlay series of the document under
// review. The copies share the series' data implicitly, so a frame thread reads them while the GUI
// thread goes on changing the document.
class CarotidReviewSnapshot
{
public:
    // Live analysis without a study.
    CarotidReviewSnapshot() = default;
    // `ownDocument` is the plug-in's review document, the one reviewed while `reviewDocId` is -1.
    static CarotidReviewSnapshot take(StudyEntity* study, int reviewDocId, bool reviewMode, StudyDocument* ownDocument);

    // The frame is not analysed: it shows the reviewed document's overlays.
    bool isReview() const { return m_review; }
    // Live analysis draws its wall overlay only for a study in stiffness-and-IMT or IMT mode.
    bool drawsLiveBmode() const { return m_hasStudy && (m_measurements == 0 || m_measurements == 1); }

    // The reviewed document's overlays for a frame of that timestamp; empty lists without a document,
    // for a document of another type, and for a frame outside a recording's series.
    BmodeOverlay bmodeAt(double frameTime) const;
    DopplerOverlay dopplerAt(double frameTime) const;

private:
    enum class Kind { None, Recording, Image };

    struct Series
    {
        double fps = 25;
        QList<QVariant> entries;
        // The entry of the frame at `secs`; invalid outside the series.
        QVariant at(double secs) const;
    };

    void takeDocument(StudyDocument* document);

    bool m_review = false;
    bool m_hasStudy = false;
    int m_measurements = 0;
    Kind m_kind = Kind::None;
    // The frame time of the series' first entries (the document's rule).
    double m_listsStartTime = 0;
    bool m_dopplerEnabled = false;
    // A recording's series, one entry per frame.
    Series m_pointsLI;
    Series m_pointsMA;
    Series m_centre;
    Series m_envelope;
    Series m_positivePeaks;
    Series m_negativePeaks;
    Series m_endDiastolicPoints;
    Series m_zeroLines;
    Series m_updateLines;
    // An image document's overlays, the same on every frame.
    BmodeOverlay m_imageBmode;
    DopplerOverlay m_imageDoppler;
};
