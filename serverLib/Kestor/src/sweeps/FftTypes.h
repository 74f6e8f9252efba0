#pragma once
// Session FFT types (0-4) and the protocol library's hardware FFT sub-types.

#include <Sarn/SarnTypes.h>

namespace kestor {

// 0 -> 2, 1 -> 0, 2 -> 1, 3 -> 4, 4 -> 3; anything else is logged and gives 0.
sarn::HwFftSubType kestorToSarnStatType(int fftType);

}  // namespace kestor
