/*
 * Keeps the ordered element list of the canvas, routes pointer events to the elements and paints
 * them. Elements enter through addElement, which wires their signals, and the creation methods
 * then select them and put them into CREATION. A press goes first to an element being created or
 * edited; otherwise it picks a new selection by hit test, using the highlight left by the last
 * hover to decide who receives the event. Changes of selection or element state meet in
 * stateChanged, which keeps the inEditing flag current.
 */
#include "drawing/canvasmanager.h"

#include "drawing/constrainedspline.h"
#include "drawing/elementspline.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

const QString plaquePrefix = QStringLiteral("plaque");
const QString resultsName = QStringLiteral("results");
constexpr double imageOpacity = 0.4;

} // namespace

CanvasManager::CanvasManager(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Qt delivers hover events only to items that ask for them, and the highlight on which
    // mousePressEvent relies is set by hovering.
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setFlag(QQuickItem::ItemIsFocusScope);
    // Created idle; holdArrow starts it with its interval and keyReleaseEvent stops it.
    m_keyTimer = new QTimer(this);
    m_keyTimer->setObjectName(QStringLiteral("keyTimer"));
    connect(m_keyTimer, &QTimer::timeout, this, &CanvasManager::moveKbdCursorAndNotify);
}

CanvasManager::~CanvasManager()
{
    // The children go after this destructor; their end must not reach the list any more.
    for (GraphicalElement* element : m_elements)
        disconnect(element, nullptr, this, nullptr);
    m_elements.clear();
}

// --- properties ------------------------------------------------------------------------------------

void CanvasManager::setSelectedElement(GraphicalElement* element)
{
    if (element == m_selected)
        return;
    // The member is a QPointer, so it turns null by itself if the element is destroyed.
    // stateChanged follows because inEditing depends on which element is selected, even if no
    // element changed its state.
    m_selected = element;
    emit selectedElementChanged();
    stateChanged();
}

void CanvasManager::setEditable(bool editable)
{
    if (editable != m_editable)
        m_editable = editable;
}

void CanvasManager::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

void CanvasManager::setImage(const QImage& image)
{
    m_image = image;
    emit imageChanged();
    update();
}

void CanvasManager::setScaleFactor(double factor)
{
    if (factor != m_scaleFactor)
        m_scaleFactor = factor;
}

void CanvasManager::setKeyboardControlEnabled(bool enabled)
{
    m_keyboardControlEnabled = enabled;
    emit keyboardControlEnabledChanged();
}

void CanvasManager::deselectAll()
{
    setSelectedElement(nullptr);
}

void CanvasManager::_setModified()
{
    setModified(true);
}

void CanvasManager::stateChanged()
{
    // Also runs for state changes of unselected elements; the flag is worked out afresh from the
    // selection, so those cause no signal unless it really flips.
    const bool editing = m_selected && m_selected->state() == GraphicalElement::EDITING;
    if (editing == m_inEditing)
        return;
    m_inEditing = editing;
    emit inEditingChanged();
}

// --- the element list ------------------------------------------------------------------------------

std::vector<GraphicalElement*>::iterator CanvasManager::find(GraphicalElement* element)
{
    return std::find(m_elements.begin(), m_elements.end(), element);
}

void CanvasManager::addElement(GraphicalElement* pElement)
{
    if (!pElement) {
        qDebug() << "CanvasManager::addElement: no element";
        return;
    }
    // Taken over, so that no garbage collector ends an element of the drawing.
    if (!pElement->parent())
        pElement->setParent(this);
    // The visual parent is separate from the owning QObject parent: without it an item has no
    // place in the scene. Parents set beforehand are kept.
    if (!pElement->parentItem())
        pElement->setParentItem(this);
    m_elements.push_back(pElement);
    connect(pElement, &GraphicalElement::stateChanged, this, &CanvasManager::stateChanged);
    // An element deleted elsewhere leaves the list rather than dangling in it.
    connect(pElement, &QObject::destroyed, this, [this, pElement] {
        // When destroyed() arrives the derived parts of the element are already gone, so the
        // pointer may only be compared here, not dereferenced.
        const auto position = find(pElement);
        if (position == m_elements.end())
            return;
        m_elements.erase(position);
        emit numElementsChanged();
        update();
    });
    emit numElementsChanged();
    _setModified();
    update();
}

