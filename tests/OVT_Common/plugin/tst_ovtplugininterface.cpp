/*
 * Loads the test plug-in once and exercises the plug-in interface through that single object. One
 * cast of the root instance drives the calls, the other reads back what the plug-in recorded or
 * kept. Because the tests share the object, init puts the current study and review document back
 * before each of them, while the last frame and the last recorded call carry over. The frame tests
 * therefore feed their own frame before they read anything.
 */
#include "ovt_testmain.h"
#include "ovt_testsupport.h"

#include "plugin/ovtplugininterface.h"
#include "study/studyentity.h"
#include "study/studyfile.h"
#include "testplugin/testprobe.h"

#include <QJSEngine>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QtTest>

#include <opencv2/core.hpp>

// Qt Test runs the slots in the order of declaration, with initTestCase once at the start and init
// before each test and each data row.
class TestOVTPluginInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadsByInterfaceId();
    void refusesLibraryWithoutInterface();
    void defaultsOfOptionalOperations();
    void jobsWithoutTheirObjectsRefused_data();
    void jobsWithoutTheirObjectsRefused();
    void currentStudyOwnership();
    void currentStudyFileAlwaysNotifies();
    void currentReviewDocId_data();
    void currentReviewDocId();
    void qmlFormsPassDefaults();
    void metaTypeRegistered();
    void processAbortedLogs();
    void matrixView_data();
    void matrixView();
    void frameEntryKeepsDeepCopy();
    void frameEntryReusesBuffer();
    void frameEntryLeavesSharedCopyAlone();
    void emptyFrameClearsCopy();

private:
    // Both pointers lead to the plug-in's root object, which belongs to the loaded library and
    // must not be deleted here.
    OVTPluginInterface* m_plugin = nullptr;
    TestProbe* m_probe = nullptr;
};

void TestOVTPluginInterface::initTestCase()
{
    // The loader is local, but destroying it does not unload the library, so the pointers taken
    // below stay valid for the later tests.
    QPluginLoader loader(QStringLiteral(OVT_TESTPLUGIN_PATH));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    m_plugin = qobject_cast<OVTPluginInterface*>(loader.instance());
    QVERIFY(m_plugin);
    m_probe = qobject_cast<TestProbe*>(loader.instance());
    QVERIFY(m_probe);
    // As the main program does: the engine never takes the plug-in over.
    QJSEngine::setObjectOwnership(m_plugin, QJSEngine::CppOwnership);
}

void TestOVTPluginInterface::init()
{
    // This also detaches a study that the previous test left as the current one.
    m_plugin->setCurrentStudy(nullptr);
    m_plugin->setCurrentReviewDocId(-1);
}

