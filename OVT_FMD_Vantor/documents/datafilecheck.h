#pragma once

class QDataStream;
class QObject;
class QVariant;

namespace ovt::fmd {

// A value the data stream cannot write (an object a view put into a list, say) is skipped by
// QVariant with a warning and the stream still reports success, which would leave a data file that
// never reads back. These checks find such values so that the save fails instead.
class DataFileCheck
{
public:
    // Whether QDataStream writes the value whole, looking into lists, maps and timed lists.
    static bool isWritable(const QVariant& value);
    // Marks the stream failed, with a log line per property, when a value of the object's data file
    // (its stored, non-final properties) cannot be written. Writes nothing.
    static void markUnwritableValues(QDataStream& stream, const QObject& object);
};

} // namespace ovt::fmd
