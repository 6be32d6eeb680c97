/*
 * Plays a road's steps against the running program, as a user at its window would. A timer calls
 * poll(), which waits for the window, then tries the step at m_index through run() and finishes
 * it, fails the road or leaves it for the next tick until its deadline. Step methods return
 * Waiting instead of blocking; what they keep between tries lives in members that finishStep()
 * resets. After the first time step, waits are also tried just before a frame, to know which frame
 * shows their result. m_state decides what exitCode() reports.
 */
#include "roadrunner.h"

#include "filedialogdriver.h"
#include "itemfinder.h"
#include "userinput.h"
#include "waitclock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTime>

#include <cstdio>

namespace {

constexpr int pollMs = 20;
// The window's first showing, on a loaded machine.
constexpr int windowTimeoutMs = 60000;

// Flushed at once, so a line is not lost when the program ends abruptly. Writing to stderr
// directly, not through Qt's messages, keeps these lines out of LogTap, where the announcement of
// a wait log step would match its own text.
void say(const QString& line)
{
    std::fputs(("launcher: " + line.toUtf8() + "\n").constData(), stderr);
    std::fflush(stderr);
}

// The kinds that give no input and return only Done or Waiting. runWaitsAlready() relies on both:
// it tries them outside their own poll, and it does not handle Failed. Check is left out because
// it fails on its first try.
bool isWait(RoadStep::Kind kind)
{
    using K = RoadStep::Kind;
    return kind == K::WaitExists || kind == K::WaitVisible || kind == K::WaitProperty || kind == K::WaitLog;
}

QQuickWindow* mainWindow()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->title() == QLatin1String("Orvanta") && quick->isExposed())
            return quick;
    }
    return nullptr;
}

// The program's messages from the road's start on, beside the program's own handler.
class LogTap
{
public:
    static void install()
    {
        // The lock is held across the installation: a message from another thread can reach
        // handle() at once, and there it waits until s_previous is stored. A second call does
        // nothing, since it would make handle() its own predecessor.
        QMutexLocker lock(&mutex());
        if (s_installed)
            return;
        s_installed = true;
        s_previous = qInstallMessageHandler(&LogTap::handle);
    }

    // The index of the first line from `from` on that holds `text`, -1 when none does yet.
    static qsizetype find(const QString& text, qsizetype from)
    {
        QMutexLocker lock(&mutex());
        for (qsizetype i = from; i < lines().size(); ++i) {
            if (lines().at(i).contains(text))
                return i;
        }
        return -1;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The earlier handler is called after the lock is released. It may be slow, and other
        // threads' messages and find() would wait for it; QMutex is not recursive, so a handler
        // that came back here would block for good.
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker lock(&mutex());
            lines().append(message);
            previous = s_previous;
        }
        if (previous)
            previous(type, context, message);
    }

    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }

    static QStringList& lines()
    {
        // Lines are only appended, so an index kept from an earlier find() stays right. Callers
        // hold mutex() while they use the reference.
        static QStringList all;
        return all;
    }

    static inline bool s_installed = false;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

RoadRunner::RoadRunner(Road road, Options options, QObject* parent)
    : QObject(parent), m_road(std::move(road)), m_options(std::move(options))
{
    m_timer.setInterval(pollMs);
    connect(&m_timer, &QTimer::timeout, this, &RoadRunner::poll);
}

RoadRunner::~RoadRunner() = default;

// A road of one step, built without the parser, so the time-out must be set here. Left at 0 it
// would allow a single try, and the confirmation may need longer to open.
Road RoadRunner::quitRoad()
{
    RoadStep step;
    step.kind = RoadStep::Kind::Quit;
    step.line = 1;
    step.source = QStringLiteral("quit");
    step.timeoutMs = RoadParser::defaultWaitMs;
    Road road;
    road.steps.append(step);
    return road;
}

void RoadRunner::start()
{
    LogTap::install();
    m_state = State::Running;
    m_deadline.setRemainingTime(windowTimeoutMs);
    m_timer.start();
}

