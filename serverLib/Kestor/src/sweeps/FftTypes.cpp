/*
 * Translates a session FFT type into the protocol library's sub-type. The two are numbered
 * differently, so the value cannot be cast; an unknown type still gives a usable sub-type.
 */
#include "sweeps/FftTypes.h"

#include "support/KestorLog.h"

namespace kestor {

sarn::HwFftSubType kestorToSarnStatType(int fftType) {
    switch (fftType) {
    case 0:
        return sarn::HWFFT_SUBTYPE_2;
    case 1:
        return sarn::HWFFT_SUBTYPE_0;
    case 2:
        return sarn::HWFFT_SUBTYPE_1;
    case 3:
        return sarn::HWFFT_HD_SUBTYPE_4;
    case 4:
        return sarn::HWFFT_HD_SUBTYPE_3;
    default:
        kestorLog(LOG_LEVEL_ERROR, "kestorToSarnStatType: Unrecognized hardware FFT type: %d", fftType);
        return sarn::HWFFT_SUBTYPE_0;
    }
}

}  // namespace kestor
