/*
 * Tests the save and folder dialogs, mostly through a fake platform helper and at the end with the
 * toolkit's real QFileDialog. Opening a dialog hands its options to the helper and shows it; the
 * fake copies what it got into a shared record that the test reads. The answer goes the other way:
 * the test sets a selection on the fake and emits its accept or reject signal, and the dialog
 * updates its URL, hides the helper and emits its own signals. The last tests look for the real
 * dialog among the application's top-level widgets.
 */
#include "ovt_testmain.h"

#include "dialogs/dialogtypes.h"
#include "dialogs/filesavedialog.h"
#include "dialogs/folderselectdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>

#include <memory>

namespace {

// What a dialog asked of its helper; outlives the helper, which the dialog owns.
struct HelperRecord
{
    // Holds the options set last, while shownOptions keeps a copy for each call of show().
    FileDialogHelper::Options options;
    // This list and the three below grow together by one entry per show(), so index n describes
    // the same opening in all four.
    QList<FileDialogHelper::Options> shownOptions;
    QList<Qt::WindowFlags> shownFlags;
    QList<Qt::WindowModality> shownModalities;
    // QPointer turns null when its window is destroyed, so a stored parent does not dangle. A null
    // entry can also mean that the helper was shown without a parent.
    QList<QPointer<QWindow>> shownParents;
    int hides = 0;
    bool destroyed = false;
};

// A platform helper that records the calls and answers as the test says.
class FakeHelper : public FileDialogHelper
{
public:
    // Shares ownership of the record, so the destructor below can still write to it and the test
    // can read it afterwards.
    explicit FakeHelper(std::shared_ptr<HelperRecord> record) : m_record(std::move(record)) {}
    ~FakeHelper() override { m_record->destroyed = true; }

    void setOptions(const Options& options) override { m_record->options = options; }
    void show(Qt::WindowFlags flags, Qt::WindowModality modality, QWindow* parent) override
    {
        // Copies the options as they stand now, so a setOptions() call made after show() does not
        // alter this entry.
        m_record->shownOptions.append(m_record->options);
        m_record->shownFlags.append(flags);
        m_record->shownModalities.append(modality);
        m_record->shownParents.append(parent);
    }
    void hide() override { ++m_record->hides; }
    QList<QUrl> selectedFiles() const override { return selection; }

    void userAccepts(const QList<QUrl>& files)
    {
        // The selection has to be in place before the signal goes out, because a directly
        // connected receiver reads selectedFiles() while accept() is still being emitted.
        selection = files;
        emit accept();
    }
    void userRejects() { emit reject(); }

    QList<QUrl> selection;

private:
    std::shared_ptr<HelperRecord> m_record;
};

QUrl file(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

    // A dialog placed in a window, as a view declares one, with the fake helper.
    template <typename Dialog>
    struct Placed
    {
        // Members are destroyed in reverse order, so the dialog goes first, while the window that
        // holds its parent item and the record that its helper writes to still exist.
        std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
        std::shared_ptr<HelperRecord> record = std::make_shared<HelperRecord>();
        // Not owned: the helper belongs to the dialog, and this pointer dangles once the dialog is
        // reset.
        FakeHelper* helper = nullptr;
        std::unique_ptr<Dialog> dialog;

        Placed()
        {
            auto fake = std::make_unique<FakeHelper>(record);
            // The raw pointer has to be taken before the move below, which leaves fake empty.
            helper = fake.get();
            dialog = std::make_unique<Dialog>(std::move(fake), window->contentItem());
        }
    };

    static QString downloads() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

private slots:
    // The download and home folders of the user, here the test's own home.
    void userFolders()
    {
        QCOMPARE(downloads(), QDir::home().filePath(QStringLiteral("Downloads")));
        // The location matters because platformDialogConfirmed() removes the download folder with
        // everything in it.
        QVERIFY(QDir::homePath().startsWith(ovt::test::userFoldersRoot()));
    }

    void startLocation_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        // The two dialogs differ in their base: a relative name is resolved against the download
        // folder for saving and against home for choosing a folder. An absolute path is kept as it
        // is, and an empty name gives the base folder itself.
        QTest::newRow("save, empty") << false << QString() << downloads();
        QTest::newRow("save, a plain name") << false << "results.csv" << downloads() + "/results.csv";
        // The subfolder is kept, so study/report.pdf becomes study/report.pdf below the download
        // folder and is not cut down to the file name.
        QTest::newRow("save, a relative path") << false << "study/report.pdf" << downloads() + "/study/report.pdf";
        QTest::newRow("save, absolute") << false << "/srv/exports/report.pdf" << "/srv/exports/report.pdf";
        QTest::newRow("folder, empty") << true << QString() << home;
        QTest::newRow("folder, a plain name") << true << "exports" << home + "/exports";
        QTest::newRow("folder, absolute") << true << "/srv/exports" << "/srv/exports";
    }

