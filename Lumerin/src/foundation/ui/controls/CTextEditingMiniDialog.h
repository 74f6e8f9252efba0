#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>

#include <cstdint>

// A borderless one-line editor laid over a cell (a rectangle in the parent's coordinates) to
// edit its text in place. Enter or leaving the field commits, Escape cancels; either way it
// reports once through `finished` and then deletes itself.
class CTextEditingMiniDialog : public QLineEdit
{
    Q_OBJECT

public:
    CTextEditingMiniDialog(const QRect& cell, std::uintptr_t notifyParameter, const QString& text);

    // Shows the editor over the cell of `notifyWindow`, which also receives the report.
    void Create(QWidget* notifyWindow);

    QString GetText() const { return m_text; }
    bool IsAccepted() const { return m_accepted; }
    std::uintptr_t NotifyParameter() const { return m_notifyParameter; }

signals:
    // Emitted synchronously; the editor deletes itself afterwards, so receivers must not.
    void finished(std::uintptr_t notifyParameter, const QString& text, bool accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Finish(bool accepted);

    QRect m_cell;
    std::uintptr_t m_notifyParameter;
    QString m_text;
    bool m_accepted = true;
    bool m_done = false; // the first commit or cancel reports; later focus losses do not
};