int RoadRunner::exitCode(int programCode) const
{
    // Stay and quit set Held, so from there on the program's own code counts. Still Running here
    // means the program ended by itself: its own non-zero code wins over unfinished, so an error
    // it reports is not hidden.
    switch (m_state) {
    case State::NotStarted:
    case State::Held:
        return programCode;
    case State::Failed:
        return roadexit::failed;
    case State::Running:
        break;
    }
    const QString at = m_index >= 0 && m_index < m_road.steps.size() ? m_road.steps.at(m_index).where()
                                                                      : QStringLiteral("its start");
    say(QStringLiteral("road %1: the program ended at %2, before the road did").arg(m_options.name, at));
    return programCode != 0 ? programCode : roadexit::unfinished;
}

QString RoadRunner::picturePath(const QString& name) const
{
    return QDir(m_options.picturesFolder).filePath(name);
}

void RoadRunner::poll()
{
    // Input given in a step can run event handling of its own, for example a dialog's loop, in
    // which the timer fires again. Without m_inStep a second try of the same step would start
    // inside the first.
    if (m_inStep || m_state != State::Running)
        return;
    m_inStep = true;
    QString why;
    if (m_index < 0) {
        if (windowReady(&why)) {
            say(QStringLiteral("road %1 starts").arg(m_options.name));
            finishStep();
        } else if (m_deadline.hasExpired()) {
            fail(QStringLiteral("its start"), why);
        }
        m_inStep = false;
        return;
    }
    // The window went while the road ran (the program is ending): nothing more to drive.
    if (!m_window) {
        m_timer.stop();
        m_inStep = false;
        return;
    }
    // The pause is counted from the end of the last step. beginStep() is not reached meanwhile, so
    // the pause takes nothing from the next step's time-out.
    if (m_sinceStep.isValid() && m_sinceStep.elapsed() < m_options.pauseMs) {
        m_inStep = false;
        return;
    }
    const RoadStep& step = m_road.steps.at(m_index);
    beginStep(step);
    const Progress progress = run(step, &why);
    // stay and quit return Waiting after setting Held. Leaving here keeps them from being failed
    // by a deadline that is already over, as stay's of 0 ms is.
    if (m_state != State::Running) {
        m_inStep = false;
        return;
    }
    if (progress == Progress::Done) {
        finishStep();
        if (m_timing)
            runWaitsAlready(0);
    } else if (progress == Progress::Failed) {
        fail(step.where(), why);
    } else if (m_deadline.hasExpired()) {
        // The deadline is looked at after the try, so a step gets at least one, and a condition
        // that came true at the last moment still counts.
        fail(step.where(), QStringLiteral("%1 (waited %2 ms)").arg(why).arg(step.timeoutMs));
    }
    m_inStep = false;
}

// While waits are timed, the waits that follow a done step and already hold are done in the same turn:
// what they find shows in the same frame.
void RoadRunner::runWaitsAlready(quint64 shownFrame)
{
    // One finished step can make several waits true at once; they are finished here until one does
    // not hold. That one stays begun, with its deadline running, and poll() goes on with it.
    while (m_state == State::Running && m_index >= 0 && m_index < m_road.steps.size()
           && isWait(m_road.steps.at(m_index).kind)) {
        const RoadStep& step = m_road.steps.at(m_index);
        beginStep(step);
        QString why;
        if (run(step, &why) != Progress::Done)
            return;
        finishStep(shownFrame);
    }
}

void RoadRunner::beginStep(const RoadStep& step)
{
    // Called at each try, but acts once per step: a deadline set anew each time would never
    // expire. m_inputBefore lets finishStep() tell whether the step gave input.
    if (m_begun)
        return;
    m_begun = true;
    say(step.where());
    m_deadline.setRemainingTime(step.timeoutMs > 0 ? step.timeoutMs : 0);
    m_inputBefore = userinput::lastInputNs();
}

