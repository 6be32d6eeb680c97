#pragma once

#include "ovt_common_global.h"

#include "drawing/graphicalelement.h"
#include "drawing/plaquedata.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSet>
#include <QVariant>
#include <QVariantList>

#include <vector>

class ConstrainedSpline;
class ElementSpline;
class QTimer;

// The plaque drawing over a still image: one ordered list of elements (drawing, hit-test and keyboard
// order) painted with the canvas's painter, pointer events routed to them, one selected element, and a
// keyboard alternative to the mouse (a cursor moved by the arrow keys; modes for creating, deleting
// plaques, choosing elements and editing points). Plaques are the elements whose name begins with
// "plaque". Elements the canvas creates have it as parent; removing an element deletes it.
class OVT_COMMON_EXPORT CanvasManager : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(GraphicalElement* selectedElement READ selectedElement WRITE setSelectedElement NOTIFY
                   selectedElementChanged)
    Q_PROPERTY(int numElements READ numElements NOTIFY numElementsChanged)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(bool modified READ modified WRITE setModified NOTIFY modifiedChanged)
    Q_PROPERTY(bool inEditing READ inEditing NOTIFY inEditingChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)
    Q_PROPERTY(bool keyboardControlEnabled READ keyboardControlEnabled NOTIFY keyboardControlEnabledChanged)

public:
    enum KeyboardMode { NoKeyboardMode = 0, CreationMode = 1, DeletionMode = 2, SelectionMode = 3, EditingMode = 4 };

    explicit CanvasManager(QQuickItem* parent = nullptr);
    ~CanvasManager() override;

    GraphicalElement* selectedElement() const { return m_selected; }
    // Stores and notifies only a different pointer; no element's state changes.
    void setSelectedElement(GraphicalElement* element);
    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    bool modified() const { return m_modified; }
    void setModified(bool modified);
    bool inEditing() const { return m_inEditing; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor);
    bool keyboardControlEnabled() const { return m_keyboardControlEnabled; }
    int keyboardMode() const { return m_keyboardMode; }
    QPoint keyboardCursor() const { return m_keyboardCursor; }

    // A new spline, selected and in CREATION.
    Q_INVOKABLE GraphicalElement* createSpline();
    // A new plaque contour on the two borders, selected and in CREATION; the caller sets its canvas.
    Q_INVOKABLE GraphicalElement* addConstrainedSpline(GraphicalElement* pConstrain0, GraphicalElement* pConstrain1);
    // A stored plaque rebuilt on the border its data names ("border_0": the first, else the second).
    Q_INVOKABLE GraphicalElement* loadConstrainedSpline(GraphicalElement* pConstrain0, GraphicalElement* pConstrain1,
                                                        PlaqueData data);
    // A parentless element is taken over by the canvas.
    Q_INVOKABLE void addElement(GraphicalElement* pElement);
    // Takes an element of the canvas out of the list and deletes it once control is back in the event
    // loop (its own signal may have led here); the selection lets go of it. Anything else is left alone.
    Q_INVOKABLE void removeElement(GraphicalElement* pElement);
    Q_INVOKABLE void removeElementByName(const QString& name);
    Q_INVOKABLE bool renameElementByName(const QString& oldName, const QString& newName);
    // A std::vector<GraphicalElement*>.
    Q_INVOKABLE QVariant elements() const;
    // An invalid variant, with a log line, outside the list.
    Q_INVOKABLE QVariant getGraphicalElement(int index) const;
    Q_INVOKABLE int numElements() const { return int(m_elements.size()); }
    // Empties the list and the selection; the elements live on.
    Q_INVOKABLE void clear();
    Q_INVOKABLE QVariantList plaquesData() const;
    Q_INVOKABLE void setPlaquesData(const QVariantList& data);
    Q_INVOKABLE void selectPlaqueByIndex(int idx);
    Q_INVOKABLE void enableKeyboardCreation(bool enabled);
    Q_INVOKABLE void enablePlaqueKeyboardDeletion();
    Q_INVOKABLE void onFocusReceived(bool focus);

    std::vector<ConstrainedSpline*> getPlaques() const;
    void selectNextElement(int delta);
    void selectNextPoint();
    void sendMouseClick(Qt::MouseButton button);
    void exitKeyboardNavigation();
    bool creationMode() const;
    bool editingMode() const;
    bool enabledEditing() const;

    void paint(QPainter* painter) override;

public slots:
    void deselectAll();
    void _setModified();
    void stateChanged();
    void moveKbdCursorAndNotify();

signals:
    void selectedElementChanged();
    void numElementsChanged();
    void modifiedChanged();
    void inEditingChanged();
    void imageChanged();
    void abortCreation();
    void deletePlaque();
    void tabNavigation(bool forward);
    void keyboardControlEnabledChanged();

protected:
    // The entry is the pointer's first position on the canvas: a press may follow it with no move.
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The element in the list, or none.
    std::vector<GraphicalElement*>::iterator find(GraphicalElement* element);
    void takeOut(std::vector<GraphicalElement*>::iterator position);
    void startCreation(GraphicalElement* element);
    GraphicalElement* firstBusyElement() const;
    void resetElements(bool clearHighlight);
    void setKeyboardControlEnabled(bool enabled);

    void handleCreationKeys(QKeyEvent* event);
    void handleDeletionKeys(QKeyEvent* event);
    void handleSelectionKeys(QKeyEvent* event);
    void handleEditingKeys(QKeyEvent* event);
    void holdArrow(int key);
    void sendHover(const QPoint& pos);
    void sendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons);

    std::vector<GraphicalElement*> m_elements;
    QPointer<GraphicalElement> m_selected;
    bool m_editable = true;
    bool m_modified = false;
    bool m_inEditing = false;
    QImage m_image;
    double m_scaleFactor = 1;
    bool m_keyboardControlEnabled = false;
    int m_keyboardMode = NoKeyboardMode;
    QPoint m_keyboardCursor;
    QSet<int> m_pressedKeys;
    QTimer* m_keyTimer = nullptr;
    int m_plaqueIndex = 0;
    int m_pointIndex = 0;
};
