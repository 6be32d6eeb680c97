.pragma library

// The remaining time of a long operation, in whole seconds: "h:mm:ss" from one hour up (the hours not
// taken modulo a day), "mm:ss" below. An estimate below zero is taken as none left.
function remainingText(estimation) {
    const seconds = Math.floor(Math.max(0, estimation) / 1000)
    const hours = Math.floor(seconds / 3600)
    const rest = seconds - 3600 * hours
    const minutes = Math.floor(rest / 60)
    const secs = rest - 60 * minutes
    const twoDigits = (n) => (n < 10 ? "0" : "") + n
    const minutesAndSeconds = twoDigits(minutes) + ":" + twoDigits(secs)
    return hours > 0 ? hours + ":" + minutesAndSeconds : minutesAndSeconds
}