// Needs a valid position, not end(). The pointer is copied first because erase invalidates the
// iterator, and the disconnect comes before deleteLater so that the destroyed handler does not run
// for an element already taken out. The element is hidden at once, as its deletion waits for the
// event loop.
void CanvasManager::takeOut(std::vector<GraphicalElement*>::iterator position)
{
    GraphicalElement* element = *position;
    m_elements.erase(position);
    disconnect(element, nullptr, this, nullptr);
    if (m_selected == element)
        setSelectedElement(nullptr);
    element->setVisible(false);
    element->deleteLater();
    emit numElementsChanged();
    update();
}

void CanvasManager::removeElement(GraphicalElement* pElement)
{
    const auto position = find(pElement);
    // A null or unknown element leaves the list and the modified flag as they are.
    if (!pElement || position == m_elements.end()) {
        qDebug() << "CanvasManager::removeElement: not an element of the canvas:" << pElement;
        return;
    }
    takeOut(position);
    _setModified();
}

void CanvasManager::removeElementByName(const QString& name)
{
    // Only the first element with this name, in list order, is taken out.
    const auto position = std::find_if(m_elements.begin(), m_elements.end(),
                                       [&name](const GraphicalElement* element) { return element->name() == name; });
    if (position != m_elements.end())
        takeOut(position);
    _setModified();
}

bool CanvasManager::renameElementByName(const QString& oldName, const QString& newName)
{
    // Stops at the first match, so a second element with the same name keeps it. Without a match
    // the modified flag is left alone.
    for (GraphicalElement* element : m_elements) {
        if (element->name() == oldName) {
            element->setName(newName);
            _setModified();
            return true;
        }
    }
    return false;
}

QVariant CanvasManager::elements() const
{
    return QVariant::fromValue(m_elements);
}

QVariant CanvasManager::getGraphicalElement(int index) const
{
    if (index < 0 || index >= numElements()) {
        qDebug() << "CanvasManager::getGraphicalElement: no element" << index << "among" << numElements();
        return QVariant();
    }
    return QVariant::fromValue(m_elements[size_t(index)]);
}

void CanvasManager::clear()
{
    // Remembered before the list is emptied, so that clearing an empty canvas announces no change
    // of the count.
    const bool hadElements = !m_elements.empty();
    // The elements outlive this call; without the disconnect their later signals would still reach
    // a canvas that no longer lists them.
    for (GraphicalElement* element : m_elements)
        disconnect(element, nullptr, this, nullptr);
    m_elements.clear();
    setSelectedElement(nullptr);
    if (hadElements)
        emit numElementsChanged();
    update();
}

// --- creation --------------------------------------------------------------------------------------

void CanvasManager::startCreation(GraphicalElement* element)
{
    // The order matters: addElement connects stateChanged and the selection is set before the
    // state, so the switch to CREATION is judged with the new element already selected. The
    // element must not be null, since it is used here without a test.
    addElement(element);
    setSelectedElement(element);
    element->setState(GraphicalElement::CREATION);
    if (auto* spline = qobject_cast<ElementSpline*>(element))
        connect(spline, &ElementSpline::splineChanged, this, &CanvasManager::_setModified);
    // The end of the creation drops the selection, whichever way it was started.
    connect(element, &GraphicalElement::creationCompleted, this, &CanvasManager::deselectAll);
    update();
}

GraphicalElement* CanvasManager::createSpline()
{
    auto* spline = new ElementSpline(this);
    startCreation(spline);
    return spline;
}

GraphicalElement* CanvasManager::addConstrainedSpline(GraphicalElement* pConstrain0, GraphicalElement* pConstrain1)
{
    auto* plaque = new ConstrainedSpline(this);
    // The borders are set before startCreation, so the plaque has them by the time it enters
    // CREATION.
    plaque->setConstraints(pConstrain0, pConstrain1);
    startCreation(plaque);
    return plaque;
}

