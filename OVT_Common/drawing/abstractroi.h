#pragma once

#include "ovt_common_global.h"

#include "drawing/rectext.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QTransform>
#include <QVariant>

#include <opencv2/core.hpp>

class QTimer;
class RoiHitAreas;

// A region of interest laid over a picture whose pixel grid the item's coordinates are: a centre, an
// unrotated size and a rotation about the centre (degrees, clockwise on the screen). Every geometry
// change is tested so that the turned shape stays strictly inside the item; setters refuse silently
// what does not fit. The item edits itself by mouse and keyboard (handles, move, resize, turn,
// creation by dragging), measures the picture under it, and leaves drawing its outline to the
// derived classes, in drawingColor().
class OVT_COMMON_EXPORT AbstractROI : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor defaultColor READ defaultColor WRITE setDefaultColor NOTIFY defaultColorChanged)
    Q_PROPERTY(QColor modificationColor READ modificationColor WRITE setModificationColor NOTIFY
                   modificationColorChanged)
    Q_PROPERTY(QColor inactiveColor READ inactiveColor WRITE setInactiveColor NOTIFY inactiveColorChanged)
    Q_PROPERTY(QPointF roiPosition READ roiPosition WRITE setRoiPosition NOTIFY roiChanged)
    Q_PROPERTY(double roiRotation READ roiRotation WRITE setRoiRotation NOTIFY roiChanged)
    Q_PROPERTY(double roiWidth READ roiWidth WRITE setRoiWidth NOTIFY roiChanged)
    Q_PROPERTY(double roiHeight READ roiHeight WRITE setRoiHeight NOTIFY roiChanged)
    Q_PROPERTY(QPointF topLeft READ topLeft WRITE setTopLeft NOTIFY roiChanged)
    Q_PROPERTY(QPointF roiSize READ roiSize WRITE setRoiSize NOTIFY roiChanged)
    Q_PROPERTY(ROI_State state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validStateChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoverStateChanged)
    Q_PROPERTY(bool inEditing READ inEditing NOTIFY inEditingChanged)
    Q_PROPERTY(bool modified READ modified WRITE setModified NOTIFY modifiedChanged)
    Q_PROPERTY(bool initialized MEMBER m_initialized)
    Q_PROPERTY(bool rotationEnabled READ rotationEnabled WRITE setRotationEnabled NOTIFY rotationEnabledChanged)
    Q_PROPERTY(double scaleFactor MEMBER m_scaleFactor)
    Q_PROPERTY(double minWidth MEMBER m_minWidth)
    Q_PROPERTY(double minHeight MEMBER m_minHeight)
    Q_PROPERTY(double maxWidth MEMBER m_maxWidth)
    Q_PROPERTY(double maxHeight MEMBER m_maxHeight)
    Q_PROPERTY(bool keyboardControlEnabled READ keyboardControlEnabled WRITE setKeyboardControlEnabled NOTIFY
                   keyboardControlEnabledChanged)
    Q_PROPERTY(bool keyboardActivated READ keyboardActivated WRITE setKeyboardActivated NOTIFY
                   keyboardActivatedChanged)

