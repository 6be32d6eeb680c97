.pragma library

// What a list entry of the combo boxes shows. `entry` is the delegate's `model` object: its
// `modelData` is the element of a plain list; a list model gives its roles as members.

// The holder's presenter first, else the member or role named by `textRole`, else the element.
function entryText(entry, textRole, itemPresenter) {
    const data = entry.modelData
    if (itemPresenter)
        return String(itemPresenter(data))
    if (textRole) {
        if (isObject(data))
            return String(data[textRole])
        return String(entry[textRole])
    }
    return String(data)
}

// An element's `text` member when it has one, else the element.
function textMemberOrSelf(data) {
    if (isObject(data) && data.text !== undefined)
        return String(data.text)
    return String(data)
}

// The two rows of a patient entry: from the model's roles when it has both name roles, else from the
// element's members.
function patientName(entry) {
    if (entry.first_name !== undefined && entry.last_name !== undefined)
        return entry.first_name + " " + entry.last_name
    const data = entry.modelData
    return isObject(data) ? data.first_name + " " + data.last_name : ""
}

function patientId(entry) {
    if (entry.id_ovt !== undefined)
        return String(entry.id_ovt)
    const data = entry.modelData
    return isObject(data) ? String(data.id_ovt) : ""
}

function isObject(value) {
    return value !== undefined && value !== null && typeof value === "object"
}
