/*
 * Loads one QML scene into a real window and checks how paths lead to its objects, which of those
 * count as shown, and how properties are read and compared with text. The engine and the window
 * are shared by the test functions, so one that changes the scene puts it back before it ends. Two
 * lookups are set against each other: resolve also gives objects that are hidden or no items,
 * while shownItem refuses them, and both leave the reason in `why`. Values take a second route,
 * from readProperty into a QVariant and from there to valueMatches or valueText.
 */
#include "ovt_testmain.h"

#include "itemfinder.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Items found by their objectName paths as roads name them, and the properties a road reads.
class TestItemFinder : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    // Declared after the engine and so destroyed before it: objects made by a QML engine must not
    // outlive it.
    std::unique_ptr<QQuickWindow> m_window;

    // Drops the reason and returns the bare pointer, null when the path leads to no single object.
    // The object still belongs to the scene, so callers must not delete it.
    QObject* child(const QString& path)
    {
        QString why;
        return ItemFinder(m_window.get()).resolve(path, &why);
    }

private slots:
    // When a check fails here, QTest skips the test functions, which is why they use m_window
    // without testing it.
    void initTestCase()
    {
        // Has to come before the first window is made, as the choice has no effect once a scene
        // graph is running. Software drawing needs no graphics hardware.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQmlComponent component(&m_engine);
        component.loadUrl(QUrl::fromLocalFile(QStringLiteral(OVT_ITEMFINDER_SCENE)));
        // The caller owns what create() returns. The cast gives null both for a scene that did not
        // load and for a root that is no window.
        m_window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        // Gives up with false after a default time-out instead of hanging.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // A bare name may match several objects and still be usable. "passwordInput" matches two, one
    // of them shown, so shownItem settles on the one whose text is "first".
    void pathsFindWhatTheyName()
    {
        const ItemFinder finder(m_window.get());
        QString why;
        // The name is met twice; only one is shown.
        QCOMPARE(finder.find(QStringLiteral("passwordInput")).all.size(), 2);
        QCOMPARE(finder.find(QStringLiteral("passwordInput")).shown.size(), 1);
        QQuickItem* shown = finder.shownItem(QStringLiteral("passwordInput"), &why);
        QVERIFY2(shown, qPrintable(why));
        QCOMPARE(shown->property("text").toString(), QStringLiteral("first"));
        // The longer path picks the other field by what it lies in. resolve returns it although it
        // is hidden; shownItem refuses the same path below.
        QObject* second = finder.resolve(QStringLiteral("reset/passwordInput"), &why);
        QVERIFY2(second, qPrintable(why));
        QCOMPARE(second->property("text").toString(), QStringLiteral("second"));
        QVERIFY(!finder.shownItem(QStringLiteral("reset/passwordInput"), &why));
        QCOMPARE(why, QStringLiteral("\"reset/passwordInput\" is not shown"));
        // A name below another that is not there.
        QVERIFY(!finder.resolve(QStringLiteral("reset/picture"), &why));
        QCOMPARE(why, QStringLiteral("no object \"reset/picture\""));
        // The wording differs by lookup: resolve reports "no object", shownItem "no item".
        QVERIFY(!finder.shownItem(QStringLiteral("nowhere"), &why));
        QCOMPARE(why, QStringLiteral("no item \"nowhere\""));
        // Objects that are no items: found, never pressed.
        QVERIFY(finder.resolve(QStringLiteral("ticker"), &why));
        QVERIFY(!finder.shownItem(QStringLiteral("ticker"), &why));
    }

    // Being shown settles a shared name just as long as one match is shown. With both fields
    // visible the lookup must refuse and list the candidates instead of taking the first.
    void bothShownIsAmbiguous()
    {
        QObject* second = child(QStringLiteral("reset/passwordInput"));
        QVERIFY(second);
        second->setProperty("visible", true);
        const ItemFinder finder(m_window.get());
        QString why;
        QVERIFY(!finder.shownItem(QStringLiteral("passwordInput"), &why));
        QVERIFY2(why.startsWith(QLatin1String("\"passwordInput\" means 2 shown items (")), qPrintable(why));
        // The start and the end of the message are checked apart from the middle, which leaves
        // room for further names in front of "login" and "reset".
        QVERIFY2(why.contains(QLatin1String("login/passwordInput, ")), qPrintable(why));
        QVERIFY2(why.endsWith(QLatin1String("reset/passwordInput): give a longer path")), qPrintable(why));
        // resolve, which accepts hidden objects, does not guess between two shown ones either.
        QVERIFY(!finder.resolve(QStringLiteral("passwordInput"), &why));
        QVERIFY(finder.shownItem(QStringLiteral("login/passwordInput"), &why));
        // Hides the field again, since the window is shared and the scene starts with one of the
        // two shown.
        second->setProperty("visible", false);
    }

    void hiddenAndTransparentPartsAreNotShown()
    {
        const ItemFinder finder(m_window.get());
        QString why;
        QVERIFY(!finder.shownItem(QStringLiteral("inner"), &why));
        QVERIFY(!finder.shownItem(QStringLiteral("inFaded"), &why));
        QCOMPARE(why, QStringLiteral("\"inFaded\" is not shown"));
        // Being shown does not depend on having an image: this picture passes here while its
        // status reads Null in valuesAreReadAsWritten.
        QVERIFY(finder.shownItem(QStringLiteral("login/picture"), &why));
    }

    // The popup's content lives in the window's overlay; the popup's name leads to it.
    void popupContentIsFoundByThePopupsName()
    {
        // The popup is found while still closed. It is no item itself, so isShown is asked about
        // it as a plain object.
        QObject* popup = child(QStringLiteral("quitDialog"));
        QVERIFY(popup);
        const ItemFinder finder(m_window.get());
        QString why;
        QVERIFY(finder.resolve(QStringLiteral("quitDialog/okButton"), &why));
        QVERIFY(!finder.shownItem(QStringLiteral("quitDialog/okButton"), &why));
        QVERIFY(!finder.isShown(popup));
        QMetaObject::invokeMethod(popup, "open");
        // A popup reports opened once its enter transition is over, so the test waits instead of
        // reading it at once.
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY(finder.isShown(popup));
        QQuickItem* yes = finder.shownItem(QStringLiteral("quitDialog/okButton"), &why);
        QVERIFY2(yes, qPrintable(why));
        QCOMPARE(yes->window(), m_window.get());
        // A path that leads to it again: up the objects QML made it in, the popup included.
        const QString described = ItemFinder::describe(yes);
        // The description has to work as a path: fed back to shownItem in the next line, it must
        // give the very same button.
        QVERIFY2(described.endsWith(QLatin1String("quitDialog/okButton")), qPrintable(described));
        QCOMPARE(finder.shownItem(described, &why), yes);
        QVERIFY(finder.shownItem(QStringLiteral("okButton"), &why));
        QMetaObject::invokeMethod(popup, "close");
        // Waits on visible and not on opened, because a closing popup stops being opened when its
        // exit transition starts but stays visible until that ends.
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!finder.shownItem(QStringLiteral("okButton"), &why));
    }

    // The chains start at the window. Each row pairs one with a text that must match the value at
    // its end.
    void propertyChains_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("value");
        QTest::newRow("through an object") << "view.objectName" << "quitDialog";
        QTest::newRow("a popup's setting") << "view.modal" << "false";
        QTest::newRow("list length") << "names.length" << "2";
        // This row and the next read the same property, so colours are compared as colours and
        // neither spelling nor letter case counts.
        QTest::newRow("colour by colour") << "tint" << "#FF0000";
        QTest::newRow("colour by name") << "tint" << "red";
        QTest::newRow("url as text") << "link" << "file:///x/y.mp4";
        // The property holds 3 and the text is "3.0": equal as numbers, though not as text.
        QTest::newRow("number by value") << "count" << "3.0";
        QTest::newRow("real") << "ratio" << "0.5";
        QTest::newRow("null object") << "nothing" << "null";
        QTest::newRow("text length") << "title.length" << "0";
    }

    void propertyChains()
    {
        QFETCH(QString, chain);
        QFETCH(QString, value);
        QVariant read;
        QString why;
        QVERIFY2(readProperty(m_window.get(), chain, &read, &why), qPrintable(why));
        QVERIFY2(valueMatches(read, value), qPrintable(valueText(read)));
    }

    void valuesAreReadAsWritten()
    {
        const ItemFinder finder(m_window.get());
        QString why;
        QVariant read;
        QVERIFY(readProperty(child(QStringLiteral("login/picture")), QStringLiteral("status"), &read, &why));
        // An enumeration by its name or its number.
        QCOMPARE(valueText(read), QStringLiteral("Null"));
        QVERIFY(valueMatches(read, QStringLiteral("Null")));
        QVERIFY(valueMatches(read, QStringLiteral("0")));
        QVERIFY(!valueMatches(read, QStringLiteral("Ready")));
        QVERIFY(readProperty(m_window.get(), QStringLiteral("count"), &read, &why));
        // A word is no match for a number, whatever it means; the comparison fails without an
        // error.
        QVERIFY(!valueMatches(read, QStringLiteral("three")));
        QVERIFY(readProperty(m_window.get(), QStringLiteral("visible"), &read, &why));
        QVERIFY(valueMatches(read, QStringLiteral("true")));
        // Booleans match by word: "1" does not stand for true, although an enumeration accepts its
        // number.
        QVERIFY(!valueMatches(read, QStringLiteral("1")));
    }

    void missingPropertiesAreNamed()
    {
        QVariant read;
        QString why;
        QVERIFY(!readProperty(m_window.get(), QStringLiteral("view.nosuch"), &read, &why));
        // The text in brackets after "view" describes the object reached and is left unchecked.
        QVERIFY2(why.startsWith(QLatin1String("view (")) && why.endsWith(QLatin1String("has no property \"nosuch\"")),
                 qPrintable(why));
        // The chain stops at a plain number, so the message gives the value reached, 3, and the
        // name that could not follow it.
        QVERIFY(!readProperty(m_window.get(), QStringLiteral("count.more"), &read, &why));
        QCOMPARE(why, QStringLiteral("count is 3, which has no \"more\""));
    }
};

OVT_TEST_MAIN(TestItemFinder)
#include "tst_itemfinder.moc"