public:
    enum class ROI_State { VISIBLE_ONLY = 0, NORMAL = 1, CREATION = 2, EDITING = 3 };
    Q_ENUM(ROI_State)
    enum class ROI_Type { RectangleROI = 0, EllipseROI = 1, PolygonROI = 2 };
    Q_ENUM(ROI_Type)

    // What a pointer drag does: 0-3 resize by the top, bottom, left, right edge, 4-7 by the top-left,
    // top-right, bottom-left, bottom-right corner, 8 move, 9 rotate, 10 none.
    enum Action { ResizeTop = 0, ResizeBottom, ResizeLeft, ResizeRight, ResizeTopLeft, ResizeTopRight,
                  ResizeBottomLeft, ResizeBottomRight, Move, Rotate, NoAction };

    AbstractROI(const ROI_Type& type, QQuickItem* parent);
    explicit AbstractROI(QQuickItem* parent = nullptr);
    ~AbstractROI() override;

    QColor defaultColor() const { return m_defaultColor; }
    void setDefaultColor(const QColor& color);
    QColor modificationColor() const { return m_modificationColor; }
    void setModificationColor(const QColor& color);
    QColor inactiveColor() const { return m_inactiveColor; }
    void setInactiveColor(const QColor& color);

    QPointF roiPosition() const { return m_center; }
    void setRoiPosition(const QPointF& position);
    double roiRotation() const { return m_rotation; }
    void setRoiRotation(double rotation);
    double roiWidth() const { return m_width; }
    void setRoiWidth(double width);
    double roiHeight() const { return m_height; }
    void setRoiHeight(double height);
    QPointF topLeft() const { return m_center - QPointF(m_width, m_height) / 2; }
    void setTopLeft(const QPointF& topLeft);
    QPointF roiSize() const { return QPointF(m_width, m_height); }
    void setRoiSize(const QPointF& size);

    ROI_State state() const { return m_state; }
    void setState(ROI_State state);
    bool valid() const { return m_valid; }
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool inEditing() const { return m_inEditing; }
    bool modified() const { return m_modified; }
    void setModified(bool modified);
    bool initialized() const { return m_initialized; }
    bool rotationEnabled() const { return m_rotationEnabled; }
    void setRotationEnabled(bool enabled);
    double scaleFactor() const { return m_scaleFactor; }
    double minWidth() const { return m_minWidth; }
    double minHeight() const { return m_minHeight; }
    double maxWidth() const { return m_maxWidth; }
    double maxHeight() const { return m_maxHeight; }
    bool keyboardControlEnabled() const { return m_keyboardControlEnabled; }
    void setKeyboardControlEnabled(bool enabled);
    bool keyboardActivated() const { return m_keyboardActivated; }
    void setKeyboardActivated(bool activated);

    // Sets centre, size and rotation together, regardless of the size limits and rotationEnabled; a
    // geometry that does not fit leaves a 1 x 1 region at the old centre and logs why.
    Q_INVOKABLE void setData(QPointF newCenterPos, QPointF size, double roiRotation);
    Q_INVOKABLE void startCreation();
    Q_INVOKABLE void abortCreation();
    Q_INVOKABLE void startEditing();
    Q_INVOKABLE void exitEditing();
    Q_INVOKABLE void setInactive();
    Q_INVOKABLE void setActive();
    // Zero geometry, VISIBLE_ONLY; announces roiChanged even when nothing changed.
    Q_INVOKABLE void reset();
    Q_INVOKABLE bool funcOnHover(QPoint pos);
    // The size limits, then the fit of the turned shape with posTL as its centre.
    Q_INVOKABLE bool isValidPosition(QPointF posTL, double scalew, double scaleh, double theta) const;
    // The `type` of a RectExt in the variant; -1 for anything else (with a log line when invalid).
    Q_INVOKABLE static int getVariantType(QVariant variant);
    Q_INVOKABLE virtual RectExt getRectExt() const;
    // Geometry from a RectExt or a QRectF through the setters, each with its own checks.
    Q_INVOKABLE virtual void setRectExt(const QVariant& rect);
    Q_INVOKABLE virtual double computeArea() const;
    Q_INVOKABLE virtual double computePerimeter() const;
    Q_INVOKABLE virtual double computeCircularity() const;
    Q_INVOKABLE virtual double computeAR(const QImage& qimage, const QRect& imageRect) const;
    Q_INVOKABLE virtual double computeDNLR() const;
    Q_INVOKABLE virtual double computeRoughness() const;
    Q_INVOKABLE virtual double computeOR() const;
    Q_INVOKABLE virtual double computeNRV() const;
    // Grey level (first channel) of the picture under the region; imageRect is where the picture lies
    // in item coordinates.
    Q_INVOKABLE virtual double computeMeanValue(const QImage& qimage, const QRect& imageRect) const;
    Q_INVOKABLE virtual double computeMedianValue(const QImage& qimage, const QRect& imageRect) const;
    Q_INVOKABLE virtual double computeStdDeviation(const QImage& qimage, const QRect& imageRect) const;
    // Centre, size and rotation as they are, without checks or signals.
    Q_INVOKABLE virtual void copyFrom(const AbstractROI* other);
    Q_INVOKABLE bool testValidity();
    Q_INVOKABLE static QVariant nullValue();
    Q_INVOKABLE int getRoiType() const { return int(m_type); }
    Q_INVOKABLE QPointF center() const { return getRoiRect().center(); }
    Q_INVOKABLE bool containsPoint(QPoint pos) const { return isPointInside(pos); }

    // Centres differ (fuzzy) or sizes or rotations differ; the kind is not compared.
    virtual bool operator!=(const AbstractROI& other) const;
    AbstractROI& operator=(const AbstractROI& other);
    virtual bool isPointInside(const QPoint& point) const;

    // The region as a mask of a picture of `size` shown at imageRect (item coordinates): 255 inside.
    virtual cv::Mat computeMask(const QSize& size, const QRect& imageRect) const;
    virtual void fillMask(cv::Mat& mask, int offsetX, int offsetY, float scaleX, float scaleY) const;
    // For each edge pixel of the region's mask, its distance from the edge's centroid over the largest.
    void _computeNRLs(const QImage& qimage, const QRect& imageRect, std::vector<float>& nrl) const;

    // The outline at the current size, centred on the origin, unrotated.
    virtual QPolygonF getCenteredPolygonRepresentation() const;
    // The box that the region's rectangle would cover with this geometry.
    virtual QRectF getXformedBB(const QPointF& center, double w, double h, double rotation) const;

    QRectF getRoiRect() const { return QRectF(topLeft(), QSizeF(m_width, m_height)); }
    // The outline turned and placed in item coordinates.
    QPolygonF getXformedPolygonRepresentation() const;
    QRectF getXformedBB() const { return getXformedBB(m_center, m_width, m_height, m_rotation); }
    // Unrotated item coordinates to turned ones: the rotation about the centre.
    QTransform getCurrentTransform() const;
    // The validity steps without the size limits: centre inside the item, and unless a side is below
    // 0.001 the turned box strictly inside it.
    bool _isValidPosition(const QPointF& center, double w, double h, double rotation) const;

    void drag(QPoint p);
    void _resizeH(float sign, QPoint delta);
    void _resizeW(float sign, QPoint delta);
    void _resizeWH(float signW, float signH, QPoint delta);

    void paint(QPainter* painter) override;

    // Halves away from zero, as every pointer position is taken.
    static QPoint roundedPosition(const QPointF& position);

