#include "drawing/drawingregistration.h"

#include "drawing/abstractroi.h"
#include "drawing/rectext.h"
#include "drawing/roi_ellipse.h"
#include "drawing/roi_rectangle.h"

#include <QMetaType>
#include <QtQml/qqml.h>

void drawing::registerTypes()
{
    constexpr const char* module = "ROIs";
    qmlRegisterType<AbstractROI>(module, 1, 0, "AbstractROI");
    qmlRegisterType<ROI_Rectangle>(module, 1, 0, "ROI_Rectangle");
    qmlRegisterType<ROI_Ellipse>(module, 1, 0, "ROI_Ellipse");
    qRegisterMetaType<AbstractROI::ROI_State>();
    qRegisterMetaType<RectExt>("RectExt");
}
