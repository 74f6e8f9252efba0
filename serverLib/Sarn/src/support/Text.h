#pragma once
// The text conversions live in the exported headers, shared with the session library.

#include <Sarn/TextConversion.h>
