/*
 * Makes the drawing classes creatable from QML and registers the value types that travel through
 * signals and variants. It has to run before the engine loads a document that imports the module.
 */
#include "drawing/drawingregistration.h"

#include "drawing/abstractroi.h"
#include "drawing/canvasmanager.h"
#include "drawing/dataprocessor.h"
#include "drawing/graphicalelement.h"
#include "drawing/plaquedata.h"
#include "drawing/rectext.h"
#include "drawing/roi_ellipse.h"
#include "drawing/roi_polygon.h"
#include "drawing/roi_polygoneditor.h"
#include "drawing/roi_rectangle.h"

#include <QMetaType>
#include <QtQml/qqml.h>

void drawing::registerTypes()
{
    // All QML types share this name and version 1.0, so changing either breaks the import lines of
    // the documents using them.
    constexpr const char* module = "ROIs";
    qmlRegisterType<AbstractROI>(module, 1, 0, "AbstractROI");
    qmlRegisterType<ROI_Rectangle>(module, 1, 0, "ROI_Rectangle");
    qmlRegisterType<ROI_Ellipse>(module, 1, 0, "ROI_Ellipse");
    qmlRegisterType<ROI_Polygon>(module, 1, 0, "ROI_Polygon");
    // Registration lets queued connections copy the value and lets it be looked up by its type
    // name.
    qRegisterMetaType<AbstractROI::ROI_State>();
    qRegisterMetaType<RectExt>("RectExt");
    qmlRegisterType<Roi_PolygonEditor>(module, 1, 0, "Roi_PolygonEditor");
    qRegisterMetaType<Roi_PolygonEditor::ActionType>();
    qmlRegisterType<DataProcessor>(module, 1, 0, "DataProcessor");
    qmlRegisterType<GraphicalElement>(module, 1, 0, "GraphicalElement");
    qRegisterMetaType<GraphicalElement::ElementState>();
    qmlRegisterType<CanvasManager>(module, 1, 0, "CanvasManager");
    qRegisterMetaType<PlaqueData>("PlaqueData");
    qRegisterMetaType<std::vector<GraphicalElement*>>();
}
