#pragma once
// A remote sensor's address entry: the four address fields and, after a colon, the port. A
// blank port is the configured one, which the field shows greyed; a port of its own is kept
// with the address ("a.b.c.d:port"), so a sensor given with a port shows and reads back whole.
#include <QString>
#include <QWidget>

class IpAddressEdit;
class QLineEdit;

class SensorAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit SensorAddressEdit(QWidget* parent = nullptr);

    // Fills the fields from a stored address; anything that is not one clears them.
    void SetAddress(const QString& text);
    // "a.b.c.d" or "a.b.c.d:port"; empty unless IsComplete.
    QString Address() const;
    // A whole address and a blank port or one of 1-65535.
    bool IsComplete() const;
    // Not a digit typed anywhere.
    bool IsEmpty() const;
    // True when complete; otherwise tells the user what is missing, puts the caret in the
    // address and gives false, so that nothing is tried with it.
    bool CheckComplete();

    static constexpr int kIncompleteMessage = 3044;

signals:
    void AddressEdited();

private:
    IpAddressEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
};
