#pragma once
// Who is on air in the stand-in's scene: the interferers, the access points and their
// stations, with the frequencies and levels a sensor on the bench would hear.

#include "RadioScene.h"

#include <cstdint>
#include <vector>

namespace brevind {

std::vector<SceneDevice> sceneDevices();
std::vector<AccessPoint> sceneAccessPoints();
// Station addresses come from the seed; everything else is fixed.
std::vector<Station> sceneStations(std::uint32_t seed);

}  // namespace brevind