GraphicalElement* CanvasManager::loadConstrainedSpline(GraphicalElement* pConstrain0, GraphicalElement* pConstrain1,
                                                       PlaqueData data)
{
    const PlaqueData plaqueData = data.normalised();
    auto* border0 = qobject_cast<ElementSpline*>(pConstrain0);
    auto* border1 = qobject_cast<ElementSpline*>(pConstrain1);
    // The border named by the data is passed first and the other second: "border_0" gives
    // (border0, border1), any other name (border1, border0). An argument that is not an
    // ElementSpline arrives as null from the cast.
    const bool onFirst = plaqueData.border == QLatin1String("border_0");
    auto* plaque = onFirst ? new ConstrainedSpline(border0, border1, plaqueData.t0, plaqueData.t1, this)
                           : new ConstrainedSpline(border1, border0, plaqueData.t0, plaqueData.t1, this);
    addElement(plaque);
    plaque->setCanvas(this);
    setSelectedElement(plaque);
    plaque->setState(GraphicalElement::CREATION);
    connect(plaque, &ElementSpline::splineChanged, this, &CanvasManager::_setModified);
    connect(plaque, &GraphicalElement::creationCompleted, this, &CanvasManager::deselectAll);
    // Set last, when canvas, state and connections are in place, so that signals raised by the new
    // polygon reach the canvas.
    plaque->setPolygon(QPolygonF(plaqueData.polygon));
    update();
    return plaque;
}

// --- plaques ---------------------------------------------------------------------------------------

std::vector<ConstrainedSpline*> CanvasManager::getPlaques() const
{
    // Both type and name must fit. Plaque indices elsewhere count in this filtered list and not in
    // m_elements: with a border, a plaque, a second border and a plaque, plaque index 1 is the
    // fourth element.
    std::vector<ConstrainedSpline*> plaques;
    for (GraphicalElement* element : m_elements) {
        auto* plaque = qobject_cast<ConstrainedSpline*>(element);
        if (plaque && element->name().startsWith(plaquePrefix, Qt::CaseSensitive))
            plaques.push_back(plaque);
    }
    return plaques;
}

QVariantList CanvasManager::plaquesData() const
{
    QVariantList data;
    for (const ConstrainedSpline* plaque : getPlaques())
        data.append(QVariant::fromValue(plaque->getData()));
    return data;
}

void CanvasManager::setPlaquesData(const QVariantList& data)
{
    const std::vector<ConstrainedSpline*> plaques = getPlaques();
    if (size_t(data.size()) != plaques.size())
        qDebug() << "CanvasManager::setPlaquesData:" << data.size() << "entries for" << plaques.size() << "plaques";
    // Entries and plaques are paired by position, up to the shorter of the two; surplus entries
    // are dropped and surplus plaques keep their data. An entry of another type converts to a
    // default-constructed PlaqueData.
    for (size_t k = 0; k < plaques.size() && k < size_t(data.size()); ++k)
        plaques[k]->setData(data[qsizetype(k)].value<PlaqueData>());
    update();
}

void CanvasManager::selectPlaqueByIndex(int idx)
{
    const std::vector<ConstrainedSpline*> plaques = getPlaques();
    // Every plaque goes back to NORMAL first, so at most one ends up SELECTED. An index outside
    // the list thus works as a deselection; elements that are not plaques keep their state.
    for (ConstrainedSpline* plaque : plaques)
        plaque->setState(GraphicalElement::NORMAL);
    if (idx < 0 || size_t(idx) >= plaques.size()) {
        setSelectedElement(nullptr);
    } else {
        setSelectedElement(plaques[size_t(idx)]);
        plaques[size_t(idx)]->setState(GraphicalElement::SELECTED);
    }
    update();
}

// --- queries ---------------------------------------------------------------------------------------

GraphicalElement* CanvasManager::firstBusyElement() const
{
    // Busy means being created or edited. The first in list order wins, and mousePressEvent gives
    // it the press before any hit test.
    for (GraphicalElement* element : m_elements) {
        if (element->state() == GraphicalElement::CREATION || element->state() == GraphicalElement::EDITING)
            return element;
    }
    return nullptr;
}

bool CanvasManager::creationMode() const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [](const GraphicalElement* element) {
        return element->state() == GraphicalElement::CREATION;
    });
}

bool CanvasManager::editingMode() const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [](const GraphicalElement* element) {
        return element->state() == GraphicalElement::EDITING;
    });
}

bool CanvasManager::enabledEditing() const
{
    // Looks at the selected element only, whereas editingMode asks the whole list.
    return m_selected && m_selected->state() == GraphicalElement::EDITING;
}

void CanvasManager::resetElements(bool clearHighlight)
{
    for (GraphicalElement* element : m_elements) {
        if (clearHighlight)
            element->setHighlighted(false);
        element->setState(GraphicalElement::NORMAL);
    }
}

// --- pointer ---------------------------------------------------------------------------------------

void CanvasManager::hoverEnterEvent(QHoverEvent* event)
{
    // Handled like a move, so the element under the pointer is highlighted before a press can
    // arrive.
    hoverMoveEvent(event);
}

