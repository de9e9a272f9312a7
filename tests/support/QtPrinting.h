// Qt texts shown as texts (not as arrays of 2-byte objects) when an
// assertion fails: include before the tests that compare QStrings.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
