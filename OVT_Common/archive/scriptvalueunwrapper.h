#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QIODevice>

// Reads a record from `source` with the script values the views once stored in it unwrapped: a
// QVariant holding a QJSValue (type id, null flag, name length, "QJSValue\0", a null-or-undefined flag)
// becomes the plain QVariant it holds. It reads the source a chunk at a time, so a record of any size
// is read in a few megabytes. Sequential and read-only; the source stays open and owned by the caller.
class OVT_COMMON_EXPORT ScriptValueUnwrapper : public QIODevice
{
public:
    explicit ScriptValueUnwrapper(QIODevice& source, qint64 chunkSize = 1 << 20);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    // Reads the next chunk of the source and unwraps it; false once the source has ended.
    bool fill();
    void unwrap(bool sourceEnded);
    qint64 readable() const;

    QIODevice& m_source;
    qint64 m_chunkSize;
    // Read from the source, not yet unwrapped; its first byte is at m_inPosition of the source.
    QByteArray m_in;
    qint64 m_inPosition = 0;
    // Source bytes of a wrapper still to be dropped.
    qint64 m_skip = 0;
    // Unwrapped, from m_outStart on not yet read; its last bytes are held back, since a wrapper that
    // follows takes back the header written before its name.
    QByteArray m_out;
    qsizetype m_outStart = 0;
    bool m_ended = false;
};