void TestOVTPluginInterface::loadsByInterfaceId()
{
    QPluginLoader loader(QStringLiteral(OVT_TESTPLUGIN_PATH));
    QCOMPARE(loader.metaData().value(QLatin1String("IID")).toString(), QStringLiteral(OVTPluginInterface_iid));
    OVTPluginInterface* plugin = qobject_cast<OVTPluginInterface*>(loader.instance());
    QVERIFY(plugin);
    // A library has one root object, so a second loader for the same path returns the instance
    // loaded before.
    QCOMPARE(plugin, m_plugin);
    // The study loader reaches the same object as its document factory.
    QVERIFY(qobject_cast<DocumentFactory*>(static_cast<QObject*>(plugin)));
    QCOMPARE(plugin->getPluginCode(), QStringLiteral("Test_Vantor"));
    QCOMPARE(plugin->getPluginUUID().toString(), QStringLiteral("{6f1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));
    QCOMPARE(plugin->getPluginDocumentTypes(QStringLiteral("mp4")), QStringList{QStringLiteral("TEST_DOCUMENT")});
}

void TestOVTPluginInterface::refusesLibraryWithoutInterface()
{
    QPluginLoader loader(QStringLiteral(OVT_NOTAPLUGIN_PATH));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    // The interface id in the metadata matches, so only the casts below can tell that the root
    // object lacks the interface.
    QCOMPARE(loader.metaData().value(QLatin1String("IID")).toString(), QStringLiteral(OVTPluginInterface_iid));
    QVERIFY(loader.instance());
    QVERIFY(!qobject_cast<OVTPluginInterface*>(loader.instance()));
    QVERIFY(!qobject_cast<DocumentFactory*>(loader.instance()));
    // No pointer into this library is kept, so it can be unloaded, which also deletes its root
    // object.
    loader.unload();
}

void TestOVTPluginInterface::defaultsOfOptionalOperations()
{
    OVTPluginInterface* plugin = m_plugin;
    QVERIFY(!plugin->pluginSupportsImages());
    QVERIFY(plugin->getPluginSettings().isEmpty());
    // The default refuses the settings, so the list has to be empty still after the reset below.
    QVERIFY(!plugin->setPluginSettings({{QStringLiteral("gain"), 3}}));
    plugin->resetPluginSettings();
    QVERIFY(plugin->getPluginSettings().isEmpty());
    plugin->registerProperties(nullptr);
    QVERIFY(!plugin->exportStudyReportAvailable());
    QVERIFY(!plugin->exportStudyReport(nullptr, QUrl()));
    // The value comes from init, which sets -1 before each test.
    QCOMPARE(plugin->currentReviewDocId(), -1);
    QCOMPARE(plugin->studyCreationErrorNumber(), 0);
}

void TestOVTPluginInterface::jobsWithoutTheirObjectsRefused_data()
{
    // Each name picks the branch in the test and is also the method name looked for in the log. A
    // name without a branch of its own would end up in createStudy.
    QTest::addColumn<QString>("operation");
    QTest::newRow("exportStudy") << QStringLiteral("exportStudy");
    QTest::newRow("exportDocsStudy") << QStringLiteral("exportDocsStudy");
    QTest::newRow("mergeDocumentResults") << QStringLiteral("mergeDocumentResults");
    QTest::newRow("mergeDocsStudyResults") << QStringLiteral("mergeDocsStudyResults");
    QTest::newRow("createStudy") << QStringLiteral("createStudy");
}

// A job without its study or document is refused with a log line and never reports a completion.
void TestOVTPluginInterface::jobsWithoutTheirObjectsRefused()
{
    QFETCH(QString, operation);
    const QUrl url(QStringLiteral("file:///tmp/export"));
    const QString type = QStringLiteral("CSV");
    // The completion signals of all these operations are watched, not just the one under test, so
    // a report through the wrong signal is caught too. The string form of SIGNAL lets one loop
    // handle differing signatures.
    QList<QSignalSpy*> completions;
    for (const char* completion : {SIGNAL(studyCreateComplete(bool)), SIGNAL(studyExportComplete(bool)),
                                   SIGNAL(studyDocsExportComplete(QString)), SIGNAL(studyDocsMergeComplete(QString)),
                                   SIGNAL(documentMergeComplete(QString)), SIGNAL(studyImportComplete(int))})
        completions << new QSignalSpy(m_plugin, completion);
    ovt::test::MessageCatcher catcher;
    // Starts as true, so that only the returned refusal can satisfy the check below.
    bool started = true;
    if (operation == QLatin1String("exportStudy"))
        started = m_plugin->exportStudy(url, nullptr);
    else if (operation == QLatin1String("exportDocsStudy"))
        started = m_plugin->exportDocsStudy(url, nullptr, type);
    else if (operation == QLatin1String("mergeDocumentResults"))
        started = m_plugin->mergeDocumentResults(nullptr, type);
    else if (operation == QLatin1String("mergeDocsStudyResults"))
        started = m_plugin->mergeDocsStudyResults(nullptr, type);
    else
        started = m_plugin->createStudy(nullptr, {url.toString()}, true, false, false, QRect());
    QVERIFY(!started);
    QVERIFY(catcher.contains(QStringLiteral("OVTPluginInterface::") + operation));
    // Gives a completion queued in the event loop the chance to arrive before the spies are
    // counted.
    QCoreApplication::processEvents();
    for (QSignalSpy* spy : completions)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(completions);
}

void TestOVTPluginInterface::currentStudyOwnership()
{
    QSignalSpy changed(m_plugin, &OVTPluginInterface::currentStudyChanged);
    auto* first = new StudyEntity();
    m_plugin->setCurrentStudy(first);
    QCOMPARE(m_plugin->currentStudy(), first);
    // The plug-in becomes the parent of its current study and so would delete it along with
    // itself.
    QCOMPARE(first->parent(), m_plugin);
    QCOMPARE(changed.count(), 1);

    // Setting the same study again is no change and sends no signal.
    m_plugin->setCurrentStudy(first);
    QCOMPARE(changed.count(), 1);

    auto* second = new StudyEntity();
    m_plugin->setCurrentStudy(second);
    // A replaced study is released, not deleted: it is left without a parent, and the caller has
    // to delete it, as happens below.
    QCOMPARE(first->parent(), nullptr);
    QCOMPARE(second->parent(), m_plugin);
    QCOMPARE(changed.count(), 2);
    delete first;

    // A study someone else has taken over keeps its new owner when it is replaced.
    QObject holder;
    // From here on holder owns the study and deletes it when the test ends.
    second->setParent(&holder);
    m_plugin->setCurrentStudy(nullptr);
    // The parent is cleared only while it is still the plug-in.
    QCOMPARE(second->parent(), &holder);
    QCOMPARE(m_plugin->currentStudy(), nullptr);
    QCOMPARE(changed.count(), 3);

    // A current study deleted elsewhere is not left dangling.
    auto* third = new StudyEntity();
    m_plugin->setCurrentStudy(third);
    delete third;
    QCOMPARE(m_plugin->currentStudy(), nullptr);
}

void TestOVTPluginInterface::currentStudyFileAlwaysNotifies()
{
    QSignalSpy changed(m_plugin, &OVTPluginInterface::currentStudyFileChanged);
    StudyFile file;
    m_plugin->setCurrentStudyFile(&file);
    m_plugin->setCurrentStudyFile(&file);
    // Unlike the current study, the file sends its signal even when the same one is set twice.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_plugin->currentStudyFile(), &file);
    // The plug-in takes no ownership of the file, which here lives on the stack and must not be
    // deleted by a parent.
    QCOMPARE(file.parent(), nullptr);
    // Cleared before the local file goes out of scope, so that the shared plug-in does not keep
    // its address.
    m_plugin->setCurrentStudyFile(nullptr);
    QCOMPARE(m_plugin->currentStudyFile(), nullptr);
}

void TestOVTPluginInterface::currentReviewDocId_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // The number of signals expected: 1 when the value differs, 0 when it is the same.
    QTest::addColumn<int>("emitted");
    QTest::newRow("-1 again") << -1 << -1 << 0;
    QTest::newRow("to a document") << -1 << 12 << 1;
    QTest::newRow("same document") << 12 << 12 << 0;
    QTest::newRow("back to live") << 12 << -1 << 1;
}

void TestOVTPluginInterface::currentReviewDocId()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, emitted);
    m_plugin->setCurrentReviewDocId(before);
    // The spy is made after the starting value is set, so going from -1 to 12 there is not
    // counted.
    QSignalSpy changed(m_plugin, &OVTPluginInterface::currentReviewDocIdChanged);
    m_plugin->setCurrentReviewDocId(after);
    QCOMPARE(m_plugin->currentReviewDocId(), after);
    QCOMPARE(changed.count(), emitted);
}