void RoadRunner::frameComing()
{
    // Called on afterAnimating, which the GUI thread emits when animations have advanced and
    // before the scene is synchronized. With a pause set this way is left out, and waits are tried
    // from poll() alone.
    if (!m_timing || m_inStep || m_state != State::Running || !m_window || m_options.pauseMs > 0 || m_index < 0
        || m_index >= m_road.steps.size())
        return;
    m_inStep = true;
    // The frame about to be synchronized shows what the waits find now.
    runWaitsAlready(m_clock->nextFrame());
    m_inStep = false;
}

ItemFinder::Matches RoadRunner::matches(const QString& path)
{
    const ItemFinder finder(m_window);
    if (!m_timing)
        return finder.find(path);
    // The longest start of the path found before: the rest is looked for below it.
    const QStringList names = path.split(u'/');
    qsizetype known = names.size();
    QPointer<QObject> from;
    // The loop's own decrement runs once more after a hit, so known + 1 names are covered. With
    // "a/b" kept and "a/b/c" asked, the hit is at 2, known ends at 1, and "c" is looked for below
    // the kept object.
    for (; known > 0 && !from; --known)
        from = m_found.value(names.mid(0, known).join(u'/'));
    if (from && known + 1 == names.size()) {
        ItemFinder::Matches one;
        one.all.append(from);
        if (finder.isShown(from))
            one.shown.append(from);
        return one;
    }
    ItemFinder::Matches found = from ? finder.find(names.mid(known + 1).join(u'/'), from) : finder.find(path);
    if (found.all.size() == 1)
        m_found.insert(path, found.all.first());
    return found;
}

QObject* RoadRunner::resolve(const QString& path, QString* why)
{
    if (!m_timing)
        return ItemFinder(m_window).resolve(path, why);
    const ItemFinder::Matches found = matches(path);
    if (found.all.size() == 1)
        return found.all.first();
    // Not one: the finder's own words for what is missing or ambiguous.
    return ItemFinder(m_window).resolve(path, why);
}

bool RoadRunner::windowReady(QString* why)
{
    m_window = mainWindow();
    if (!m_window) {
        *why = QStringLiteral("the window did not show");
        return false;
    }
    // Activation is only requested, so this may take several polls. The clock and the signal are
    // set up once, after it: returning true moves the road past its start, and frameComing() needs
    // m_clock.
    if (!hasKeyboard(why))
        return false;
    m_clock = std::make_unique<WaitClock>(m_window);
    connect(m_window, &QQuickWindow::afterAnimating, this, &RoadRunner::frameComing);
    return true;
}

// A user types into the window in front: keys reach the focused item, and window shortcuts work, only
// while the window is active (after a dialog window of its own closed, once it is active again).
bool RoadRunner::hasKeyboard(QString* why)
{
    if (QGuiApplication::focusWindow() == m_window)
        return true;
    // The window system grants this later or not at all, so the answer is false for now and the
    // next try looks again. No key is sent in this turn, as it could land in another window.
    m_window->requestActivate();
    *why = QStringLiteral("the window does not get the keyboard");
    return false;
}

void RoadRunner::finishStep(quint64 shownFrame)
{
    if (m_index >= 0 && m_index < m_road.steps.size()) {
        const RoadStep::Kind kind = m_road.steps.at(m_index).kind;
        const bool gaveInput = userinput::lastInputNs() != m_inputBefore;
        // A time step only leaves its name in m_starting; the next step of another kind turns it
        // into a start. If that step gave input, the start is the moment of its last input, else
        // now. For "time open", then "press button", it is the press and not the time step.
        if (!m_starting.isEmpty() && kind != RoadStep::Kind::Time) {
            m_starts.insert(m_starting, gaveInput ? userinput::lastInputNs() : WaitClock::nowNs());
            m_starting.clear();
        }
        // m_shownFrame is the frame a later timed step measures to. Time, timed and sample leave
        // it alone, so several timed steps in a row end at the same frame. A shownFrame of 0 means
        // none is known, and the clock's next one is taken.
        if (kind != RoadStep::Kind::Time && kind != RoadStep::Kind::Timed && kind != RoadStep::Kind::Sample) {
            m_shownFrame = shownFrame ? shownFrame : m_clock->nextFrame();
            // What the step found shows in the next frame, whether or not the scene changed.
            if (m_timing && !shownFrame)
                m_clock->requestFrame();
        }
    }
    m_dialog.reset();
    m_sampler.reset();
    m_phase = 0;
    m_begun = false;
    ++m_index;
    m_sinceStep.start();
    if (m_index >= m_road.steps.size())
        m_timer.stop();
}

