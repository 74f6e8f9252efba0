#pragma once
// A message of the console's string table filled printf-style. The pattern is checked against
// the arguments the string declares (a language text that holds other conversions was kept
// out when the language was loaded), so printf never reads an argument that was not passed.

#include "support/StringTable.h"

#include <QString>

// Sets text to string stringId filled with args; true when it could be formatted. On false the
// text is empty and the trace log says why (the id is unknown or declares other arguments).
template <typename... Args>
bool FormatResourceString(QString& text, int stringId, const Args&... args)
{
    text = StringTable::Instance().Format(stringId, args...);
    return !text.isEmpty();
}
