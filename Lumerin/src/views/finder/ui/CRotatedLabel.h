#pragma once
// A caption drawn turned a quarter to the left, running upward and centred on the label's
// height: the finder chart's vertical axis caption.

#include <QWidget>

class CRotatedLabel : public QWidget {
    Q_OBJECT
    // Forms set the caption by this property.
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit CRotatedLabel(QWidget* parent = nullptr) : QWidget(parent) {}
    explicit CRotatedLabel(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont CaptionFont() const;

    QString m_text;
};
