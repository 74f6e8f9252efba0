#pragma once
// Attenuation, power handling and efficiency of a cable run.
#include "core/Product.h"
#include <optional>

namespace halvick {

struct Results {
    double atten100ft = 0;            // dB per 100 ft
    double totalAtten = 0;            // dB over the run
    double atten100m = 0;             // dB per 100 m
    std::optional<double> avePower;   // kW; none when the product's numbers leave it undefined
    double efficiency = 0;            // per cent of the input power that reaches the far end
};

// frequencyMHz and runLengthFeet are taken as they are; the window checks them first.
Results compute(const Product& product, double frequencyMHz, double runLengthFeet);

} // namespace halvick
