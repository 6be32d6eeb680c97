#pragma once

// The setter rule: a setter stores the value and emits its change signal only on a real change,
//
//     if (ovt::assign(m_name, name))
//         emit nameChanged();
//
// unless the property is one whose every write signals (those setters say so).
namespace ovt {

// Stores `value` and reports whether it changed (plain equality, so a NaN never equals itself).
template <typename T>
bool assign(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace ovt
