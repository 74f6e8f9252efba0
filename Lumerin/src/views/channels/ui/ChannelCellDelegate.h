#pragma once
// How the channels list draws a cell: the hasBss picture (bitmap 159, 10 x 8 pixels, centred)
// in place of "Y" for a Wi-Fi sensor, cells of rows without a summary in light grey, alert
// colours behind the text, a 1-pixel separator under every cell and no focus rectangle.

#include <QPixmap>
#include <QStyledItemDelegate>

class ChannelCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kFlagBitmap = 159;
    static constexpr QColor kNoSummaryColour{245, 245, 245};
    static constexpr QColor kSeparatorColour{216, 216, 216};

    explicit ChannelCellDelegate(QObject* parent = nullptr);

    void SetWifi(bool wifi) { m_wifi = wifi; }
    void SetHasChannels(bool hasChannels) { m_hasChannels = hasChannels; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void drawSeparator(QPainter* painter, const QRect& rect) const;

    QPixmap m_flag;
    bool m_wifi = true;
    bool m_hasChannels = true;
};
