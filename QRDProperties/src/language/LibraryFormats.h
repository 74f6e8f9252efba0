#pragma once
// The page's patterns from a language library's string table.

#include "info/InfoFormats.h"
#include "language/LanguageLibrary.h"

namespace qrd {

CaptureFormats formatsFrom(const LanguageLibrary& library);

}  // namespace qrd
