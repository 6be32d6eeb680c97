.pragma library

// The name rules of a new preset, shared by the preset popups. A name is kept trimmed and in lower
// case. The store never lists "default", so a preset of that name would vanish from the list and a
// later save of it would overwrite it unasked: it is refused. So is a slash or a backslash, since the
// store keeps each preset as one file named after it.

function normalized(text) {
    return String(text === undefined || text === null ? "" : text).trim().toLowerCase()
}

function isAcceptable(text) {
    const name = normalized(text)
    return name !== "" && name !== "default" && name.indexOf("/") < 0 && name.indexOf("\\") < 0
}

// Whether `names` (a list of preset names) holds `name`, compared in lower case.
function isListed(names, name) {
    const n = names ? names.length : 0
    for (let i = 0; i < n; ++i) {
        if (String(names[i]).toLowerCase() === name)
            return true
    }
    return false
}
