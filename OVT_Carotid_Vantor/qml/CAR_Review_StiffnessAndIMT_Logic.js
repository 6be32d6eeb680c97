.pragma library

// The rules of the stiffness and IMT review that are not layout: the heart-cycle records
// [t0, t1, t2, valid], the value texts of the data panel, the timed-list lookups of the overlays and
// the diameter wave the central-pressure service is sent.

// `series` tells its null value apart (GraphValues.isValid).
function isValidNumber(value, series) {
    return value !== undefined && value !== null && isFinite(value) && series.isValid(value)
}

// The value with its decimals, or a dash, a point and as many dashes as decimals.
function valueText(value, decimals, series, doc) {
    if (isValidNumber(value, series) && doc.isValid(value))
        return Number(value).toFixed(decimals)
    return decimals > 0 ? "-." + "-".repeat(decimals) : "-"
}

function calibrationText(value, decimals, series) {
    return isValidNumber(value, series) && value !== 0 ? Number(value).toFixed(decimals) : "-.--"
}

// A cycle's span ends at the next foot; the incomplete last one (peak = end) at the analysed end.
function spanEnd(record, endTime) {
    return record[1] === record[2] ? endTime : record[2]
}

// The display lists of the valid cycles: their spans, their positions in `pulses`, and their feet and
// peaks one after the other.
function displayLists(pulses, endTime) {
    const lists = { intervals: [], indices: [], minMax: [] }
    for (let i = 0; i < pulses.length; ++i) {
        const record = pulses[i]
        if (record.length !== 4 || !record[3])
            continue
        lists.intervals.push([record[0], spanEnd(record, endTime)])
        lists.indices.push(i)
        lists.minMax.push(record[0], record[1])
    }
    return lists
}

function validCycleCount(pulses) {
    let n = 0
    for (let i = 0; i < pulses.length; ++i) {
        if (pulses[i].length >= 4 && pulses[i][3])
            ++n
    }
    return n
}

// The position of the first cycle, valid or not, whose span holds `t`; -1 for none.
function cycleAt(pulses, t, endTime) {
    for (let i = 0; i < pulses.length; ++i) {
        const record = pulses[i]
        if (record.length >= 4 && record[0] <= t && t < spanEnd(record, endTime))
            return i
    }
    return -1
}

// The valid cycle under `t`, counted among the valid ones; -1 for none.
function validCycleCountAt(pulses, t, endTime) {
    let count = -1
    let found = -1
    for (let i = 0; i < pulses.length; ++i) {
        const record = pulses[i]
        if (record.length < 4 || !record[3])
            continue
        ++count
        if (record[0] <= t && t < spanEnd(record, endTime))
            found = count
    }
    return found
}

// The position in `pulses` of the valid cycle counted `count` among the valid ones; -1 for none.
function validCyclePosition(pulses, count) {
    let seen = -1
    for (let i = 0; i < pulses.length; ++i) {
        if (pulses[i].length < 4 || !pulses[i][3])
            continue
        if (++seen === count)
            return i
    }
    return -1
}

// A list read from the document is handed out as a copy: the flags change in a copy assigned back.
function withCycleValid(pulses, index, valid) {
    const copy = pulses.slice()
    const record = copy[index].slice()
    record[3] = valid
    copy[index] = record
    return copy
}

function allCyclesValid(pulses) {
    const copy = pulses.slice()
    for (let i = 0; i < copy.length; ++i) {
        if (copy[i].length >= 4 && !copy[i][3]) {
            copy[i] = copy[i].slice()
            copy[i][3] = true
        }
    }
    return copy
}

// The entry of a timed list at a time, or null.
function entryAt(list, t) {
    if (!list || t > list.actual_length())
        return null
    // Past the list's last slot at() answers 0, which is no entry (a live recording that lost frames).
    const frame = list.frameFromTime(t)
    if (frame < 0 || frame >= list.listSize())
        return null
    const entry = list.at(frame)
    return entry === undefined || entry === null || !list.isValid(entry) ? null : entry
}

// The samples of `series` that are not its null value, from `startTime` up to `endTime` excluded, and
// their times in whole milliseconds.
function diameterWave(series, startTime, endTime) {
    const nullValue = series.nullValue()
    const wave = { values: [], times: [] }
    const step = series.fps > 0 ? 1 / series.fps : 0
    for (let t = startTime; step > 0 && t < endTime; t += step) {
        const value = series.valueAt(t)
        if (value === nullValue)
            continue
        wave.values.push(value)
        wave.times.push(Math.floor(t * 1000 + 0.5))
    }
    return wave
}

// 1 for "M", 2 for "F", else 0.
function sexCode(patient) {
    return patient ? (patient.sex === "M" ? 1 : (patient.sex === "F" ? 2 : 0)) : 0
}
