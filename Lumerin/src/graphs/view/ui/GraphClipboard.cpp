/*
 * Puts a copy on the system clipboard and tracks whether a decodable transfer is there. Clipboard
 * changes and Put both lead to refresh, which updates m_hasTransfer and signals only when the
 * answer flips.
 */
#include "view/ui/GraphClipboard.h"

#include "view/GraphTransfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

GraphClipboard::GraphClipboard(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &GraphClipboard::refresh);
    // Nothing can be connected to the new object yet, so the starting state has to be read through
    // HasTransfer.
    refresh();
}

void GraphClipboard::Put(const QImage& picture, const QByteArray& transferBlock)
{
    auto* data = new QMimeData;
    if (!picture.isNull())
        data->setImageData(picture);
    if (!transferBlock.isEmpty())
        data->setData(QString::fromLatin1(kMimeType), transferBlock);
    // The clipboard takes ownership of data.
    QGuiApplication::clipboard()->setMimeData(data);
    // Platforms that announce the change later (or not at all to the owner) are caught up here.
    refresh();
}

QByteArray GraphClipboard::TransferBlock() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return {};
    return data->data(QString::fromLatin1(kMimeType));
}

void GraphClipboard::refresh()
{
    const bool present = !graphtransfer::DecodeText(TransferBlock()).isEmpty();
    if (present == m_hasTransfer)
        return;
    m_hasTransfer = present;
    emit transferPresenceChanged(present);
}