void TestOVTPluginInterface::qmlFormsPassDefaults()
{
    QJSEngine engine;
    // The engine is destroyed at the end of the test; the ownership set in initTestCase keeps it
    // from deleting the plug-in.
    engine.globalObject().setProperty(QStringLiteral("plugin"), engine.newQObject(m_plugin));

    // Only the path is given, so the true recorded for overwrite shows the default argument.
    QJSValue done = engine.evaluate(QStringLiteral("plugin.importStudy('file:///tmp/export.tststudy')"));
    QVERIFY2(!done.isError(), qPrintable(done.toString()));
    // The import itself fails; what matters is the recorded call, which is stored before the base
    // class runs.
    QVERIFY(!done.toBool());
    QCOMPARE(m_probe->lastCall(),
             (QVariantList{QStringLiteral("importStudy"), QUrl(QStringLiteral("file:///tmp/export.tststudy")), true}));

    done = engine.evaluate(QStringLiteral("plugin.createStudy(null, ['file:///tmp/a.mp4'], true, false)"));
    QVERIFY2(!done.isError(), qPrintable(done.toString()));
    // Four arguments were passed, so transcode at position 4 and the crop rectangle at position 5
    // hold their defaults. Position 0 is the method name.
    QCOMPARE(m_probe->lastCall().value(4).toBool(), false);
    QCOMPARE(m_probe->lastCall().value(5).toRect(), QRect());
    QVERIFY(m_probe->lastCall().value(5).toRect().isNull());

    done = engine.evaluate(QStringLiteral("plugin.createStudy(null, ['file:///tmp/a.avi'], true, false, true)"));
    QVERIFY2(!done.isError(), qPrintable(done.toString()));
    // The fifth script argument lands at position 4, while the crop rectangle is still left to its
    // default.
    QCOMPARE(m_probe->lastCall().value(4).toBool(), true);
    QVERIFY(m_probe->lastCall().value(5).toRect().isNull());
    QCOMPARE(m_plugin->studyCreationErrorNumber(), 0);

    done = engine.evaluate(QStringLiteral("plugin.getPluginReviewQMLFile()"));
    QCOMPARE(done.toString(), QStringLiteral("qrc:/Test/Review.qml"));
    QVERIFY(m_probe->lastReviewType().isEmpty());
    // Stricter than the check before: the omitted argument has to arrive as a null string, not
    // merely an empty one.
    QVERIFY(m_probe->lastReviewType().isNull());
}

