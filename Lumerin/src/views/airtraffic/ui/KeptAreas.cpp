#include "airtraffic/ui/KeptAreas.h"

#include "airtraffic/ui/OpaquePixels.h"

#include <utility>

namespace airtraffic {

void KeptAreas::Keep(const QImage& picture, std::vector<QRect> areas)
{
    // Kept while the size stays: a new picture of this size is a new mapping to fault in.
    if (m_kept.size() != picture.size())
        m_kept = QImage(picture.size(), QImage::Format_RGB32);
    m_areas.clear();
    if (m_kept.isNull() || picture.depth() != 32)
        return;
    for (const QRect& area : areas)
        CopyOpaque(m_kept, area.topLeft(), picture, area);
    m_areas = std::move(areas);
}

bool KeptAreas::PutBack(QImage& picture) const
{
    if (m_areas.empty() || m_kept.size() != picture.size() || picture.depth() != 32)
        return false;
    for (const QRect& area : m_areas)
        CopyOpaque(picture, area.topLeft(), m_kept, area);
    return true;
}

void KeptAreas::Forget()
{
    m_areas.clear();
}

}  // namespace airtraffic
