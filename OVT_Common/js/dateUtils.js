.pragma library

// Dates as the views show them. A missing date is a Date whose time value is NaN (what a date property
// holds when it has no date); the texts are in the engine's default locale, in local time.

function isValidDate(d) {
    return Object.prototype.toString.call(d) === "[object Date]" && !isNaN(d.getTime())
}

// Whole years from `birth` to `reference` in local time; -1 when either is not a date.
function calculateAge(birth, reference) {
    if (!birth || !reference)
        return -1
    const b = new Date(birth)
    const r = new Date(reference)
    if (!isValidDate(b) || !isValidDate(r))
        return -1
    let age = r.getFullYear() - b.getFullYear()
    if (r.getMonth() < b.getMonth() || (r.getMonth() === b.getMonth() && r.getDate() < b.getDate()))
        --age
    return age
}

// The locale's format kinds, as the Locale type numbers them.
const longFormat = 0
const shortFormat = 1

function formatted(d, kind) {
    if (!isValidDate(d))
        return ""
    const locale = Qt.locale()
    return d.toLocaleDateString(locale, locale.dateFormat(kind))
}

function toShortDate(d) {
    return formatted(d, shortFormat)
}

function toLongDate(d) {
    return formatted(d, longFormat)
}

// The local day of `d` moved back or on by whole calendar years and months, then by `days`, at
// midnight. A day the month reached lacks becomes that month's last day (31 March less one month is
// the last day of February, 29 February 2028 less one year is 28 February 2027), never a day of the
// month after it.
function shiftedDay(d, years, months, days) {
    const monthIndex = d.getFullYear() * 12 + d.getMonth() + years * 12 + months
    const year = Math.floor(monthIndex / 12)
    const month = monthIndex - year * 12
    const lastDay = new Date(year, month + 1, 0).getDate()
    return new Date(year, month, Math.min(d.getDate(), lastDay) + days)
}

// The first day of the date range presets (today, last week, last month, last 2 months, last year) of
// the date range popups, counted back from the day `today`; an index outside them gives today.
function rangePresetStart(index, today) {
    const backs = [[0, 0, 0], [0, 0, -7], [0, -1, 0], [0, -2, 0], [-1, 0, 0]]
    const back = index >= 0 && index < backs.length ? backs[index] : backs[0]
    return shiftedDay(today, back[0], back[1], back[2])
}