void TestOVTPluginInterface::metaTypeRegistered()
{
    // A lookup by name finds registered types only, so this fails if nothing has registered the
    // pointer type.
    const QMetaType type = QMetaType::fromName("OVTPluginInterface*");
    QVERIFY(type.isValid());
    QCOMPARE(type, QMetaType::fromType<OVTPluginInterface*>());
    const QVariant carried = QVariant::fromValue(m_plugin);
    QCOMPARE(carried.value<OVTPluginInterface*>(), m_plugin);
}

void TestOVTPluginInterface::processAbortedLogs()
{
    ovt::test::MessageCatcher catcher;
    // The call goes by name through the meta-object, so it succeeds only while the method is a
    // slot or otherwise invokable.
    QVERIFY(QMetaObject::invokeMethod(m_plugin, "processAborted"));
    QVERIFY(catcher.contains(QStringLiteral("OVTPluginInterface::processAborted()")));
}

void TestOVTPluginInterface::matrixView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // 0 stands for the whole matrix; a larger value cuts a region of that many columns out of it.
    QTest::addColumn<int>("roiCols");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("empty") << 0 << 0 << 0 << 0 << 0;
    // A matrix with 16 columns but no rows is empty, so the width is expected to be 0 and not 16.
    QTest::newRow("no rows") << 0 << 16 << 0 << 0 << 0;
    QTest::newRow("continuous") << 480 << 640 << 0 << 640 << 480;
    // A region of a wider frame: the width counts the full rows.
    QTest::newRow("padded rows") << 100 << 200 << 50 << 200 << 100;
}

void TestOVTPluginInterface::matrixView()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, roiCols);
    QFETCH(int, width);
    QFETCH(int, height);
    cv::Mat mat;
    if (rows > 0 || cols > 0)
        mat = cv::Mat(rows, cols, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    // The region starts at column 10, so its data pointer differs from that of the whole matrix.
    if (roiCols > 0)
        mat = mat(cv::Rect(10, 0, roiCols, rows));
    // A region keeps the row step of its parent: 200 columns of 4 bytes make 800, which gives a
    // width of 200 and not 50. The view points straight into the matrix, which therefore has to
    // outlive it.
    const ImageBGRA view = OVTPluginInterface::cvMatToImageBGRA(mat);
    QCOMPARE(view.data, mat.empty() ? nullptr : mat.data);
    QCOMPARE(view.width, width);
    QCOMPARE(view.height, height);
}

