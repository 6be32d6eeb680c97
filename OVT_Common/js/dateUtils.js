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
