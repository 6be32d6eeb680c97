.pragma library

// The records the carotid analysis view keeps of a frame's set-up and results, and the point texts of
// a study file's columns. Stateless: values in, values out.

function twoDecimals(value) {
    return Math.round(value * 100) / 100
}

// "(x, y)", each coordinate rounded to 2 decimals in its shortest form.
function pointFToString(point) {
    return "(" + twoDecimals(point.x) + ", " + twoDecimals(point.y) + ")"
}

// The empty text, or one that is no point, gives undefined.
function stringToPointF(text) {
    const parts = String(text === undefined || text === null ? "" : text).replace(/[()]/g, "").split(",")
    if (parts.length !== 2 || parts[0].trim() === "" || parts[1].trim() === "")
        return undefined
    const x = Number(parts[0].trim())
    const y = Number(parts[1].trim())
    return isFinite(x) && isFinite(y) ? Qt.point(x, y) : undefined
}

// The ends of the diameter line the engine found.
function centerRecord(results) {
    const fw = results.fwCentral
    const nw = results.nwCentral
    return { point0: Qt.point(fw ? fw.x : 0, fw ? fw.y : 0), point1: Qt.point(nw ? nw.x : 0, nw ? nw.y : 0) }
}

// A calibration line as a frame keeps it; `none` without a line.
function calibrationRecord(line, none) {
    if (!line)
        return none
    return { p0: line.getBegin(), p1: line.getEnd(), logicalLength: line.logicalLength, value: line.value }
}

function applyCalibrationRecord(line, record) {
    if (!line || !record)
        return false
    line.logicalLength = record.logicalLength
    line.value = record.value
    line.setFromPoints(record.p0, record.p1)
    return true
}