    void startLocation()
    {
        QFETCH(bool, folder);
        QFETCH(QString, filename);
        QFETCH(QString, expected);
        Placed<FileSaveDialog> save;
        Placed<FolderSelectDialog> select;
        // One cast is enough, since the other pointer then converts to the common base by itself.
        // The record has to be picked with the same condition, or the test would read the dialog
        // that was not opened.
        NativeFileDialog* dialog = folder ? static_cast<NativeFileDialog*>(select.dialog.get()) : save.dialog.get();
        const HelperRecord& record = folder ? *select.record : *save.record;
        dialog->setFilename(filename);
        dialog->open();
        QCOMPARE(record.shownOptions.size(), 1);
        QCOMPARE(record.shownOptions.first().initiallySelectedFiles, QList<QUrl>{ file(expected) });
    }

    void optionsOfEachOpening()
    {
        Placed<FileSaveDialog> save;
        save.dialog->setTitle(QStringLiteral("Export the results"));
        save.dialog->setNameFilters({ QStringLiteral("(*.csv)"), QStringLiteral("(*.tsv)") });
        save.dialog->open();
        // A copy, not a reference: the second opening below appends to shownOptions and could move
        // its elements.
        const FileDialogHelper::Options options = save.record->shownOptions.first();
        QCOMPARE(options.fileMode, FileDialogHelper::FileMode::AnyFile);
        QCOMPARE(options.acceptMode, FileDialogHelper::AcceptMode::Save);
        QCOMPARE(options.windowTitle, QStringLiteral("Export the results"));
        QCOMPARE(options.nameFilters, QStringList({ "(*.csv)", "(*.tsv)" }));
        // The title hint goes with a title that is not empty; once the title is cleared, further
        // down, the flags are Qt::Dialog alone.
        QCOMPARE(save.record->shownFlags.first(), Qt::Dialog | Qt::WindowTitleHint);
        QCOMPARE(save.record->shownModalities.first(), Qt::WindowModal);
        QCOMPARE(save.record->shownParents.first().data(), save.window.get());
        // Changes while shown reach the next opening only.
        save.dialog->setTitle(QString());
        // Still one entry: setting the title did not show the helper again.
        QCOMPARE(save.record->shownOptions.size(), 1);
        save.dialog->open();
        QCOMPARE(save.record->shownOptions.last().windowTitle, QString());
        QCOMPARE(save.record->shownFlags.last(), Qt::WindowFlags(Qt::Dialog));

        Placed<FolderSelectDialog> select;
        // Neither setting moves the helper off Directory mode: it is used with both on, and again
        // below with selectMultiple off.
        select.dialog->setSelectMultiple(true);
        select.dialog->setSelectFolder(true);
        select.dialog->open();
        QCOMPARE(select.record->shownOptions.first().fileMode, FileDialogHelper::FileMode::Directory);
        QCOMPARE(select.record->shownOptions.first().acceptMode, FileDialogHelper::AcceptMode::Open);
        select.dialog->setSelectMultiple(false);
        select.dialog->open();
        QCOMPARE(select.record->shownOptions.last().fileMode, FileDialogHelper::FileMode::Directory);
    }

    // The parent window is taken anew at each opening.
    void parentWindowAtEachOpening()
    {
        Placed<FileSaveDialog> save;
        QQuickWindow other;
        save.dialog->open();
        // Changed while the dialog is open, so the first entry keeps the old window and the second
        // opening gets the new one. Without a parent item the third opening passes a null window.
        save.dialog->setParentItem(other.contentItem());
        save.dialog->open();
        QCOMPARE(save.record->shownParents.at(0).data(), save.window.get());
        QCOMPARE(save.record->shownParents.at(1).data(), &other);
        save.dialog->setParentItem(nullptr);
        save.dialog->open();
        QCOMPARE(save.record->shownParents.at(2).data(), nullptr);
    }

