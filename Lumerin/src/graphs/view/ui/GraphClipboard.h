#pragma once
// The graph view's side of the system clipboard: one QMimeData per copy holding the picture of
// the first selected window and, under a private type, the transfer text; and whether the
// clipboard holds a transfer now, refreshed when the clipboard changes rather than read at
// every command update.

#include <QByteArray>
#include <QImage>
#include <QObject>

class GraphClipboard : public QObject {
    Q_OBJECT

public:
    static constexpr char kMimeType[] = "application/x-lumerin-graph-windows";

    explicit GraphClipboard(QObject* parent = nullptr);

    // Replaces the clipboard's contents: the picture (when not null) and the transfer block
    // (when not empty).
    void Put(const QImage& picture, const QByteArray& transferBlock);
    // The transfer block on the clipboard; empty when there is none.
    QByteArray TransferBlock() const;
    // The clipboard holds a readable transfer text (of any sensor type).
    bool HasTransfer() const { return m_hasTransfer; }

signals:
    void transferPresenceChanged(bool present);

private:
    void refresh();

    bool m_hasTransfer = false;
};
