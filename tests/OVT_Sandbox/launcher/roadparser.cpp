/*
 * Turns the text of a road into checked steps, or into one message saying what is wrong. parse()
 * hands each line to parseLine(), which has split() cut it into words and substitute() fill in
 * environment values, then picks the branch for the first word. Optional words inside a step are
 * removed once read, so that later code finds the rest at known places. A failure travels as false
 * with a text in `error`, to which parse() adds the line number. Rules about one step are kept in
 * parseLine(), rules about the order of steps in parse().
 */
#include "roadparser.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

// objectNames separated by "/"; a name is what QML ids and objectNames here use.
bool isPath(const QString& path)
{
    // Anchored at both ends, so an empty path, an empty name between slashes and a slash at either
    // end are refused: "login/okButton" passes, "login//okButton" and "/login" do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(/[A-Za-z_][A-Za-z0-9_]*)*$"));
    return pattern.match(path).hasMatch();
}

bool isPropertyChain(const QString& chain)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return pattern.match(chain).hasMatch();
}

// The name of a timed wait or a sample, as the launcher says it ("wizard-open").
bool isWaitName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(name).hasMatch();
}

// Strictly positive whole milliseconds: "0", "-5", "2.5" and a number too large for an int all
// give false. `ms` is written only on success, so a default put there before the call survives a
// failure.
bool toTimeout(const QString& word, int* ms)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value <= 0)
        return false;
    *ms = value;
    return true;
}

bool toNumber(const QString& word, double* value)
{
    bool ok = false;
    *value = word.toDouble(&ok);
    return ok;
}

} // namespace

QString RoadStep::where() const
{
    // The source goes in last because a step's text may hold a "%1" of its own, which a later
    // arg() would replace.
    return QStringLiteral("line %1 (%2)").arg(line).arg(source);
}

RoadParser::RoadParser(Environment environment) : m_environment(std::move(environment)) {}

RoadParser::Environment RoadParser::systemEnvironment()
{
    // Reads the environment anew at each call. contains() is asked first because value() gives an
    // empty string for a missing variable too; a variable set to nothing is a valid, empty value
    // here.
    return [](const QString& name) -> std::optional<QString> {
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains(name))
            return std::nullopt;
        return environment.value(name);
    };
}

// Replaces each "$" form in one pass. An inserted value is not scanned again, so a "$" inside it
// stays as it is. On failure `out` may hold the part done so far.
bool RoadParser::substitute(const QString& word, QString* out, QString* error) const
{
    out->clear();
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c != u'$') {
            out->append(c);
            continue;
        }
        if (i + 1 < word.size() && word.at(i + 1) == u'$') {
            out->append(u'$');
            ++i;
            continue;
        }
        QString name;
        qsizetype end = i + 1;
        // With braces the name is all up to the first "}", whatever characters it holds; without
        // them it runs as far as letters, digits and "_" go. So "${USER}name" reads USER, while
        // "$USERname" reads USERname.
        if (end < word.size() && word.at(end) == u'{') {
            const qsizetype close = word.indexOf(u'}', end);
            if (close < 0) {
                *error = QStringLiteral("\"${\" without its \"}\"");
                return false;
            }
            name = word.mid(end + 1, close - end - 1);
            end = close + 1;
        } else {
            while (end < word.size() && (word.at(end).isLetterOrNumber() || word.at(end) == u'_'))
                ++end;
            name = word.mid(i + 1, end - i - 1);
        }
        if (name.isEmpty()) {
            *error = QStringLiteral("\"$\" without a variable name (\"$$\" is one \"$\")");
            return false;
        }
        const std::optional<QString> value = m_environment ? m_environment(name) : std::nullopt;
        if (!value) {
            *error = QStringLiteral("the environment variable %1 is not set").arg(name);
            return false;
        }
        out->append(*value);
        // `end` is one past the form and the loop adds one itself. For "$HOME/x" the name spans 1
        // to 4, `end` is 5, `i` becomes 4 and the next turn reads the "/".
        i = end - 1;
    }
    return true;
}