public slots:
    void _setModified();
    void handleArrowKey();
    void handleSpaceKey();
    void handleEscapeKey();
    void handleTabKey(bool forward);

signals:
    void defaultColorChanged();
    void modificationColorChanged();
    void inactiveColorChanged();
    void roiChanged();
    void roiCreated(bool nullRoi);
    void leftClicked();
    void doubleClicked();
    void startDrag();
    void endDrag();
    void startResize();
    void startRotate();
    void stateChanged();
    void validStateChanged();
    void rotationEnabledChanged();
    void hoverStateChanged();
    void inEditingChanged();
    void modifiedChanged();
    void keyboardControlEnabledChanged();
    void keyboardActivatedChanged();
    void tabNavigation(bool forward);

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

    // Size 1 x 1 at (0, 0), rotation kept, no signal.
    virtual void _clear();
    virtual void _startCreation();
    virtual void _duringCreation(const QPoint& p);
    virtual void _exitCreation();
    virtual void _startEditing();
    virtual void _exitEditing();

    QColor drawingColor() const { return m_drawingColor; }
    void setDrawingColor(const QColor& color) { m_drawingColor = color; }
    int currentAction() const { return m_action; }
    QPoint lastPointerPosition() const { return m_lastPos; }
    QPointF startCenter() const { return m_startCenter; }
    void setStartCenter(const QPointF& point) { m_startCenter = point; }
    void setInEditing(bool inEditing);
    // Assigns without tests; repaint and signals are the caller's.
    void assignGeometry(const QPointF& center, double w, double h, double rotation);
    RoiHitAreas hitAreas() const;

private:
    // A synthetic left-button event at the keyboard cursor, handed to the (virtual) handler.
    void sendSyntheticMouse(QEvent::Type type);
    void applyGeometryChange();

    QColor m_drawingColor;
    QColor m_defaultColor = QColor(QStringLiteral("#00AAFF"));
    QColor m_modificationColor = QColor(QStringLiteral("#00FFFF"));
    QColor m_inactiveColor = QColor(QStringLiteral("#000080"));
    int m_action = NoAction;
    QPoint m_lastPos;
    QPoint m_pressPos;
    QPointF m_grabOffset;
    QPointF m_startCenter;
    QPointF m_creationEnd;
    QPointF m_startSize;
    double m_lastAngle = 0;
    ROI_State m_state = ROI_State::VISIBLE_ONLY;
    bool m_hovered = false;
    bool m_rotationHover = false;
    bool m_inEditing = false;
    bool m_modified = false;
    bool m_initialized = false;
    double m_scaleFactor = 1;
    double m_minWidth = 40;
    double m_minHeight = 40;
    double m_maxWidth = 300;
    double m_maxHeight = 200;
    QPointF m_center;
    double m_width = 0;
    double m_height = 0;
    double m_rotation = 0;
    QSet<int> m_pressedKeys;
    QTimer* m_keyTimer = nullptr;
    QPointF m_keyboardCursor;
    bool m_keyboardPress = false;
    bool m_keyboardControlEnabled = false;
    bool m_keyboardActivated = false;
    bool m_valid = false;
    bool m_rotationEnabled = true;
    ROI_Type m_type = ROI_Type::RectangleROI;
};
