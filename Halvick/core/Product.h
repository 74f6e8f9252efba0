#pragma once
// One cable product of the catalogue: its name and the seven coefficients of the data file.
#include <QString>
#include <array>
#include <vector>

namespace halvick {

struct Product {
    QString name;
    // k1 ... k7 in the data file's order; k[0] is k1.
    std::array<double, 7> k{};
};

using Catalogue = std::vector<Product>;

} // namespace halvick