// Walks the line once, one word per turn of the outer loop. A word is cut first and substituted
// after, so an environment value with spaces or quotes stays one word and cannot add words to a
// step.
bool RoadParser::split(const QString& line, QStringList* words, QString* error) const
{
    words->clear();
    qsizetype i = 0;
    const qsizetype size = line.size();
    while (i < size) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString raw;
        // The word is appended even when nothing stands between the quotes, so "" is an empty word
        // that counts as an argument.
        if (line.at(i) == u'"') {
            ++i;
            bool closed = false;
            while (i < size) {
                const QChar c = line.at(i++);
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\') {
                    if (i >= size) {
                        break;
                    }
                    const QChar next = line.at(i++);
                    if (next != u'"' && next != u'\\') {
                        *error = QStringLiteral("unknown escape \"\\%1\" (only \\\" and \\\\)").arg(next);
                        return false;
                    }
                    raw.append(next);
                    continue;
                }
                raw.append(c);
            }
            if (!closed) {
                *error = QStringLiteral("a quoted word without its closing quote");
                return false;
            }
            if (i < size && !line.at(i).isSpace()) {
                *error = QStringLiteral("text right after a closing quote");
                return false;
            }
        } else {
            while (i < size && !line.at(i).isSpace()) {
                if (line.at(i) == u'"') {
                    *error = QStringLiteral("a quote inside a word");
                    return false;
                }
                raw.append(line.at(i++));
            }
        }
        QString word;
        if (!substitute(raw, &word, error))
            return false;
        words->append(word);
    }
    return true;
}

