.pragma library
.import "dateUtils.js" as DateUtils

// The texts the information panels share.

// What a panel shows where there is nothing to show; not translated.
const none = "---"

// A date and its time: the locale's short date, a blank, the time as "hh:mm:ss".
function dateAndTime(d) {
    return DateUtils.toShortDate(d) + " " + Qt.formatTime(d, "hh:mm:ss")
}

// A user's first and last names; empty without a user.
function userName(user) {
    return user ? user.first_name + " " + user.last_name : ""
}

// First, middle and last name one blank apart; an empty last name shows as the placeholder.
function patientName(patient) {
    if (!patient)
        return "  " + none
    const last = patient.last_name !== "" ? patient.last_name : none
    return patient.first_name + " " + patient.middle_name + " " + last
}
