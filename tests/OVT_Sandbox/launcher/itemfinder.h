#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QQuickItem;
class QQuickWindow;

// Finds the objects of the program's window by a path of objectNames, "login/passwordInput": each name
// is looked for anywhere below the object the name before it found, through the scene's items (the
// overlay that popups show in included) and through the objects QML made inside each object (a
// Popup's content, an Action, an animation), so that "quitDialog/okButton" reaches the button of the
// popup named "quitDialog".
class ItemFinder
{
public:
    explicit ItemFinder(QQuickWindow* window);

    struct Matches
    {
        QList<QObject*> all;
        QList<QObject*> shown;
    };

    // Below `from` when given (an object the path's names are looked for under), else the window.
    Matches find(const QString& path, QObject* from = nullptr) const;

    // The one object the path means: the only match, or the only one shown among several. Null with
    // `why` saying what is missing or ambiguous.
    QObject* resolve(const QString& path, QString* why) const;
    // The one shown item the path means, as a user sees it; null with `why`.
    QQuickItem* shownItem(const QString& path, QString* why) const;

    // Every object below the window for which `accept` is true.
    QList<QObject*> collect(const std::function<bool(QObject*)>& accept) const;

    // Shown in the window: a visible item of it whose items above are not fully transparent, or an
    // object (a Popup) whose `visible` property is true.
    bool isShown(QObject* object) const;

    // The objectNames from the window down to the object, for messages.
    static QString describe(QObject* object);

private:
    QQuickWindow* m_window;
};

// The value a property chain ("view.opened", "dashIcons.length") reads from an object; the last name
// may be "length" of a list or a text. False with `why` when a name is not there.
bool readProperty(QObject* object, const QString& chain, QVariant* value, QString* why);
// Whether a property's value is the road's text: numbers by value, colours by colour, booleans as
// "true" and "false", enumerations by name or number, objects as "null" or their objectName, URLs and
// texts as text.
bool valueMatches(const QVariant& value, const QString& expected);
// The value as a road would write it.
QString valueText(const QVariant& value);