    void changeSignalsOnlyOnChange()
    {
        Placed<FolderSelectDialog> select;
        FolderSelectDialog* dialog = select.dialog.get();
        QSignalSpy filename(dialog, &NativeFileDialog::filenameChanged);
        QSignalSpy title(dialog, &NativeFileDialog::titleChanged);
        QSignalSpy filters(dialog, &NativeFileDialog::nameFiltersChanged);
        QSignalSpy multiple(dialog, &FolderSelectDialog::selectMultipleChanged);
        QSignalSpy folder(dialog, &FolderSelectDialog::selectFolderChanged);
        // The second pass sets the values that are already there, so each spy must stay at one.
        // The first pass counts because every value set differs from the initial one.
        for (int i = 0; i < 2; ++i) {
            dialog->setFilename(QStringLiteral("export"));
            dialog->setTitle(QStringLiteral("Choose a folder"));
            dialog->setNameFilters({ QStringLiteral("(*.csv)") });
            dialog->setSelectMultiple(true);
            dialog->setSelectFolder(true);
        }
        QCOMPARE(filename.count(), 1);
        QCOMPARE(title.count(), 1);
        QCOMPARE(filters.count(), 1);
        QCOMPARE(multiple.count(), 1);
        QCOMPARE(folder.count(), 1);
        // A different list counts as a change again, which shows that the filters are compared by
        // content and not just notified once.
        dialog->setNameFilters({ QStringLiteral("(*.tsv)") });
        QCOMPARE(filters.count(), 2);
        QCOMPARE(dialog->filename(), QStringLiteral("export"));
        QVERIFY(dialog->selectMultiple() && dialog->selectFolder());
    }

    void acceptStoresTheFirstFile()
    {
        Placed<FileSaveDialog> save;
        QSignalSpy changed(save.dialog.get(), &NativeFileDialog::fileUrlChanged);
        QSignalSpy accepted(save.dialog.get(), &NativeFileDialog::accepted);
        // Reads the URL from inside the signal: it has to be stored before accepted is emitted, or
        // a handler would see the previous file.
        QUrl atAccepted;
        connect(save.dialog.get(), &NativeFileDialog::accepted, this,
                [&] { atAccepted = save.dialog->fileUrl(); });
        save.dialog->open();
        const QUrl chosen = file(downloads() + "/results.csv");
        // Of the two files only the first is kept by the save dialog. The folder dialog treats
        // several entries differently, see folderWithSeveralEntries().
        save.helper->userAccepts({ chosen, file("/tmp/other.csv") });
        QCOMPARE(save.dialog->fileUrl(), chosen);
        QCOMPARE(atAccepted, chosen);
        QCOMPARE(save.record->hides, 1);
        // The same file twice: accepted twice, changed once.
        save.dialog->open();
        save.helper->userAccepts({ chosen });
        QCOMPARE(accepted.count(), 2);
        QCOMPARE(changed.count(), 1);
    }

    void acceptWithNothingSelected()
    {
        Placed<FileSaveDialog> save;
        save.dialog->open();
        save.helper->userAccepts({ file("/tmp/a.csv") });
        // The spies start after the first acceptance, so they count the empty one alone. It still
        // emits accepted, but the earlier URL stays and no change is signalled.
        QSignalSpy accepted(save.dialog.get(), &NativeFileDialog::accepted);
        QSignalSpy changed(save.dialog.get(), &NativeFileDialog::fileUrlChanged);
        save.dialog->open();
        save.helper->userAccepts({});
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(save.dialog->fileUrl(), file("/tmp/a.csv"));
    }

    void rejectKeepsTheFile()
    {
        Placed<FileSaveDialog> save;
        QSignalSpy rejected(save.dialog.get(), &NativeFileDialog::rejected);
        QSignalSpy accepted(save.dialog.get(), &NativeFileDialog::accepted);
        save.dialog->open();
        save.helper->userRejects();
        QCOMPARE(rejected.count(), 1);
        // Nothing was accepted before this rejection, so the URL is still empty. The second
        // rejection comes after /tmp/b.csv was accepted and must leave that file in place.
        QCOMPARE(save.dialog->fileUrl(), QUrl());
        QCOMPARE(save.record->hides, 1);
        save.dialog->open();
        save.helper->userAccepts({ file("/tmp/b.csv") });
        save.dialog->open();
        save.helper->userRejects();
        QCOMPARE(save.dialog->fileUrl(), file("/tmp/b.csv"));
        QCOMPARE(rejected.count(), 2);
        QCOMPARE(accepted.count(), 1);
    }

