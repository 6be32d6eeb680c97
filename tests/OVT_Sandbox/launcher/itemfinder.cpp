/*
 * Searches a window's objects by name, and reads and compares their properties as text. walk()
 * goes breadth first through what below() lists, and find() runs it for each name of a path,
 * starting from the matches of the name before. resolve() and shownItem() narrow those matches to
 * one object or fill `why`, which must not be null. readProperty(), valueText() and valueMatches()
 * unwrap JavaScript values with plain() before they look at the type. No search result is kept, so
 * each call sees the scene as it is then.
 */
#include "itemfinder.h"

#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QUrl>

#include <cmath>

namespace {

// Whether objects of the class have a content item (a popup), asked once per class: a walk meets
// thousands of objects.
bool hasContentItem(const QMetaObject* meta)
{
    static QHash<const QMetaObject*, bool> known;
    const auto found = known.constFind(meta);
    if (found != known.constEnd())
        return *found;
    const bool has = meta->indexOfProperty("contentItem") >= 0;
    known.insert(meta, has);
    return has;
}

// The objects directly below one: an item's child items, the objects it owns, and a popup's content
// (a popup is no item: its content shows in the window's overlay).
QList<QObject*> below(QObject* object)
{
    QList<QObject*> next;
    if (auto* window = qobject_cast<QQuickWindow*>(object))
        next.append(window->contentItem());
    // An item's visual parent and its QObject parent may differ, so both child items and owned
    // objects are followed; an item moved to another parent item is still found where it shows.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        const QList<QQuickItem*> items = item->childItems();
        next.reserve(items.size());
        for (QQuickItem* child : items)
            next.append(child);
    } else if (hasContentItem(object->metaObject())) {
        if (auto* content = object->property("contentItem").value<QQuickItem*>())
            next.append(content);
    }
    // An object can be listed twice here, as child item and as owned object; walk() drops the
    // repeat.
    next.append(object->children());
    return next;
}

// Every object below `root` (not itself), each once, nearest first.
void walk(QObject* root, const std::function<void(QObject*)>& visit)
{
    QSet<QObject*> seen{root};
    QList<QObject*> queue{root};
    // Goes by index because the queue grows inside the loop, which would invalidate iterators. The
    // queue holds bare pointers, so `visit` must not delete objects.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const QList<QObject*> next = below(queue.at(i));
        for (QObject* child : next) {
            if (!child || seen.contains(child))
                continue;
            seen.insert(child);
            queue.append(child);
            visit(child);
        }
    }
}