void RoadRunner::fail(const QString& where, const QString& why)
{
    m_timer.stop();
    m_state = State::Failed;
    QString picture;
    // No window may have shown yet, or it may have gone during the step; one that is there now is
    // then used for the picture.
    QQuickWindow* window = m_window ? m_window.data() : mainWindow();
    const QString path = picturePath(m_options.name + QStringLiteral("-failed.png"));
    if (window) {
        const QImage shot = window->grabWindow();
        if (!shot.isNull() && shot.save(path))
            picture = QStringLiteral("; picture of the window: ") + path;
    }
    if (picture.isEmpty())
        picture = QStringLiteral("; no picture of the window could be saved");
    say(QStringLiteral("road %1 failed at %2: %3%4").arg(m_options.name, where, why, picture));
    QCoreApplication::exit(roadexit::failed);
}

RoadRunner::Progress RoadRunner::run(const RoadStep& step, QString* why)
{
    switch (step.kind) {
    case RoadStep::Kind::Login:
        return login(step, why);
    case RoadStep::Kind::Press:
    case RoadStep::Kind::DoublePress:
    case RoadStep::Kind::RightPress:
    case RoadStep::Kind::Drag:
        return press(step, why);
    case RoadStep::Kind::Type:
        if (!hasKeyboard(why))
            return Progress::Waiting;
        userinput::typeText(m_window, step.text);
        return Progress::Done;
    case RoadStep::Kind::Key:
        if (!hasKeyboard(why))
            return Progress::Waiting;
        userinput::pressKeys(m_window, step.keys[0]);
        return Progress::Done;
    case RoadStep::Kind::ChooseFile:
        return chooseFile(step, why);
    case RoadStep::Kind::WaitExists:
        if (!matches(step.path).all.isEmpty())
            return Progress::Done;
        *why = QStringLiteral("no object \"%1\"").arg(step.path);
        return Progress::Waiting;
    case RoadStep::Kind::WaitVisible: {
        const ItemFinder::Matches found = matches(step.path);
        if (!found.shown.isEmpty())
            return Progress::Done;
        *why = found.all.isEmpty() ? QStringLiteral("no object \"%1\"").arg(step.path)
                                   : QStringLiteral("\"%1\" is not shown").arg(step.path);
        return Progress::Waiting;
    }
    case RoadStep::Kind::WaitProperty:
        return waitProperty(step, why);
    case RoadStep::Kind::Check: {
        const Progress progress = waitProperty(step, why);
        // Waiting means not true now, and a check gets no second try, also when its object is
        // missing.
        return progress == Progress::Done ? progress : Progress::Failed;
    }
    case RoadStep::Kind::WaitLog:
        return waitLog(step, why);
    case RoadStep::Kind::Picture:
        return picture(step, why);
    case RoadStep::Kind::ExpectPixel:
        return expectPixel(step, why);
    case RoadStep::Kind::Quit:
        return quit(why);
    case RoadStep::Kind::Stay:
        m_state = State::Held;
        m_timer.stop();
        say(QStringLiteral("road %1 done; the program stays until it is closed").arg(m_options.name));
        return Progress::Waiting;
    case RoadStep::Kind::ExpectWarning:
        return Progress::Done;
    case RoadStep::Kind::Time:
        m_timing = true;
        userinput::setQuietRelease(true);
        m_starting = step.text;
        return Progress::Done;
    case RoadStep::Kind::Timed:
        return timed(step, why);
    case RoadStep::Kind::Sample:
        return sample(step, why);
    }
    *why = QStringLiteral("unknown step");
    return Progress::Failed;
}

