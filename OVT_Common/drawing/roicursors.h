#pragma once

#include "ovt_common_global.h"

class QCursor;

// The cursors of the region handles, made from the library's pictures once per process and shared
// by every region (hovering runs on every pointer move).
class OVT_COMMON_EXPORT RoiCursors
{
public:
    enum Kind {
        ResizeVertical,   // top and bottom edges
        ResizeHorizontal, // left and right edges
        ResizeRising,     // top-right and bottom-left corners: lower left to upper right
        ResizeFalling,    // top-left and bottom-right corners
        Rotate,
        Move,
    };

    // GUI thread only.
    static const QCursor& cursor(Kind kind);
};
