.pragma library

// The row map of a record list, with further pages fetched first when the row lies past the ones the
// list holds so far (it loads them in pages), so a step never lands on a row without a record.
function fetchedRow(model, row) {
    while (row >= model.rowCount() && model.canFetchMore(model.index(-1, -1)))
        model.fetchMore(model.index(-1, -1))
    return model.get(row)
}