// The account's name into the login screen's list field, the password into its field, then Login.
RoadRunner::Progress RoadRunner::login(const RoadStep& step, QString* why)
{
    const ItemFinder finder(m_window);
    // The three are looked up before any input, so a login screen that is only half there gets
    // nothing typed. Each lookup runs only when the one before it succeeded, so `why` names the
    // first that is missing.
    QQuickItem* name = finder.shownItem(QStringLiteral("login/edit_username/fieldText"), why);
    QQuickItem* password = name ? finder.shownItem(QStringLiteral("login/passwordInput"), why) : nullptr;
    QQuickItem* button = password ? finder.shownItem(QStringLiteral("login/loginButton"), why) : nullptr;
    if (!button || !hasKeyboard(why))
        return Progress::Waiting;
    const auto centre = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    const QKeyCombination selectAll(Qt::ControlModifier, Qt::Key_A);
    // The click gives the field the focus and Ctrl+A selects what it holds, so the typing replaces
    // a name or password already there.
    userinput::click(m_window, centre(name));
    userinput::pressKeys(m_window, selectAll);
    userinput::typeText(m_window, step.text);
    userinput::click(m_window, centre(password));
    userinput::pressKeys(m_window, selectAll);
    userinput::typeText(m_window, step.secret);
    say(QStringLiteral("logging in"));
    userinput::click(m_window, centre(button));
    return Progress::Done;
}

RoadRunner::Progress RoadRunner::press(const RoadStep& step, QString* why)
{
    QQuickItem* item = ItemFinder(m_window).shownItem(step.path, why);
    if (!item)
        return Progress::Waiting;
    // A disabled item or a point outside the window is waited for, not failed at once: both can
    // change while a view loads or scrolls. The deadline ends the wait.
    if (!item->isEnabled()) {
        *why = QStringLiteral("\"%1\" is disabled").arg(step.path);
        return Progress::Waiting;
    }
    const QPointF local = step.point ? *step.point : QPointF(item->width() / 2, item->height() / 2);
    // The point is in the item's own coordinates. An unscaled 80 by 20 item at (100, 50) in the
    // window has its centre at (40, 10), which maps to (140, 60).
    const QPointF scene = item->mapToScene(local);
    if (!QRectF(QPointF(0, 0), QSizeF(m_window->size())).contains(scene)) {
        *why = QStringLiteral("the point (%1, %2) of \"%3\" lies outside the window")
                   .arg(local.x())
                   .arg(local.y())
                   .arg(step.path);
        return Progress::Waiting;
    }
    if (step.kind == RoadStep::Kind::Drag) {
        const QPointF end = item->mapToScene(*step.dragTo);
        if (!QRectF(QPointF(0, 0), QSizeF(m_window->size())).contains(end)) {
            *why = QStringLiteral("the drag's end (%1, %2) in \"%3\" lies outside the window")
                       .arg(step.dragTo->x())
                       .arg(step.dragTo->y())
                       .arg(step.path);
            return Progress::Waiting;
        }
        userinput::drag(m_window, scene, end);
    } else if (step.kind == RoadStep::Kind::DoublePress) {
        userinput::doubleClick(m_window, scene);
    } else if (step.kind == RoadStep::Kind::RightPress) {
        userinput::click(m_window, scene, Qt::RightButton);
    } else {
        userinput::click(m_window, scene);
    }
    return Progress::Done;
}

RoadRunner::Progress RoadRunner::chooseFile(const RoadStep& step, QString* why)
{
    // One driver for the whole step: created at the first try and asked again at each later one,
    // until finishStep() drops it.
    if (!m_dialog)
        m_dialog = std::make_unique<FileDialogDriver>(m_window, step.text);
    switch (m_dialog->poll(why)) {
    case FileDialogDriver::Progress::Done:
        // The dialog gone, the window is in front again.
        return hasKeyboard(why) ? Progress::Done : Progress::Waiting;
    case FileDialogDriver::Progress::Failed:
        return Progress::Failed;
    case FileDialogDriver::Progress::Waiting:
        break;
    }
    *why = m_dialog->waitingFor();
    return Progress::Waiting;
}