QVariant plain(const QVariant& value)
{
    // A QML `var` property can arrive as a QJSValue, whose own type says nothing of the number,
    // list or map in it.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QObject* objectOf(const QVariant& value)
{
    // The flag covers pointers to any QObject subclass, such as QQuickItem*, which a comparison
    // with the type QObject* would miss.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject*>();
    return nullptr;
}

bool isNumber(const QVariant& value)
{
    // Bool is not in the list, so valueMatches() compares true with "true" and not with 1.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

ItemFinder::ItemFinder(QQuickWindow* window) : m_window(window) {}

ItemFinder::Matches ItemFinder::find(const QString& path, QObject* below) const
{
    Matches matches;
    if (!m_window)
        return matches;
    QList<QObject*> from{below ? below : static_cast<QObject*>(m_window)};
    const QStringList names = path.split(u'/');
    for (const QString& name : names) {
        QList<QObject*> found;
        QSet<QObject*> taken;
        // Starts can lie inside each other: for "list/row" with one "list" within another, the
        // inner "row" is reached from both. `taken` keeps it once, or resolve() would call it
        // ambiguous.
        for (QObject* start : std::as_const(from)) {
            walk(start, [&](QObject* object) {
                if (object->objectName() == name && !taken.contains(object)) {
                    taken.insert(object);
                    found.append(object);
                }
            });
        }
        from = found;
        if (from.isEmpty())
            break;
    }
    matches.all = from;
    for (QObject* object : std::as_const(from)) {
        if (isShown(object))
            matches.shown.append(object);
    }
    return matches;
}

QObject* ItemFinder::resolve(const QString& path, QString* why) const
{
    const Matches matches = find(path);
    // A single match is returned even when it is hidden, so its properties can still be read;
    // shownItem() is stricter.
    if (matches.all.size() == 1)
        return matches.all.first();
    if (matches.all.isEmpty()) {
        *why = QStringLiteral("no object \"%1\"").arg(path);
        return nullptr;
    }
    if (matches.shown.size() == 1)
        return matches.shown.first();
    const QList<QObject*>& several = matches.shown.isEmpty() ? matches.all : matches.shown;
    QStringList names;
    for (QObject* object : several.mid(0, 4))
        names << describe(object);
    *why = QStringLiteral("\"%1\" means %2 %3objects (%4): give a longer path")
               .arg(path)
               .arg(several.size())
               .arg(matches.shown.isEmpty() ? QString() : QStringLiteral("shown "))
               .arg(names.join(QStringLiteral(", ")));
    return nullptr;
}

QQuickItem* ItemFinder::shownItem(const QString& path, QString* why) const
{
    const Matches matches = find(path);
    // Hidden namesakes do not count: three matches of which one is shown give that one.
    if (matches.shown.size() == 1) {
        auto* item = qobject_cast<QQuickItem*>(matches.shown.first());
        if (!item)
            *why = QStringLiteral("\"%1\" is no item").arg(path);
        return item;
    }
    if (matches.shown.isEmpty()) {
        *why = matches.all.isEmpty() ? QStringLiteral("no item \"%1\"").arg(path)
                                     : QStringLiteral("\"%1\" is not shown").arg(path);
        return nullptr;
    }
    QStringList names;
    for (QObject* object : matches.shown.mid(0, 4))
        names << describe(object);
    *why = QStringLiteral("\"%1\" means %2 shown items (%3): give a longer path")
               .arg(path)
               .arg(matches.shown.size())
               .arg(names.join(QStringLiteral(", ")));
    return nullptr;
}

QList<QObject*> ItemFinder::collect(const std::function<bool(QObject*)>& accept) const
{
    QList<QObject*> found;
    if (m_window) {
        walk(m_window, [&](QObject* object) {
            if (accept(object))
                found.append(object);
        });
    }
    return found;
}

bool ItemFinder::isShown(QObject* object) const
{
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (item->window() != m_window || !item->isVisible())
            return false;
        // isVisible() already takes the parents into account, but opacity() is the item's own
        // value. An item of opacity 1 in a parent of opacity 0 is therefore not shown, while 0.5
        // on both counts as shown.
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            if (up->opacity() <= 0)
                return false;
        }
        return true;
    }
    // An object without a `visible` property, such as an animation, never counts as shown.
    return object->metaObject()->indexOfProperty("visible") >= 0 && object->property("visible").toBool();
}

QString ItemFinder::describe(QObject* object)
{
    // Up the objects QML made each one in (a popup's content leads to the popup), by the scene where
    // nothing made it, up to the window's root item.
    QStringList names;
    for (QObject* up = object; up && !qobject_cast<QQuickWindow*>(up);) {
        auto* item = qobject_cast<QQuickItem*>(up);
        if (item && item->window() && item == item->window()->contentItem())
            break;
        // Unnamed objects are skipped: "okButton" in an unnamed row of "quitDialog" gives
        // "quitDialog/okButton".
        if (!up->objectName().isEmpty())
            names.prepend(up->objectName());
        up = up->parent() ? up->parent() : (item ? item->parentItem() : nullptr);
    }
    return names.isEmpty() ? QStringLiteral("an object without a name") : names.join(u'/');
}

