.pragma library

// The rules the probe control pages share: the probe's setting ranges (maps with the whole-number
// entries "min", "max" and "step", empty without a probe), the percent sliders over such a range, the
// angle list a range gives, and the probe's value lists as plain lists for the drop-down lists.

// A range without entries leaves a control's range as it was.
function hasEntries(range) {
    return !!range && Object.keys(range).length > 0
}

// A slider takes the range's bounds and step; a range without entries changes nothing.
function applyRange(slider, range) {
    if (!hasEntries(range))
        return
    slider.from = range.min
    slider.to = range.max
    slider.stepSize = range.step
}

// The position, 0 to 100, of `value` in the range; a range without extent puts it at 0.
function percentPosition(value, range) {
    if (range.max === range.min)
        return 0
    return (value - range.min) / (range.max - range.min) * 100
}

// The whole-number setting at `position` percent of the range: min + (max - min) x position / 100
// with the fraction dropped, so a range without extent gives its min.
function valueAtPercent(position, range) {
    return Math.trunc(range.min + (range.max - range.min) * position / 100)
}

// min, min + step, ... while not above max. A step that does not advance gives the minimum alone: the
// list stays finite whatever the probe reports.
function angleList(range) {
    if (!hasEntries(range) || !(range.min <= range.max))
        return []
    if (!(range.step > 0))
        return [range.min]
    const angles = []
    for (let angle = range.min; angle <= range.max; angle += range.step)
        angles.push(angle)
    return angles
}

// A frequency in Hz as the shortest decimal text in MHz: "7.5", "12".
function megahertzText(hertz) {
    return String(Number(hertz) / 1000000)
}

// A list the probe gives (a string list or a sequence of numbers or texts) as a plain list, which the
// drop-down lists take as their model.
function plainList(values) {
    const list = []
    const n = values ? values.length : 0
    for (let i = 0; i < n; ++i)
        list.push(values[i])
    return list
}