RoadRunner::Progress RoadRunner::waitProperty(const RoadStep& step, QString* why)
{
    QObject* object = resolve(step.path, why);
    if (!object)
        return Progress::Waiting;
    QVariant value;
    // A missing object or property is waited for, also with "not": the value must have been read
    // before it can differ.
    if (!readProperty(object, step.property, &value, why))
        return Progress::Waiting;
    if (step.within) {
        // A number or a text that reads as one; a boolean is none.
        bool isNumber = false;
        // QVariant turns true into 1, so a boolean would pass for a number near 1 without the type
        // test. With 10 within 0.5, a value of 10.4 passes and 10.6 does not.
        const double number = value.toDouble(&isNumber);
        if (isNumber && value.typeId() != QMetaType::Bool && qAbs(number - step.text.toDouble()) <= *step.within)
            return Progress::Done;
        *why = QStringLiteral("%1.%2 is \"%3\", not within %4 of %5")
                   .arg(step.path, step.property, valueText(value), QString::number(*step.within), step.text);
        return Progress::Waiting;
    }
    if (valueMatches(value, step.text) != step.negated)
        return Progress::Done;
    *why = step.negated ? QStringLiteral("%1.%2 is still \"%3\"").arg(step.path, step.property, step.text)
                        : QStringLiteral("%1.%2 is \"%3\", not \"%4\"")
                              .arg(step.path, step.property, valueText(value), step.text);
    return Progress::Waiting;
}

RoadRunner::Progress RoadRunner::waitLog(const RoadStep& step, QString* why)
{
    const qsizetype at = LogTap::find(step.text, m_logFrom);
    if (at < 0) {
        *why = QStringLiteral("no log line with \"%1\"").arg(step.text);
        return Progress::Waiting;
    }
    // The next wait log starts behind this line: after a match at 7 it looks from 8. Two waits for
    // the same text thus need two such lines.
    m_logFrom = at + 1;
    return Progress::Done;
}

RoadRunner::Progress RoadRunner::picture(const RoadStep& step, QString* why)
{
    const QImage shot = m_window->grabWindow();
    const QString path = picturePath(step.text);
    if (shot.isNull() || !shot.save(path)) {
        *why = QStringLiteral("the picture could not be saved to %1").arg(path);
        return Progress::Failed;
    }
    say(QStringLiteral("picture saved to ") + path);
    return Progress::Done;
}

RoadRunner::Progress RoadRunner::expectPixel(const RoadStep& step, QString* why)
{
    // Reads the saved file, not the window, so the pixel is that of the moment the picture was
    // taken.
    const QImage picture(picturePath(step.text));
    if (picture.isNull()) {
        *why = QStringLiteral("no picture %1 was taken").arg(step.text);
        return Progress::Failed;
    }
    const QPoint at = step.point->toPoint();
    if (!picture.rect().contains(at)) {
        *why = QStringLiteral("(%1, %2) lies outside the picture of %3 x %4")
                   .arg(at.x())
                   .arg(at.y())
                   .arg(picture.width())
                   .arg(picture.height());
        return Progress::Failed;
    }
    const QColor pixel = picture.pixelColor(at);
    const QColor& want = step.colour;
    // Each channel is compared by itself and alpha not at all. With a tolerance of 8, a wanted red
    // of 128 takes 120 to 136.
    if (qAbs(pixel.red() - want.red()) <= step.tolerance && qAbs(pixel.green() - want.green()) <= step.tolerance
        && qAbs(pixel.blue() - want.blue()) <= step.tolerance)
        return Progress::Done;
    *why = QStringLiteral("the pixel (%1, %2) is %3, not within %4 of %5")
               .arg(at.x())
               .arg(at.y())
               .arg(pixel.name(), QString::number(step.tolerance), want.name());
    return Progress::Failed;
}

