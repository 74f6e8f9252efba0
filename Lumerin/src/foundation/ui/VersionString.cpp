// The program's version line. The numbers come from the project's CMake version, given to
// this file alone so that a new version rebuilds nothing else.
#include "ui/UIUtilities.h"

#include "support/StringTable.h"
#include "ui/UiStringIds.h"

QString UIUtilities::GetVersionString()
{
#if defined(LUMERIN_VERSION_MAJOR) && defined(LUMERIN_VERSION_MINOR) && defined(LUMERIN_VERSION_PATCH)
    return StringTable::Instance().Format(stringid::kVersionPattern, int{LUMERIN_VERSION_MAJOR},
                                          int{LUMERIN_VERSION_MINOR}, int{LUMERIN_VERSION_PATCH});
#else
    return {};
#endif
}
