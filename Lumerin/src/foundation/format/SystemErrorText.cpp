/*
 * Decodes strerror's bytes with the system's 8-bit encoding into a QString.
 */
#include "format/SystemErrorText.h"

#include <cstring>

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
