#pragma once
// The record transfer lives in the exported headers; the byte order helpers stay internal.

#include <Sarn/DiskIOTransfer.h>

#include "wire/ByteOrder.h"