void TestOVTPluginInterface::frameEntryKeepsDeepCopy()
{
    cv::Mat frame(48, 64, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    m_plugin->onFrameReceived(frame, 1.25, true);
    // Overwriting the source after the handover shows whether the pixels were copied; a shared
    // buffer would now read as zeros.
    frame.setTo(cv::Scalar(0, 0, 0, 0));

    const cv::Mat kept = m_probe->keptFrame();
    QCOMPARE(kept.rows, 48);
    QCOMPARE(kept.cols, 64);
    QVERIFY(kept.data != frame.data);
    QCOMPARE(kept.at<cv::Vec4b>(5, 7), cv::Vec4b(10, 20, 30, 255));
    QCOMPARE(m_probe->keptTime(), 1.25);
    QVERIFY(m_probe->keptValid());
    const ImageBGRA view = m_probe->keptView();
    // The kept matrix and the view refer to the same buffer, so reading the frame back makes no
    // second copy.
    QCOMPARE(view.data, kept.data);
    QCOMPARE(view.width, 64);
    QCOMPARE(view.height, 48);

    // Marks the frame invalid without a new one arriving; only the next frame handed over as valid
    // lifts this.
    m_plugin->setLastFrameInvalid();
    QVERIFY(!m_probe->keptValid());
    m_plugin->onFrameReceived(frame, 1.5, false);
    QVERIFY(!m_probe->keptValid());
    m_plugin->onFrameReceived(frame, 1.75, true);
    QVERIFY(m_probe->keptValid());

    // A region of a larger frame is kept as a continuous copy of the region alone.
    cv::Mat wide(48, 128, CV_8UC4, cv::Scalar(1, 1, 1, 1));
    // Fills columns 64 to 127 alone. Without a continuous copy the view would report the full row
    // width of 128 instead of 64.
    wide(cv::Rect(64, 0, 64, 48)).setTo(cv::Scalar(9, 8, 7, 6));
    m_plugin->onFrameReceived(wide(cv::Rect(64, 0, 64, 48)), 2.0, true);
    QCOMPARE(m_probe->keptView().width, 64);
    QCOMPARE(m_probe->keptFrame().at<cv::Vec4b>(0, 0), cv::Vec4b(9, 8, 7, 6));
}

void TestOVTPluginInterface::frameEntryReusesBuffer()
{
    cv::Mat frame(1080, 1920, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    m_plugin->onFrameReceived(frame, 0.0, true);
    // A bare pointer holds no reference to the buffer. Keeping a matrix from keptFrame here would
    // make the buffer shared and prevent its reuse.
    const uchar* buffer = m_probe->keptView().data;
    frame.setTo(cv::Scalar(5, 6, 7, 8));
    m_plugin->onFrameReceived(frame, 0.04, true);
    QCOMPARE(m_probe->keptView().data, buffer);
    // The last pixel shows that the whole frame was copied into the reused buffer.
    QCOMPARE(m_probe->keptFrame().at<cv::Vec4b>(1079, 1919), cv::Vec4b(5, 6, 7, 8));

    // A change of size has to show in the view, whatever becomes of the larger buffer.
    cv::Mat smaller(480, 640, CV_8UC4, cv::Scalar(9, 9, 9, 9));
    m_plugin->onFrameReceived(smaller, 0.08, true);
    QCOMPARE(m_probe->keptView().width, 640);
    QCOMPARE(m_probe->keptFrame().at<cv::Vec4b>(479, 639), cv::Vec4b(9, 9, 9, 9));
}

void TestOVTPluginInterface::frameEntryLeavesSharedCopyAlone()
{
    cv::Mat frame(32, 32, CV_8UC4, cv::Scalar(1, 1, 1, 1));
    m_plugin->onFrameReceived(frame, 0.0, true);
    // This matrix holds a second reference to the kept buffer, so the next frame has to go into
    // another one. The old copy then still reads 1 while the plug-in's own reads 2.
    const cv::Mat shared = m_probe->keptFrame();
    frame.setTo(cv::Scalar(2, 2, 2, 2));
    m_plugin->onFrameReceived(frame, 0.04, true);
    QCOMPARE(shared.at<cv::Vec4b>(0, 0), cv::Vec4b(1, 1, 1, 1));
    QCOMPARE(m_probe->keptFrame().at<cv::Vec4b>(0, 0), cv::Vec4b(2, 2, 2, 2));
}

void TestOVTPluginInterface::emptyFrameClearsCopy()
{
    cv::Mat frame(16, 16, CV_8UC4, cv::Scalar(1, 1, 1, 1));
    m_plugin->onFrameReceived(frame, 0.0, true);
    // An empty frame is accepted: it drops the pixels, so the view has null data and a width of 0,
    // but its time of 0.5 is still taken over.
    m_plugin->onFrameReceived(cv::Mat(), 0.5, false);
    QVERIFY(m_probe->keptFrame().empty());
    QCOMPARE(m_probe->keptView().data, nullptr);
    QCOMPARE(m_probe->keptView().width, 0);
    QCOMPARE(m_probe->keptTime(), 0.5);
}

OVT_TEST_MAIN(TestOVTPluginInterface)
#include "tst_ovtplugininterface.moc"