bool readProperty(QObject* object, const QString& chain, QVariant* value, QString* why)
{
    QVariant current = QVariant::fromValue(object);
    QString reached;
    const QStringList names = chain.split(u'.');
    for (const QString& name : names) {
        const QString at = reached.isEmpty() ? QStringLiteral("the object") : reached;
        // A null object fails this test and ends in the last branch, with a message such as "view
        // is null, which has no "opened"".
        if (QObject* holder = objectOf(current)) {
            const QByteArray key = name.toUtf8();
            // Checked before reading, since property() returns an invalid value for an unknown
            // name, which would pass for undefined.
            if (holder->metaObject()->indexOfProperty(key.constData()) < 0
                && !holder->dynamicPropertyNames().contains(key)) {
                *why = QStringLiteral("%1 (%2) has no property \"%3\"")
                           .arg(at, QLatin1String(holder->metaObject()->className()), name);
                return false;
            }
            current = plain(holder->property(key.constData()));
        } else if (current.metaType() == QMetaType::fromType<QVariantMap>()) {
            // A missing key is no failure: it gives an invalid value, which valueText() writes as
            // "undefined".
            current = current.toMap().value(name);
        } else if (name == QLatin1String("length") && current.metaType() == QMetaType::fromType<QString>()) {
            current = current.toString().size();
        } else if (name == QLatin1String("length") && current.canConvert<QVariantList>()) {
            current = current.toList().size();
        } else {
            *why = QStringLiteral("%1 is %2, which has no \"%3\"").arg(at, valueText(current), name);
            return false;
        }
        reached += (reached.isEmpty() ? QString() : QStringLiteral(".")) + name;
    }
    *value = current;
    return true;
}

QString valueText(const QVariant& value)
{
    const QVariant plainValue = plain(value);
    if (!plainValue.isValid())
        return QStringLiteral("undefined");
    if (plainValue.metaType() == QMetaType::fromType<std::nullptr_t>())
        return QStringLiteral("null");
    if (plainValue.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        QObject* object = plainValue.value<QObject*>();
        if (!object)
            return QStringLiteral("null");
        return object->objectName().isEmpty() ? QLatin1String(object->metaObject()->className()) : object->objectName();
    }
    if (plainValue.metaType() == QMetaType::fromType<bool>())
        return plainValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Stands before the general text conversion so that alpha is always written: opaque red is
    // "#ffff0000".
    if (plainValue.metaType() == QMetaType::fromType<QColor>())
        return plainValue.value<QColor>().name(QColor::HexArgb);
    if (plainValue.metaType() == QMetaType::fromType<QUrl>())
        return plainValue.toUrl().toString();
    if (plainValue.canConvert<QString>())
        return plainValue.toString();
    return QStringLiteral("a value of type %1").arg(QLatin1String(plainValue.metaType().name()));
}

bool valueMatches(const QVariant& value, const QString& expected)
{
    const QVariant plainValue = plain(value);
    if (plainValue.metaType().flags().testFlag(QMetaType::IsEnumeration)) {
        bool ok = false;
        const int number = expected.toInt(&ok);
        // The text may be the enumerator's name or its number; a text that is no number leaves
        // `ok` false, so only the name can match.
        return valueText(plainValue) == expected || (ok && plainValue.toInt() == number);
    }
    if (isNumber(plainValue)) {
        bool ok = false;
        const double want = expected.toDouble(&ok);
        const double have = plainValue.toDouble();
        // The tolerance grows with the wanted value but is at least 1e-9: 0.1 + 0.2 matches "0.3",
        // and "2000000" allows 0.002 either way.
        return ok && std::abs(have - want) <= 1e-9 * std::max(1.0, std::abs(want));
    }
    if (plainValue.metaType() == QMetaType::fromType<QColor>()) {
        const QColor want = QColor::fromString(expected);
        // Compares the colours and not their spelling, so "red", "#f00" and "#ffff0000" all match
        // opaque red. A text that names no colour matches nothing.
        return want.isValid() && want.rgba() == plainValue.value<QColor>().rgba();
    }
    return valueText(plainValue) == expected;
}
