#pragma once
// A sensor with three fixed radio bands (2.4 GHz, 5 GHz, 900 MHz), a fixed platform and one
// or more Wi-Fi NICs of the kind chosen on the command line.

#include "Options.h"
#include "Scene.h"

namespace brevind {

class StaticScene : public Scene {
public:
    // nicKind 0 (the built-in NIC) or 1 (a list of nicCount NICs, 0 to 8); radioBands: the
    // RADIO_BAND_* bits of the bands offered.
    StaticScene(std::uint16_t nicKind, unsigned nicCount, unsigned radioBands = RADIO_BAND_ALL);

    std::vector<RadioBandFacts> radioBands() const override;
    PlatformFacts platform() const override;
    LoadFacts load() const override;
    WifiFacts wifi() const override;

private:
    std::uint16_t nicKind_;
    unsigned nicCount_;
    unsigned radioBands_;
};

}  // namespace brevind