bool RoadParser::parseLine(const QString& line, int number, RoadStep* step, bool* isStep, QString* error) const
{
    *isStep = false;
    // Trimming also takes the "\r" of a Windows line end, which parse() leaves on. Only a "#" at
    // the very start makes a comment; later in a line it is plain text, as in a colour.
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return true;
    QStringList words;
    if (!split(trimmed, &words, error))
        return false;
    RoadStep parsed;
    parsed.line = number;
    parsed.source = trimmed;
    const QString name = words.takeFirst();
    const auto usage = [error](const char* form) {
        *error = QStringLiteral("usage: %1").arg(QLatin1String(form));
        return false;
    };
    // `fixed` words, then an optional time-out.
    const auto takeTimeout = [&words, &parsed, &usage, error](qsizetype fixed, const char* form) {
        // Also settles the number of words: after true, `words` has exactly `fixed` entries, which
        // lets the branches use words.at(0) without a test. With fixed 1, "saveButton 5000" leaves
        // "saveButton" and 5000 ms; "saveButton" alone keeps the default.
        if (words.size() != fixed && words.size() != fixed + 1)
            return usage(form);
        parsed.timeoutMs = RoadParser::defaultWaitMs;
        if (words.size() == fixed + 1) {
            if (!toTimeout(words.last(), &parsed.timeoutMs)) {
                *error = QStringLiteral("\"%1\" is no time-out in milliseconds").arg(words.last());
                return false;
            }
            words.removeLast();
        }
        return true;
    };
    const auto takePathAndProperty = [&parsed, error](const QString& word) {
        // The first dot after the last slash divides the two, so the property may be a chain.
        // "login/field.font.bold" has its slash at 5 and the dot at 11, giving path "login/field"
        // and property "font.bold". Without a slash lastIndexOf() gives -1 and the search starts
        // at 0.
        const qsizetype slash = word.lastIndexOf(u'/');
        const qsizetype dot = word.indexOf(u'.', slash + 1);
        if (dot < 0) {
            *error = QStringLiteral("\"%1\" names no property (path.property)").arg(word);
            return false;
        }
        parsed.path = word.left(dot);
        parsed.property = word.mid(dot + 1);
        if (!isPath(parsed.path) || !isPropertyChain(parsed.property)) {
            *error = QStringLiteral("\"%1\" is no item path with a property").arg(word);
            return false;
        }
        return true;
    };
    // After the path: [not] VALUE [within TOLERANCE], then what `rest` more words allow.
    const auto takeExpected = [&words, &parsed, error](const char* form, qsizetype rest) {
        // "not" alone is a value.
        parsed.negated = words.size() >= 3 && words.at(1) == QLatin1String("not");
        // The index of VALUE. Traced for "box.width 10 within 0.5 2000": value is 1, word 2 is
        // "within", and count is 5 - 1 - 1 - 2 = 1 word left over, the time-out. A check passes
        // rest 0, so the same extra word is refused there.
        const qsizetype value = parsed.negated ? 2 : 1;
        const bool within = words.size() > value + 2 && words.at(value + 1) == QLatin1String("within");
        const qsizetype count = words.size() - value - 1 - (within ? 2 : 0);
        if (words.size() <= value || count < 0 || count > rest) {
            *error = QStringLiteral("usage: %1").arg(QLatin1String(form));
            return false;
        }
        parsed.text = words.at(value);
        if (within) {
            double expected = 0;
            double tolerance = 0;
            // A tolerance cannot be combined with "not", and both words must be numbers:
            // waitProperty() later converts the text again without a test of its own.
            if (parsed.negated || !toNumber(parsed.text, &expected) || !toNumber(words.at(value + 2), &tolerance)
                || tolerance < 0) {
                *error = QStringLiteral("\"%1 within %2\" is no number with a tolerance")
                             .arg(parsed.text, words.at(value + 2));
                return false;
            }
            parsed.within = tolerance;
            words.remove(value + 1, 2);
        }
        // The tolerance pair went first, while its index still held. Removing `value` words from 1
        // on takes VALUE and a "not" before it, leaving the path and what `rest` allowed, as
        // takeTimeout(1, ...) expects.
        words.remove(1, value);
        return true;
    };
    const auto takePath = [&parsed, error](const QString& word) {
        if (!isPath(word)) {
            *error = QStringLiteral("\"%1\" is no item path (objectNames separated by \"/\")").arg(word);
            return false;
        }
        parsed.path = word;
        return true;
    };

    if (name == QLatin1String("login")) {
        if (words.size() != 2)
            return usage("login USER PASSWORD");
        parsed.kind = RoadStep::Kind::Login;
        parsed.text = words.at(0);
        parsed.secret = words.at(1);
        parsed.timeoutMs = defaultWaitMs;
    } else if (name == QLatin1String("press") || name == QLatin1String("double-press")
               || name == QLatin1String("right-press")) {
        const bool twice = name == QLatin1String("double-press");
        const bool right = name == QLatin1String("right-press");
        parsed.kind = twice ? RoadStep::Kind::DoublePress : right ? RoadStep::Kind::RightPress : RoadStep::Kind::Press;
        const char* use = twice   ? "double-press PATH [at X Y] [TIMEOUT]"
                          : right ? "right-press PATH [at X Y] [TIMEOUT]"
                                  : "press PATH [at X Y] [TIMEOUT]";
        // The point is taken out before the time-out is looked for: "press area at 10 20 5000"
        // becomes "area 5000". With fewer than two words after "at" nothing is removed, and
        // takeTimeout() refuses what is left.
        if (words.size() >= 4 && words.at(1) == QLatin1String("at")) {
            double x = 0;
            double y = 0;
            if (!toNumber(words.at(2), &x) || !toNumber(words.at(3), &y))
                return usage(use);
            parsed.point = QPointF(x, y);
            words.remove(1, 3);
        }
        if (!takeTimeout(1, use) || !takePath(words.at(0)))
            return false;
    } else if (name == QLatin1String("drag")) {
        const char* use = "drag PATH from X Y to X Y [TIMEOUT]";
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
        if (words.size() < 7 || words.at(1) != QLatin1String("from") || words.at(4) != QLatin1String("to")
            || !toNumber(words.at(2), &x0) || !toNumber(words.at(3), &y0) || !toNumber(words.at(5), &x1)
            || !toNumber(words.at(6), &y1))
            return usage(use);
        parsed.kind = RoadStep::Kind::Drag;
        parsed.point = QPointF(x0, y0);
        parsed.dragTo = QPointF(x1, y1);
        words.remove(1, 6);
        if (!takeTimeout(1, use) || !takePath(words.at(0)))
            return false;
    } else if (name == QLatin1String("type")) {
        if (words.size() != 1)
            return usage("type TEXT (in quotes when it holds spaces)");
        parsed.kind = RoadStep::Kind::Type;
        parsed.text = words.at(0);
        parsed.timeoutMs = defaultWaitMs;
    } else if (name == QLatin1String("key")) {
        if (words.size() != 1)
            return usage("key KEYS (as Return, Tab, Escape, Ctrl+A)");
        parsed.kind = RoadStep::Kind::Key;
        parsed.timeoutMs = defaultWaitMs;
        parsed.keys = QKeySequence::fromString(words.at(0), QKeySequence::PortableText);
        // A sequence can hold several chords ("Ctrl+K, Ctrl+S"), but the runner presses keys[0]
        // alone, so exactly one is accepted. An empty text gives count 0 and is stopped before
        // keys[0] is read.
        if (parsed.keys.count() != 1 || parsed.keys[0].key() == Qt::Key_unknown) {
            *error = QStringLiteral("\"%1\" is no key (as Return, Tab, Escape, Ctrl+A)").arg(words.at(0));
            return false;
        }
    } else if (name == QLatin1String("choose-file") || name == QLatin1String("choose-folder")) {
        if (!takeTimeout(1, "choose-file PATH [TIMEOUT]"))
            return false;
        parsed.kind = RoadStep::Kind::ChooseFile;
        parsed.text = words.at(0);
        if (!parsed.text.startsWith(u'/')) {
            *error = QStringLiteral("\"%1\" is no absolute path").arg(parsed.text);
            return false;
        }
    } else if (name == QLatin1String("wait")) {
        const QString what = words.isEmpty() ? QString() : words.takeFirst();
        if (what == QLatin1String("exists") || what == QLatin1String("visible")) {
            if (!takeTimeout(1, "wait exists|visible PATH [TIMEOUT]"))
                return false;
            parsed.kind = what == QLatin1String("exists") ? RoadStep::Kind::WaitExists : RoadStep::Kind::WaitVisible;
            if (!takePath(words.at(0)))
                return false;
        } else if (what == QLatin1String("property")) {
            const char* use = "wait property PATH.PROPERTY [not] VALUE [within TOLERANCE] [TIMEOUT]";
            // takeExpected() must run first: it removes the value and leaves at most one extra
            // word, which takeTimeout() then reads. A value such as "5000" is thus not taken for a
            // time-out.
            if (!takeExpected(use, 1) || !takeTimeout(1, use))
                return false;
            parsed.kind = RoadStep::Kind::WaitProperty;
            if (!takePathAndProperty(words.at(0)))
                return false;
        } else if (what == QLatin1String("log")) {
            if (!takeTimeout(1, "wait log TEXT [TIMEOUT]"))
                return false;
            parsed.kind = RoadStep::Kind::WaitLog;
            parsed.text = words.at(0);
            // QString::contains() finds an empty text in any string, so such a wait would match
            // the next log line whatever it says.
            if (parsed.text.isEmpty()) {
                *error = QStringLiteral("an empty text to wait for");
                return false;
            }
        } else {
            return usage("wait exists|visible PATH, wait property PATH.PROPERTY [not] VALUE or wait log TEXT, "
                         "each with an optional TIMEOUT");
        }
    } else if (name == QLatin1String("check")) {
        if (!takeExpected("check PATH.PROPERTY [not] VALUE [within TOLERANCE]", 0))
            return false;
        parsed.kind = RoadStep::Kind::Check;
        if (!takePathAndProperty(words.at(0)))
            return false;
    } else if (name == QLatin1String("picture") || name == QLatin1String("expect-pixel")) {
        const bool pixel = name == QLatin1String("expect-pixel");
        if (pixel ? (words.size() != 4 && words.size() != 5) : words.size() != 1)
            return usage(pixel ? "expect-pixel NAME.png X Y #RRGGBB [TOLERANCE]" : "picture NAME.png");
        parsed.kind = pixel ? RoadStep::Kind::ExpectPixel : RoadStep::Kind::Picture;
        parsed.text = words.at(0);
        if (parsed.text.contains(u'/') || !parsed.text.endsWith(QLatin1String(".png")) || parsed.text.size() < 5) {
            *error = QStringLiteral("\"%1\" is no plain file name ending in .png").arg(parsed.text);
            return false;
        }
        if (pixel) {
            double x = 0;
            double y = 0;
            // Whole, non-negative positions only, so the runner's toPoint() has nothing to round.
            // The upper limit depends on the picture and is tested when the step runs.
            if (!toNumber(words.at(1), &x) || !toNumber(words.at(2), &y) || x < 0 || y < 0 || x != int(x)
                || y != int(y)) {
                *error = QStringLiteral("\"%1 %2\" is no pixel position").arg(words.at(1), words.at(2));
                return false;
            }
            parsed.point = QPointF(x, y);
            // Tested before QColor::fromString(), which would also take names and other lengths,
            // such as "red" or "#f00".
            static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
            if (!hex.match(words.at(3)).hasMatch()) {
                *error = QStringLiteral("\"%1\" is no colour #rrggbb").arg(words.at(3));
                return false;
            }
            parsed.colour = QColor::fromString(words.at(3));
            if (words.size() == 5) {
                bool ok = false;
                parsed.tolerance = words.at(4).toInt(&ok);
                if (!ok || parsed.tolerance < 0 || parsed.tolerance > 255) {
                    *error = QStringLiteral("\"%1\" is no tolerance from 0 to 255").arg(words.at(4));
                    return false;
                }
            }
        }
    } else if (name == QLatin1String("expect-warning")) {
        if (words.size() != 1 || words.at(0).isEmpty())
            return usage("expect-warning TEXT");
        parsed.kind = RoadStep::Kind::ExpectWarning;
        parsed.text = words.at(0);
    } else if (name == QLatin1String("time")) {
        if (words.size() != 1 || !isWaitName(words.at(0)))
            return usage("time NAME (letters, digits, \"-\" and \"_\")");
        parsed.kind = RoadStep::Kind::Time;
        parsed.text = words.at(0);
        parsed.timeoutMs = defaultWaitMs;
    } else if (name == QLatin1String("timed")) {
        const char* use = "timed NAME [from START] [TIMEOUT]";
        if (words.size() >= 3 && words.at(1) == QLatin1String("from")) {
            parsed.from = words.at(2);
            words.remove(1, 2);
        }
        if (words.isEmpty())
            return usage(use);
        if (!takeTimeout(1, use))
            return false;
        parsed.kind = RoadStep::Kind::Timed;
        parsed.text = words.at(0);
        if (parsed.from.isEmpty())
            parsed.from = parsed.text;
        if (!isWaitName(parsed.text) || !isWaitName(parsed.from))
            return usage(use);
    } else if (name == QLatin1String("sample")) {
        const char* use = "sample NAME PATH.PROPERTY MILLISECONDS";
        if (words.size() != 3 || !isWaitName(words.at(0)))
            return usage(use);
        parsed.kind = RoadStep::Kind::Sample;
        parsed.text = words.at(0);
        if (!takePathAndProperty(words.at(1)))
            return false;
        // The duration goes into the step's time-out as well: 5000 ms of counting give 35000 ms in
        // all. With the default alone, a sample of 30 s or more would run out of time before it
        // ended.
        if (!toTimeout(words.at(2), &parsed.durationMs)) {
            *error = QStringLiteral("\"%1\" is no duration in milliseconds").arg(words.at(2));
            return false;
        }
        // The object is waited for as a property is, then counted.
        parsed.timeoutMs = defaultWaitMs + parsed.durationMs;
    } else if (name == QLatin1String("quit") || name == QLatin1String("stay")) {
        if (!words.isEmpty())
            return usage(name == QLatin1String("quit") ? "quit" : "stay");
        parsed.kind = name == QLatin1String("quit") ? RoadStep::Kind::Quit : RoadStep::Kind::Stay;
        parsed.timeoutMs = parsed.kind == RoadStep::Kind::Quit ? defaultWaitMs : 0;
    } else {
        *error = QStringLiteral("unknown step \"%1\"").arg(name);
        return false;
    }
    *step = parsed;
    *isStep = true;
    return true;
}

