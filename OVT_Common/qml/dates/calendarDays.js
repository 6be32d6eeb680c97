.pragma library

// Calendar days for the date controls. Local days are built with setFullYear, so that the years 0 to
// 99 are those years, and start at their first instant: midnight, or the first whole hour after it
// where a clock change skipped midnight (the engine would otherwise move such a midnight back into
// the day before).

function firstInstant(year, month, day) {
    const noon = new Date(2000, 0, 1, 12)
    noon.setFullYear(year, month, day)
    for (let hour = 0; hour < 24; ++hour) {
        const candidate = new Date(noon.getTime())
        candidate.setHours(hour, 0, 0, 0)
        if (candidate.getDate() === noon.getDate())
            return candidate
    }
    return noon
}

// The same day as `date`, at its first instant; the invalid date stays invalid.
function startOfDay(date) {
    if (isNaN(date.getTime()))
        return new Date(NaN)
    return firstInstant(date.getFullYear(), date.getMonth(), date.getDate())
}

function isValid(date) {
    return Object.prototype.toString.call(date) === "[object Date]" && !isNaN(date.getTime())
}

function sameDay(a, b) {
    return isValid(a) && isValid(b) && a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth()
           && a.getDate() === b.getDate()
}

function isDay(date, year, month, day) {
    return isValid(date) && date.getFullYear() === year && date.getMonth() === month && date.getDate() === day
}

// Proleptic Gregorian rules, whatever the engine's range.
function isLeapYear(year) {
    return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0
}

// `month` from 0 (January).
function daysInMonth(year, month) {
    const lengths = [31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    return lengths[month]
}

// 0 for Sunday to 6 for Saturday, of the 1st of the month.
function firstWeekday(year, month) {
    const first = new Date(0)
    first.setUTCFullYear(year, month, 1)
    return first.getUTCDay()
}
