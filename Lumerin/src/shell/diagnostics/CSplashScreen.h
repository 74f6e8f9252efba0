#pragma once
// The splash (form 152): its bitmap framed by one pixel, centred, shown while start-up waits.
#include <QDialog>
#include <QPixmap>

#include <chrono>

class CSplashScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 152;
    static constexpr int kPicture = 1079;
    static constexpr int kBitmap = 152;
    static constexpr std::chrono::milliseconds kShownFor{4500};

    explicit CSplashScreen(QWidget* parent = nullptr);

    bool HasForm() const { return m_form != nullptr; }

    // Shows the splash for `shownFor`, painting it but dropping the user's input meanwhile;
    // without the form, only a trace line.
    static void ShowDuringStartUp(std::chrono::milliseconds shownFor = kShownFor);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_form = nullptr;
};
