/*
 * Keeps a low and a high for each run of blockSize samples in two parallel lists, m_lo and m_hi.
 * The samples stay with the caller, who passes them in after changing them, so that the affected
 * blocks can be counted again. extremes() then combines the blocks without seeing the samples.
 */
#include "series/seriesextremes.h"

#include "archive/ovt_nullvalue.h"

void SeriesExtremes::extremes(double& lo, double& hi) const
{
    lo = initialMin;
    hi = initialMax;
    const double* blo = m_lo.constData();
    const double* bhi = m_hi.constData();
    // A block without valid samples holds the initial pair, which never wins these strict
    // comparisons.
    for (qsizetype b = 0, n = m_lo.size(); b < n; ++b) {
        if (blo[b] < lo)
            lo = blo[b];
        if (hi < bhi[b])
            hi = bhi[b];
    }
}

void SeriesExtremes::rebuild(const QList<double>& samples)
{
    // Rounds up, so a partly filled last block counts: 600 samples need 3 blocks, 0 need none.
    const qsizetype blocks = (samples.size() + blockSize - 1) / blockSize;
    m_lo.resize(blocks);
    m_hi.resize(blocks);
    for (qsizetype b = 0; b < blocks; ++b)
        refreshBlock(samples, b);
}

void SeriesExtremes::clear()
{
    m_lo.clear();
    m_hi.clear();
}

void SeriesExtremes::appended(const QList<double>& samples)
{
    const qsizetype index = samples.size() - 1;
    if (index < 0)
        return;
    const qsizetype blocks = index / blockSize + 1;
    // The sample opens a new block, as index 256 does, and that block starts from the empty pair.
    if (m_lo.size() == blocks - 1) {
        m_lo.append(initialMin);
        m_hi.append(initialMax);
    } else if (m_lo.size() != blocks) {
        // Out of step with the samples (should not happen): count them again.
        rebuild(samples);
        return;
    }
    const double value = samples.at(index);
    if (ovt::isValid(value))
        fold(value, m_lo.last(), m_hi.last());
}

void SeriesExtremes::resized(const QList<double>& samples)
{
    // Read before the lists change size. Going from 300 to 600 samples takes 2 blocks to 3; block
    // 1 was partly filled, so blocks 1 and 2 are counted and block 0 stays.
    const qsizetype oldBlocks = m_lo.size();
    const qsizetype blocks = (samples.size() + blockSize - 1) / blockSize;
    m_lo.resize(blocks);
    m_hi.resize(blocks);
    // The last block that was cut, and every new block, are counted again.
    const qsizetype from = qMax<qsizetype>(0, qMin(oldBlocks, blocks) - 1);
    for (qsizetype b = from; b < blocks; ++b)
        refreshBlock(samples, b);
}

void SeriesExtremes::changed(const QList<double>& samples, qsizetype first, qsizetype last)
{
    if (first > last)
        return;
    // Frames 250 to 260 touch blocks 0 and 1, and both are counted in full.
    for (qsizetype b = first / blockSize; b <= last / blockSize && b < m_lo.size(); ++b)
        refreshBlock(samples, b);
}

void SeriesExtremes::refreshBlock(const QList<double>& samples, qsizetype block)
{
    // Starts from the empty pair and not from the stored one, so that an overwritten extreme drops
    // out.
    double lo = initialMin;
    double hi = initialMax;
    const double* data = samples.constData();
    const qsizetype end = qMin(samples.size(), (block + 1) * blockSize);
    for (qsizetype i = block * blockSize; i < end; ++i) {
        if (ovt::isValid(data[i]))
            fold(data[i], lo, hi);
    }
    m_lo[block] = lo;
    m_hi[block] = hi;
}