std::optional<Road> RoadParser::parse(const QString& text, QString* error) const
{
    Road road;
    const QStringList lines = text.split(u'\n');
    // 0 means no end yet; line numbers start at 1, so none is mistaken for it. Later it is also
    // the line shown in the message.
    int ending = 0;
    // The waits a time step has started so far: a timed wait is measured from one of them.
    QStringList started;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        RoadStep step;
        bool isStep = false;
        QString why;
        if (!parseLine(lines.at(i), number, &step, &isStep, &why)) {
            *error = QStringLiteral("line %1: %2").arg(number).arg(why);
            return std::nullopt;
        }
        if (!isStep)
            continue;
        // Handled before the test for the end, so expected warnings may stand anywhere, also after
        // quit or stay. They do not enter the list of steps.
        if (step.kind == RoadStep::Kind::ExpectWarning) {
            road.expectedWarnings.append(step.text);
            continue;
        }
        if (ending) {
            *error = QStringLiteral("line %1: a step after the road's end at line %2").arg(number).arg(ending);
            return std::nullopt;
        }
        if (step.kind == RoadStep::Kind::Time)
            started.append(step.text);
        // For "timed open from click" a "time click" must stand on an earlier line. This settles
        // the order in the file only; the runner also needs a step between the two that gives the
        // start its moment.
        if (step.kind == RoadStep::Kind::Timed && !started.contains(step.from)) {
            *error = QStringLiteral("line %1: no time step %2 before it").arg(number).arg(step.from);
            return std::nullopt;
        }
        if (step.kind == RoadStep::Kind::Quit || step.kind == RoadStep::Kind::Stay)
            ending = number;
        road.steps.append(step);
    }
    // An empty text ends here as well. With this and the test above, quit or stay is exactly the
    // last entry of `steps`.
    if (!ending) {
        *error = QStringLiteral("the road does not end with quit or stay");
        return std::nullopt;
    }
    return road;
}