void CanvasManager::hoverMoveEvent(QHoverEvent* event)
{
    if (!m_editable || m_keyboardMode != NoKeyboardMode)
        return;
    // Every element sees the move, hit or not, so that one in creation can follow the pointer
    // anywhere on the canvas.
    for (GraphicalElement* element : m_elements)
        element->hoverMoveEvent(event);
    if (!creationMode()) {
        const QPoint pos = GraphicalElement::roundedPosition(event->position());
        bool found = false;
        for (GraphicalElement* element : m_elements) {
            // Clearing and setting in one pass leaves at most one highlight: where elements
            // overlap, the first in list order gets it.
            element->setHighlighted(false);
            if (!found && element->pointHit(pos)) {
                element->setHighlighted(true);
                found = true;
            }
        }
    }
    update();
}

void CanvasManager::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_editable || m_keyboardMode != NoKeyboardMode)
        return;
    for (GraphicalElement* element : m_elements)
        element->mouseMoveEvent(event);
    event->ignore();
    update();
}

void CanvasManager::mousePressEvent(QMouseEvent* event)
{
    // The mouse takes over from the keyboard: the mode ends before the press is handled, which
    // also clears the selection.
    if (m_keyboardMode != NoKeyboardMode) {
        exitKeyboardNavigation();
        setKeyboardControlEnabled(false);
    }
    if (m_editable) {
        if (GraphicalElement* busy = firstBusyElement()) {
            busy->mousePressEvent(event);
            update();
            return;
        }
    }

    const QPoint pos = GraphicalElement::roundedPosition(event->position());
    // The highlights must survive this reset, because the element that receives the press is
    // looked up by its highlight below.
    resetElements(false);
    GraphicalElement* chosen = nullptr;
    for (GraphicalElement* element : m_elements) {
        if (element->pointHit(pos)) {
            chosen = element;
            break;
        }
    }
    // The interior of a plaque counts only if no element was hit directly, so a contour lying
    // inside a plaque can still be picked.
    if (!chosen) {
        for (GraphicalElement* element : m_elements) {
            auto* plaque = qobject_cast<ConstrainedSpline*>(element);
            if (plaque && element->elementType() == 1 && plaque->isPointInside(pos)) {
                chosen = element;
                break;
            }
        }
    }
    if (chosen)
        chosen->setState(GraphicalElement::SELECTED);
    setSelectedElement(chosen);

    // The receiver of the press is the highlighted element, which need not be the chosen one: a
    // plaque picked through its interior is selected but gets no press unless it is highlighted.
    // On a canvas that is not editable, selecting still works and no element gets the press.
    GraphicalElement* highlighted = nullptr;
    if (m_editable) {
        const auto position = std::find_if(m_elements.begin(), m_elements.end(),
                                           [](const GraphicalElement* element) { return element->highlighted(); });
        if (position != m_elements.end())
            highlighted = *position;
    }
    if (highlighted)
        highlighted->mousePressEvent(event);
    else
        event->ignore();
    update();
}

void CanvasManager::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_editable)
        return;
    if (m_selected) {
        // Only the selected element hears of the release, unlike moves, which go to the whole
        // list.
        m_selected->mouseReleaseEvent(event);
        update();
    }
    event->ignore();
}

// --- painting --------------------------------------------------------------------------------------

void CanvasManager::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_keyboardMode == CreationMode) {
        painter->setPen(QPen(Qt::yellow, 2 * m_scaleFactor));
        const int arm = int(7 * m_scaleFactor);
        const QPoint c = m_keyboardCursor;
        painter->drawLine(c.x() - arm, c.y(), c.x() + arm, c.y());
        painter->drawLine(c.x(), c.y() - arm, c.x(), c.y() + arm);
    }
    // The results overlay would show the drawing's old state while it changes.
    const bool busy = firstBusyElement() != nullptr;
    for (GraphicalElement* element : m_elements) {
        if (busy && element->name() == resultsName)
            continue;
        // Each element paints between save and restore, so its pen, brush or transform does not
        // leak into the next one.
        painter->save();
        element->paint(painter);
        painter->restore();
    }
    // The image goes over the elements, translucent enough for them to show through; the opacity
    // is set back afterwards.
    if (!m_image.isNull()) {
        painter->setOpacity(imageOpacity);
        painter->drawImage(QPointF(0, 0), m_image);
        painter->setOpacity(1);
    }
}
