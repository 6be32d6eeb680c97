.pragma library

// Durations as clock texts: minutes and seconds, with the hours in front from one hour up. The
// duration is read as an instant after the epoch, so whole days drop out (hours wrap at 24) and a
// negative duration reads as a time before midnight. Anything that is no number gives NaN fields.

function clockParts(ms) {
    // The Date constructor drops the fraction toward zero and refuses what lies beyond its range.
    const instant = new Date(typeof ms === "number" ? ms : NaN)
    return {
        hours: instant.getUTCHours(),
        minutes: instant.getUTCMinutes(),
        seconds: instant.getUTCSeconds(),
        milliseconds: instant.getUTCMilliseconds()
    }
}

function digits(n, count) {
    if (isNaN(n))
        return "NaN"
    let text = String(n)
    while (text.length < count)
        text = "0" + text
    return text
}

function clockText(parts) {
    const text = digits(parts.minutes, 2) + ":" + digits(parts.seconds, 2)
    return parts.hours > 0 ? digits(parts.hours, 2) + ":" + text : text
}

function millisecondsToTimeString(ms) {
    return clockText(clockParts(ms))
}

function secondsToTimeString(s) {
    return millisecondsToTimeString(s * 1000)
}

// Rounded to the nearest millisecond, a half upward (for durations of zero or more).
function millisecondsToTimeLongString(ms) {
    const parts = clockParts(typeof ms === "number" ? ms + 0.5 : NaN)
    return clockText(parts) + "." + digits(parts.milliseconds, 3)
}

function secondsToTimeLongString(s) {
    return millisecondsToTimeLongString(s * 1000)
}
