#pragma once

#include <QtGlobal>

// How long a request of the DICOM server link may take and how much its answer may bring; past any of
// them it ends as failed and says why. Far above what a server does: an archive's answer can take
// minutes to gather and holds about a kilobyte per instance; an instance of a long cine loop is a few
// hundred MiB. Tests lower them.
struct DicomServerLimits
{
    // Without a byte from the server for this long, a request ends.
    int systemTimeoutMs = 30000;
    int findTimeoutMs = 300000;
    int downloadTimeoutMs = 60000;
    // Overall deadlines, however the bytes trickle in. The instance query's covers the whole listing,
    // with the per-instance calls a server without "RequestedTags" needs; each of those calls also has
    // the system deadline. A download has its deadline plus the time of what it has brought at the floor
    // rate, so that only a transfer slower than that rate is ended.
    int systemDeadlineMs = 30000;
    int findDeadlineMs = 300000;
    int downloadDeadlineMs = 60000;
    qint64 downloadFloorBytesPerSecond = qint64(256) << 10;
    qint64 maxSystemAnswerBytes = qint64(1) << 20;
    qint64 maxFindAnswerBytes = qint64(512) << 20;
    // The tags of one instance, as a server without "RequestedTags" gives them.
    qint64 maxTagsAnswerBytes = qint64(4) << 20;
    qint64 maxDownloadBytes = qint64(4) << 30;
    // Per-instance calls of a listing on the wire at once.
    int parallelTagRequests = 4;
};
