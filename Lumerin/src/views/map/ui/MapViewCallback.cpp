/*
 * Carries progress and result to the dialog as one kind of message: a percentage with status 0, or
 * the done value with the status's low byte.
 */
#include "map/ui/MapViewCallback.h"

#include "map/MapTexts.h"
#include "map/ui/CDlgProgress.h"

#include <QMetaObject>

namespace {

constexpr int kStatusMask = 0xFF;

}  // namespace

void MapViewCallback::readingProgress(int percent)
{
    Post(percent, 0);
}

void MapViewCallback::readingDone(int status, bool /*enoughSpots*/)
{
    Post(ReadingProgress::kDone, status & kStatusMask);
}

void MapViewCallback::Post(int percentOrDone, int status)
{
    QMetaObject::invokeMethod(
        &m_context,
        [this, percentOrDone, status] {
            // Tested at delivery, since the dialog may have closed after the message was posted.
            if (m_dialog)
                m_dialog->OnProgress(percentOrDone, status);
        },
        Qt::QueuedConnection);
}
