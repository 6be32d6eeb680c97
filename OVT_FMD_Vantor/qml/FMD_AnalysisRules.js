.pragma library

// The FMD analysis view's rules that need no screen: the text forms in which a media file keeps the
// set-up, the size text of the diameter region, the shown values, and the searches over the recorded
// calibration and region lists. Values in, values out.

// Two decimals, or "-.--" for the series' null value.
function valueText(value, nullValue) {
    return value === nullValue ? "-.--" : value.toFixed(2)
}

// "(x, y)", each coordinate with at most two decimals.
function pointFToString(point) {
    return "(" + Number(point.x.toFixed(2)) + ", " + Number(point.y.toFixed(2)) + ")"
}

// "(x, y)" back to a point; undefined for a text that is no point (the empty text of an unset field).
function stringToPointF(text) {
    const parts = String(text).replace("(", "").replace(")", "").split(",")
    if (parts.length !== 2 || parts[0].trim() === "" || parts[1].trim() === "")
        return undefined
    const x = Number(parts[0].trim())
    const y = Number(parts[1].trim())
    return isFinite(x) && isFinite(y) ? Qt.point(x, y) : undefined
}

// "(w x h)" in mm with two decimals, or "(--- x ---)" without a calibration.
function diameterRoiSizeText(size, calibration) {
    if (!(calibration > 0))
        return "(--- x ---)"
    return "(" + (size.x / calibration).toFixed(2) + " x " + (size.y / calibration).toFixed(2) + ")"
}

// A DICOM field: an empty text means absent.
function isSet(text) {
    return text !== undefined && text !== null && String(text) !== ""
}

// A preset key: written without a value when not set.
function hasValue(value) {
    return value !== undefined && value !== null
}

// The common value of a document's calibration records, or the null value when two differ.
function computeCalibrationValue(doc, calibrationLines) {
    let reference = undefined
    const size = calibrationLines ? calibrationLines.listSize() : 0
    for (let i = 0; i < size; ++i) {
        const record = calibrationLines.at(i)
        if (!calibrationLines.isValid(record))
            continue
        if (reference === undefined)
            reference = record.value
        else if (Math.abs(record.value - reference) > 0.005)
            return doc.nullValue()
    }
    return reference === undefined ? doc.nullValue() : reference
}

// The entry at `start`; while empty, back to the second entry, then on from the one after `start`.
function searchEntry(list, start) {
    const size = list.listSize()
    if (size === 0 || start < 0)
        return undefined
    const index = Math.min(start, size - 1)
    if (list.isValid(list.at(index)))
        return list.at(index)
    for (let i = index - 1; i >= 1; --i) {
        if (list.isValid(list.at(i)))
            return list.at(i)
    }
    for (let i = index + 1; i < size; ++i) {
        if (list.isValid(list.at(i)))
            return list.at(i)
    }
    return undefined
}

// The largest length of the list model's rows {text, length} not above the depth; 0 below the shortest.
function probeCalibrationLength(lengths, depth) {
    let length = 0
    for (let i = 0; i < lengths.count; ++i) {
        const listed = lengths.get(i).length
        if (listed <= depth)
            length = Math.max(length, listed)
    }
    return length
}
