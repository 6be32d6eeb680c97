/*
 * Checks the wording, the buttons and the result of the modal version warning for three ways out
 * of it. ask() returns once the box is closed, so the test queues a callback first; it runs inside
 * the box's own event loop, notes what is shown and then answers. The comparisons follow on the
 * noted copies, after ask() has returned.
 */
#include "ovt_testmain.h"

#include "shell/versionwarningbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// The box the program answers an archive of a newer program with (the start-up path through the
// archive runs in tst_storage's newerArchiveBox).
class TestVersionWarningBox : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("ok goes on") << "ok" << true;
        QTest::newRow("cancel quits") << "cancel" << false;
        QTest::newRow("escape quits") << "escape" << false;
    }

    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, goesOn);
        QString text;
        QString informative;
        QMessageBox::StandardButtons buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            informative = box->informativeText();
            buttons = box->standardButtons();
            // QMessageBox maps Escape to its Cancel button, so this row has to end like the cancel
            // row, though no button is clicked.
            if (answer == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(answer == QLatin1String("ok") ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        // The archive's version comes first, the program's second: 502 against 501 is an archive
        // one version ahead.
        QCOMPARE(VersionWarningBox::ask(502, 501), goesOn);
        QCOMPARE(text, QStringLiteral("<b>ARCHIVE VERSION WARNING</b>"));
        QCOMPARE(informative, QStringLiteral("Your archive has been modified by a more recent version of Orvanta<br><br>"
                                             "Your archive version is: 502<br>Current software version is: 501<br><br>"
                                             "This can cause software malfunction and data loss<br>"));
        QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
};

OVT_TEST_MAIN(TestVersionWarningBox)
#include "tst_versionwarningbox.moc"
