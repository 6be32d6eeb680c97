.pragma library

// Dots and polylines on a Canvas 2D context; points are objects with x and y.

function drawPoints(context, radius, drawLines, points) {
    if (!context || !points || points.length === 0)
        return
    if (drawLines) {
        context.beginPath()
        context.moveTo(points[0].x, points[0].y)
        for (let i = 1; i < points.length; ++i)
            context.lineTo(points[i].x, points[i].y)
        context.stroke()
        context.closePath()
    }
    context.beginPath()
    for (let i = 0; i < points.length; ++i)
        context.ellipse(points[i].x - radius, points[i].y - radius, 2 * radius, 2 * radius)
    context.fill()
    context.closePath()
}

// With clampY, every dot at its point's x on the line y = y_value.
function drawPointsClamped(context, radius, points, clampY, y_value) {
    if (!clampY) {
        drawPoints(context, radius, false, points)
        return
    }
    if (!context || !points || points.length === 0)
        return
    context.beginPath()
    for (let i = 0; i < points.length; ++i)
        context.ellipse(points[i].x - radius, y_value - radius, 2 * radius, 2 * radius)
    context.fill()
    context.closePath()
}
