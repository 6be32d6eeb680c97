.pragma library

// Region geometry and the text forms of a region ("WxH-(X,Y)"), a position ("(X,Y)"), a size in
// pixels ("WxH") and a size in calibrated units ("WxH" with decimals). Stateless: values in, values
// out. A text that does not match its form gives the null rect, the origin or the null size.

const roiPattern = new RegExp("^[0-9]+x[0-9]+-\\([0-9]+,[0-9]+\\)$")
const posPattern = new RegExp("^\\([0-9]+,[0-9]+\\)$")
const sizePattern = new RegExp("^[0-9]+x[0-9]+$")
const unitSizePattern = new RegExp("^\\d*(\\.\\d+)?x\\d*(\\.\\d+)?$")
// Every run of the separators of the whole-number forms.
const separators = /[-(x),]+/

// Fills "{0}", "{1}", ... with the arguments; the highest index first, so that "{1}" is never read
// inside "{10}".
function format(template) {
    let text = template
    for (let i = arguments.length - 1; i >= 1; --i)
        text = text.split("{" + (i - 1) + "}").join(String(arguments[i]))
    return text
}

// Halves away from zero, as toFixed(0) rounds.
function whole(value) {
    return Number(value).toFixed(0)
}

function numbersIn(text) {
    return text.split(separators, 4).map(function(field) { return parseInt(field, 10) })
}

function roiFromDrag(begin, end) {
    return Qt.rect(Math.min(begin.x, end.x), Math.min(begin.y, end.y),
                   Math.abs(end.x - begin.x), Math.abs(end.y - begin.y))
}

function textToRoi(text) {
    if (typeof text !== "string" || !roiPattern.test(text))
        return Qt.rect(0, 0, 0, 0)
    const p = numbersIn(text)
    return Qt.rect(p[2], p[3], p[0], p[1])
}

function roiToText(roi) {
    return format("{2}x{3}-({0},{1})", whole(roi.x), whole(roi.y), whole(roi.width), whole(roi.height))
}

function roiToPos(roi) {
    return Qt.point(roi.x, roi.y)
}

function roiToSize(roi) {
    return Qt.size(roi.width, roi.height)
}

function createRoi(pos, size) {
    return Qt.rect(pos.x, pos.y, size.width, size.height)
}

function textToPos(text) {
    if (typeof text !== "string" || !posPattern.test(text))
        return Qt.point(0, 0)
    // The text starts with a separator: the first field is empty.
    const p = numbersIn(text)
    return Qt.point(p[1], p[2])
}

function posToText(pos) {
    return format("({0},{1})", whole(pos.x), whole(pos.y))
}

function roiToPosText(roi) {
    return posToText(roiToPos(roi))
}

function textToSize(text) {
    if (typeof text !== "string" || !sizePattern.test(text))
        return Qt.size(0, 0)
    const p = numbersIn(text)
    return Qt.size(p[0], p[1])
}

function sizeToText(size) {
    return format("{0}x{1}", whole(size.width), whole(size.height))
}

function roiToSizeText(roi) {
    return sizeToText(roiToSize(roi))
}

// `resolution` is a calibration in pixels per unit. An empty number on either side of the x ("x",
// "5x") counts as 0.
function textUnitToSize(text, resolution) {
    if (!resolution || typeof text !== "string" || !unitSizePattern.test(text))
        return Qt.size(0, 0)
    const sides = text.split("x", 2).map(function(side) { return side === "" ? 0 : parseFloat(side) })
    return Qt.size(Number(whole(resolution * sides[0])), Number(whole(resolution * sides[1])))
}

// `size` is a point-like pair: x the width, y the height (as the drawing regions give their size).
function sizeToTextUnit(size, resolution) {
    if (!resolution)
        return "0x0"
    return format("{0}x{1}", Number((size.x / resolution).toPrecision(3)),
                  Number((size.y / resolution).toPrecision(3)))
}