    void folderWithSeveralEntries()
    {
        Placed<FolderSelectDialog> select;
        QSignalSpy urlChanged(select.dialog.get(), &NativeFileDialog::fileUrlChanged);
        QSignalSpy urlsChanged(select.dialog.get(), &FolderSelectDialog::fileUrlsChanged);
        select.dialog->open();
        select.helper->userAccepts({ file("/srv/one") });
        QCOMPARE(select.dialog->fileUrl(), file("/srv/one"));
        QCOMPARE(select.dialog->fileUrls(), QList<QUrl>{ file("/srv/one") });
        const QList<QUrl> several = { file("/srv/one"), file("/srv/two") };
        select.dialog->open();
        select.helper->userAccepts(several);
        // With several entries there is no single answer, so fileUrl goes back to empty and
        // fileUrls holds the list. That makes two changes of fileUrl: first to /srv/one, then to
        // empty.
        QCOMPARE(select.dialog->fileUrl(), QUrl());
        QCOMPARE(select.dialog->fileUrls(), several);
        QCOMPARE(urlChanged.count(), 2);
        QCOMPARE(urlsChanged.count(), 2);
        select.dialog->open();
        select.helper->userAccepts(several);
        // The same list accepted again leaves the count at two.
        QCOMPARE(urlsChanged.count(), 2);
    }

    void closeHidesQuietly()
    {
        Placed<FileSaveDialog> save;
        QSignalSpy accepted(save.dialog.get(), &NativeFileDialog::accepted);
        QSignalSpy rejected(save.dialog.get(), &NativeFileDialog::rejected);
        save.dialog->open();
        save.dialog->close();
        QCOMPARE(save.record->hides, 1);
        // Counts cannot be negative, so a sum of zero means that neither signal came.
        QCOMPARE(accepted.count() + rejected.count(), 0);
    }

    void destructionHidesAndDeletesTheHelper()
    {
        Placed<FolderSelectDialog> select;
        select.dialog->open();
        // Destroyed while still open, without close(). The hide has to come from the destruction
        // itself, and the record outlives the helper because the struct shares it.
        select.dialog.reset();
        QCOMPARE(select.record->hides, 1);
        QVERIFY(select.record->destroyed);
    }

    // Without a helper nothing happens and no signal ever comes.
    void withoutAHelperEverythingIsANoop()
    {
        QQuickWindow window;
        FileSaveDialog save(nullptr, window.contentItem());
        FolderSelectDialog select(nullptr, window.contentItem());
        QVERIFY(!save.isValid());
        QVERIFY(!select.isValid());
        for (NativeFileDialog* dialog : { static_cast<NativeFileDialog*>(&save), static_cast<NativeFileDialog*>(&select) }) {
            QSignalSpy accepted(dialog, &NativeFileDialog::accepted);
            QSignalSpy rejected(dialog, &NativeFileDialog::rejected);
            QSignalSpy urlChanged(dialog, &NativeFileDialog::fileUrlChanged);
            // Has to be set before open(). QTest fails the test if the announced warning does not
            // come, so this also requires each dialog to warn when it is opened without a helper.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no file dialog to show"));
            dialog->open();
            dialog->close();
            // Called by name through the meta-object, which returns false if the dialog has no
            // such invokable method. These stand in for the helper's signals, which cannot come
            // here.
            QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
            QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
            QCOMPARE(accepted.count() + rejected.count() + urlChanged.count(), 0);
        }
    }

    void validNeverChanges()
    {
        Placed<FileSaveDialog> save;
        QSignalSpy valid(save.dialog.get(), &NativeFileDialog::validChanged);
        QVERIFY(save.dialog->isValid());
        // Runs through both outcomes, an acceptance and a rejection, since either could disturb
        // the valid property.
        save.dialog->open();
        save.helper->userAccepts({ file("/tmp/c.csv") });
        save.dialog->open();
        save.helper->userRejects();
        QCOMPARE(valid.count(), 0);
    }

