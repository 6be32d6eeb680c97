#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <mutex>

class StudyDocument;

// What the frames of a review draw: the overlay lists of the FMD or vasodilation document under
// review. The views change the study and its documents on the GUI thread while frames may arrive on
// a player's thread, so the lists are copied on the GUI thread (update) and the frame thread reads
// only the copies, under a lock of their own. The copies share the documents' data until either
// side changes it.
class ReviewOverlays
{
public:
    // The Doppler overlays in drawing order: envelope, positive peaks, negative peaks, end-diastolic
    // points, zero line, sweep line.
    static constexpr int dopplerOverlayCount = 6;

    struct Frame
    {
        QVariantList wallPoints;
        std::array<QVariantList, dopplerOverlayCount> doppler;
    };

    // GUI thread. `reviewDocId` -1 means live analysis; `document` is the study's document of that id
    // (null when there is none). A document that is neither of the FMD types gives empty lists.
    void update(int reviewDocId, StudyDocument* document);

    // Any thread.
    bool isReviewing() const;
    // The overlays stored for the frame at `seconds`: each list's entry at its frame of that time, as
    // points; empty lists for a frame past a list's end, a frame without points, and all Doppler
    // lists of a document recorded without Doppler.
    Frame overlaysAt(double seconds) const;

private:
    struct StoredList
    {
        double fps = 25;
        QList<QVariant> entries;
        QVariantList pointsAt(double seconds) const;
    };

    template <typename Document>
    void copyLists(Document& document);

    mutable std::mutex m_mutex;
    int m_reviewDocId = -1;
    bool m_dopplerEnabled = false;
    StoredList m_wallPoints;
    std::array<StoredList, dopplerOverlayCount> m_doppler;
};
