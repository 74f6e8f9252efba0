#pragma once
// Areas of a picture kept aside to be put back into a later picture of the same size, both 32
// bits a pixel: what a redraw would draw the same again.

#include <QImage>
#include <QRect>

#include <vector>

namespace airtraffic {

class KeptAreas {
public:
    // Keeps the areas of the picture, in place of those kept before; keeps nothing when there is
    // no room for them.
    void Keep(const QImage& picture, std::vector<QRect> areas);
    // Copies the kept areas into the picture; false when nothing is kept for its size.
    bool PutBack(QImage& picture) const;
    void Forget();

private:
    QImage m_kept;
    std::vector<QRect> m_areas;
};

}  // namespace airtraffic
