#pragma once

#include <QObject>

// Accessors of the documents' stored values, written once for every field of a kind. A class body
// names each field with one macro; the Q_PROPERTY lines that publish them stay in the document
// class, whose meta-object order is the data file's order.

// A per-frame series or timed list held by value: a copy to read, a write that assigns only a
// different content, a reset that clears it, and the pointer twin through which the views work on
// the document's own object. Writing the twin copies the content in; a null pointer is ignored.
#define OVT_FMD_RECORDED_FIELD(Type, name, Name)                                                     \
public:                                                                                              \
    Type name() const { return m_##name; }                                                           \
    void set##Name(const Type& value)                                                                \
    {                                                                                                \
        if (m_##name != value)                                                                       \
            m_##name = value;                                                                        \
    }                                                                                                \
    void reset##Name() { m_##name.clear(); }                                                         \
    Type* name##Ptr() { return &m_##name; }                                                          \
    void set##Name##Ptr(Type* source)                                                                \
    {                                                                                                \
        if (source)                                                                                  \
            m_##name = *source;                                                                      \
    }                                                                                                \
                                                                                                     \
protected:                                                                                           \
    Type m_##name;

// A plain value with no change signal: the write assigns only a different value (a NaN on either
// side counts as different).
#define OVT_FMD_VALUE_FIELD(Type, name, Name, initial)                                               \
public:                                                                                              \
    Type name() const { return m_##name; }                                                           \
    void set##Name(Type value)                                                                       \
    {                                                                                                \
        if (m_##name != value)                                                                       \
            m_##name = value;                                                                        \
    }                                                                                                \
                                                                                                     \
protected:                                                                                           \
    Type m_##name = initial;

namespace ovt::fmd {

// A quality flag's write: stores and signals only a change.
template <typename Document>
void setFlag(Document* document, bool& flag, bool set, void (Document::*changed)())
{
    if (flag == set)
        return;
    flag = set;
    emit(document->*changed)();
}

} // namespace ovt::fmd
