#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Exit codes of the launcher with a road, beyond the program's own.
namespace roadexit {
constexpr int unreadable = 2; // the road file does not read or parse; the program did not start
constexpr int failed = 3;     // a step failed; the program was ended at once
constexpr int unfinished = 4; // the program ended before the road did
} // namespace roadexit

// One step of a road: what a user does in the program's window, or what the road waits for or checks
// there. `line` is the step's line in its file and `source` its text as written (before $NAME
// substitution, so that no value of the environment is repeated in messages).
struct RoadStep
{
    enum class Kind {
        Login,        // user, password: typed into the login screen, then its Login pressed
        Press,        // path [at x y]: a mouse click at the item's centre or at (x, y) inside it
        DoublePress,  // path [at x y]: a double click there, as press places it
        Drag,         // path, from x y, to x y: the left button down at the first point, moved, up at the second
        Type,         // text: typed into the item with the keyboard focus
        Key,          // a key sequence ("Return", "Ctrl+A"), pressed and released
        ChooseFile,   // path: typed into the open file dialog, which is then accepted
        WaitExists,   // path
        WaitVisible,  // path
        WaitProperty, // path.property [not] value [within tolerance]
        WaitLog,      // text: a log line holding it, after the one the previous wait log matched
        Check,        // path.property [not] value [within tolerance], at once
        Picture,      // file name: the window's picture
        ExpectPixel,  // file name, x, y, colour, tolerance: a pixel of a picture taken before
        Quit,         // the window's close, then Yes on the quit confirmation; the last step
        Stay,         // the road ends and the program keeps running; the last step
        ExpectWarning, // text: a warning of the views the road expects (not a step the runner takes)
        RightPress,   // path [at x y]: a right-button click there, as press places it (a tracing finished)
        Time,         // name: a wait of that name starts with the last input the next step gives
        Timed,        // name [from start]: the wait ends with the frame that shows what the steps since found
        Sample,       // name, path.property, duration: the property's changes counted for that long
    };

    Kind kind = Kind::Quit;
    int line = 0;
    QString source;
    // The item path (objectNames separated by "/") and, for property steps, the property chain after it.
    QString path;
    QString property;
    // The value a property must have, the text to type or look for, the user name, the file name.
    QString text;
    // The password of a login.
    QString secret;
    QKeySequence keys;
    std::optional<QPointF> point;
    // Where a drag lets go, in the item like `point`.
    std::optional<QPointF> dragTo;
    // Of the property steps: the value must differ from `text`; or, with `within`, be a number no
    // further than that from `text`'s.
    bool negated = false;
    std::optional<double> within;
    QColor colour;
    int tolerance = 8;
    // Of the waits and of the steps that wait for their item.
    int timeoutMs = 0;
    // Of a timed wait: the name of the time step it is measured from (its own name unless given).
    QString from;
    // Of a sample: how long it counts.
    int durationMs = 0;

    // The step as messages name it: "line 12 (press loginButton)".
    QString where() const;
};

// A parsed road: its steps in order and the warnings of the program's views that it expects (each must
// appear in the program's output; any other QML warning fails the road).
struct Road
{
    QList<RoadStep> steps;
    QStringList expectedWarnings;
};

// The road file format: one step per line, words separated by spaces, "#" starts a comment line.
// A word in double quotes may hold spaces, \" and \\; $NAME and ${NAME} take the value of an environment
// variable (in quoted words too; "$$" is one "$"), and a variable that is not set is an error.
class RoadParser
{
public:
    // The value of an environment variable, nothing when it is not set.
    using Environment = std::function<std::optional<QString>(const QString&)>;

    static constexpr int defaultWaitMs = 30000;

    explicit RoadParser(Environment environment);

    // The whole road, or nothing with `error` saying which line is wrong and why.
    std::optional<Road> parse(const QString& text, QString* error) const;
    // One line; false with `error` when it is wrong. A comment or empty line gives no step (true, and
    // `step` untouched with `isStep` false).
    bool parseLine(const QString& line, int number, RoadStep* step, bool* isStep, QString* error) const;

    // The process's environment.
    static Environment systemEnvironment();

private:
    bool split(const QString& line, QStringList* words, QString* error) const;
    bool substitute(const QString& word, QString* out, QString* error) const;

    Environment m_environment;
};