// The wait's end: the frame that shows what the steps since its start found, once presented.
RoadRunner::Progress RoadRunner::timed(const RoadStep& step, QString* why)
{
    // The parser has seen the time step, but its start is stored only when a step of another kind
    // after it is finished. "time open" directly followed by "timed open" fails here unless that
    // name already has a start.
    const auto start = m_starts.constFind(step.from);
    if (start == m_starts.constEnd()) {
        *why = QStringLiteral("the wait %1 never started").arg(step.from);
        return Progress::Failed;
    }
    const qint64 shown = m_clock->presentedNs(m_shownFrame);
    if (shown < 0) {
        *why = QStringLiteral("the window presented no frame after the step before");
        // An unchanged scene draws nothing by itself, so a frame is asked for at each try until
        // the clock has a stamp for m_shownFrame.
        m_clock->requestFrame();
        return Progress::Waiting;
    }
    // The steady clock's stamps, to find the wait in a profiler's record of the same run, and the local
    // time it started at, to find it in the program's log.
    const QTime started = QTime::currentTime().addMSecs(-qRound64(double(WaitClock::nowNs() - *start) / 1e6));
    say(QStringLiteral("wait %1: %2 ms (steady clock %3 to %4 s, from %5)")
            .arg(step.text)
            .arg(double(shown - *start) / 1e6, 0, 'f', 1)
            .arg(double(*start) / 1e9, 0, 'f', 6)
            .arg(double(shown) / 1e9, 0, 'f', 6)
            .arg(started.toString(QStringLiteral("hh:mm:ss.zzz"))));
    return Progress::Done;
}

// The property's changes counted for the step's duration, then their median interval said.
RoadRunner::Progress RoadRunner::sample(const RoadStep& step, QString* why)
{
    // The object is waited for, but a sampler that cannot start fails the step at once. m_sampling
    // starts after the sampler, so the wait for the object is not part of the duration.
    if (!m_sampler) {
        QObject* object = ItemFinder(m_window).resolve(step.path, why);
        if (!object)
            return Progress::Waiting;
        m_sampler = std::make_unique<PropertySampler>();
        if (!m_sampler->start(object, step.property, why))
            return Progress::Failed;
        m_sampling.start();
    }
    if (m_sampling.elapsed() < step.durationMs) {
        *why = QStringLiteral("sampling");
        return Progress::Waiting;
    }
    m_sampler->stop();
    say(QStringLiteral("sample %1: %2 changes in %3 ms, median interval %4 ms")
            .arg(step.text)
            .arg(m_sampler->changes())
            .arg(m_sampling.elapsed())
            .arg(m_sampler->medianIntervalMs(), 0, 'f', 1));
    return Progress::Done;
}

// The window's close, which the window answers with its quit confirmation, then Yes there.
RoadRunner::Progress RoadRunner::quit(QString* why)
{
    // close() is called at the first try alone; m_phase keeps later tries from asking again while
    // the confirmation opens.
    if (m_phase == 0) {
        m_window->close();
        say(QStringLiteral("asked the window to close"));
        m_phase = 1;
    }
    const ItemFinder finder(m_window);
    QObject* dialog = finder.resolve(QStringLiteral("quitDialog"), why);
    if (!dialog || !dialog->property("opened").toBool()) {
        if (dialog)
            *why = QStringLiteral("the quit confirmation did not open");
        return Progress::Waiting;
    }
    QQuickItem* yes = finder.shownItem(QStringLiteral("quitDialog/okButton"), why);
    if (!yes)
        return Progress::Waiting;
    say(QStringLiteral("pressing Yes on the quit confirmation"));
    // Held comes before the click, because the click may end the program at once and exitCode()
    // would otherwise report the road as unfinished. The returned Waiting has no effect: poll()
    // leaves as soon as the state is not Running.
    m_state = State::Held;
    m_timer.stop();
    userinput::click(m_window, yes->mapToScene(QPointF(yes->width() / 2, yes->height() / 2)));
    return Progress::Waiting;
}
