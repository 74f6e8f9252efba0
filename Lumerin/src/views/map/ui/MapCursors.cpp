/*
 * Turns a tool's cursor id into a QCursor, using a table that pairs each pictured id with its hot
 * spot and with a system shape for when the bitmap cannot be loaded.
 */
#include "map/ui/MapCursors.h"

#include "map/MapTools.h"
#include "ui/forms/LanguageResources.h"

#include <QPixmap>

namespace mapcursors {

namespace {

struct CursorLook {
    int id;
    QPoint hotSpot;         // in the 32 x 32 picture
    Qt::CursorShape shape;  // without the picture
};

constexpr CursorLook kLooks[] = {
    {maptools::kPanCursor, {15, 15}, Qt::OpenHandCursor},
    {maptools::kMoveSpotCursor, {15, 15}, Qt::SizeAllCursor},
    {maptools::kZoomCursor, {12, 12}, Qt::CrossCursor},
    {maptools::kScaleCursor, {15, 15}, Qt::CrossCursor},
    {maptools::kReadingCursor, {15, 15}, Qt::PointingHandCursor},
};

}  // namespace

QCursor Cursor(int id)
{
    if (id == maptools::kForbiddenCursor)
        return QCursor(Qt::ForbiddenCursor);
    // An id the table does not list falls through to the arrow, while a listed id whose picture is
    // missing gets its own shape.
    for (const CursorLook& look : kLooks) {
        if (look.id != id)
            continue;
        const QPixmap picture(LanguageResources::Current().BitmapPath(id));
        if (picture.isNull())
            return QCursor(look.shape);
        return QCursor(picture, look.hotSpot.x(), look.hotSpot.y());
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace mapcursors