    // A view declares them from "Nuvrel" 1.0; in a widget application they have a dialog.
    void declaredInQml()
    {
        // The import in the QML text below is resolved when the component is compiled, so the
        // types have to be registered before that.
        dialogtypes::registerTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The aliases on the root item make the two ids reachable from C++ through property().
        component.setData("import QtQuick\nimport Nuvrel 1.0\nItem {\n"
                          "  property alias save: save\n  property alias folder: folder\n"
                          "  FileSaveDialog { id: save; title: \"Export\"; filename: \"a.csv\"; nameFilters: [\"(*.csv)\"] }\n"
                          "  FolderSelectDialog { id: folder; selectMultiple: true }\n}\n",
                          QUrl());
        // create() hands the object to the caller. Declared after the engine, it is destroyed
        // before it.
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        auto* save = view->property("save").value<FileSaveDialog*>();
        auto* folder = view->property("folder").value<FolderSelectDialog*>();
        // value() gives a null pointer when the property holds another type, so both are checked
        // before use.
        QVERIFY(save && folder);
        QCOMPARE(save->title(), QStringLiteral("Export"));
        QCOMPARE(save->nameFilters(), QStringList{ "(*.csv)" });
        QVERIFY(folder->selectMultiple());
        QVERIFY(save->isValid());
        QVERIFY(folder->isValid());
    }

    // The application's own helper: on this platform the toolkit's dialog, which a user confirms. A
    // missing download folder opens its nearest existing parent.
    void platformDialogConfirmed_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("download folder") << true;
        QTest::newRow("no download folder") << false;
    }

    void platformDialogConfirmed()
    {
        QFETCH(bool, folderExists);
        // Both calls also succeed when there is nothing to do, so a row does not depend on what
        // the previous one left behind.
        if (folderExists)
            QVERIFY(QDir().mkpath(downloads()));
        else
            QVERIFY(QDir(downloads()).removeRecursively());
        QQuickWindow window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FileSaveDialog save(window.contentItem());
        QVERIFY(save.isValid());
        QSignalSpy accepted(&save, &NativeFileDialog::accepted);
        save.setFilename(QStringLiteral("export.csv"));
        save.open();
        QFileDialog* shown = nullptr;
        // Processes events until the dialog is visible or the time limit passes; the pointer is
        // assigned anew at each try.
        QTRY_VERIFY((shown = findChildDialog()) != nullptr);
        QCOMPARE(shown->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(shown->fileMode(), QFileDialog::AnyFile);
        // With the download folder removed, the dialog falls back to its parent, which is home.
        QCOMPARE(QDir(shown->directory()).absolutePath(), folderExists ? downloads() : QDir::homePath());
        QCOMPARE(shown->windowHandle()->transientParent(), &window);
        QCOMPARE(shown->windowModality(), Qt::WindowModal);
        // Lies in home while the proposed name belongs to the download folder, so the URL checked
        // below shows the user's choice and not the proposal.
        const QString chosen = QDir::home().filePath(QStringLiteral("export.csv"));
        shown->selectFile(chosen);
        // accept() is protected in QFileDialog, so it is invoked by name.
        QVERIFY(QMetaObject::invokeMethod(shown, "accept"));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(save.fileUrl(), file(chosen));
        QVERIFY(!shown->isVisible());
    }

    // A view holds several file dialogs: the toolkit's dialog is made at the first opening, not with
    // the type, and closing one never opened makes none.
    void theToolkitDialogIsMadeAtItsFirstOpening()
    {
        QQuickWindow window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Counted relative to a baseline, because file dialogs of other tests may still exist.
        const qsizetype before = fileDialogs();
        {
            // The inner scope destroys both dialogs before the last count, which then shows that
            // the toolkit's dialog went with its owner.
            FileSaveDialog save(window.contentItem());
            FolderSelectDialog folder(window.contentItem());
            QVERIFY(save.isValid());
            QVERIFY(folder.isValid());
            save.close();
            QCOMPARE(fileDialogs(), before);
            save.open();
            QTRY_VERIFY(findChildDialog() != nullptr);
            // Two types exist but just one was opened, so the count rises by one and not by two.
            QCOMPARE(fileDialogs(), before + 1);
            save.close();
        }
        QCOMPARE(fileDialogs(), before);
    }

private:
    // The toolkit's file dialogs that exist, shown or not.
    static qsizetype fileDialogs()
    {
        qsizetype count = 0;
        // Hidden widgets are in this list too, so a dialog that was created but not shown would be
        // counted.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QFileDialog*>(widget))
                ++count;
        }
        return count;
    }

    // Gives the first visible file dialog among the application's top-level widgets, or null,
    // which lets QTRY_VERIFY poll it. With two dialogs open, the order of that list would decide
    // which one is returned.
    static QFileDialog* findChildDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
};

OVT_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
