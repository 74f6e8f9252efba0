/*
 * Builds a frameless, fixed-size window around a bitmap and keeps it on screen for a set time. The
 * constructor loads the form, fits form and window to the bitmap and centres the result.
 * ShowDuringStartUp then runs its own event loop, which a timer ends, so the caller is held up for
 * that time while the splash can still paint.
 */
#include "diagnostics/CSplashScreen.h"

#include "language/LanguageLibrary.h"
#include "support/Trace.h"
#include "ui/forms/FormLoader.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kFrame = 1;  // pixels around the bitmap on each side
}

CSplashScreen::CSplashScreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    m_form = FormLoader::Load(kTemplate, this);
    if (m_form == nullptr) {
        return;
    }
    setWindowTitle(m_form->windowTitle());
    auto* picture = FormLoader::Control<QLabel>(*m_form, kPicture);
    const LanguageLibrary* language = LanguageLibrary::Current();
    const QPixmap bitmap(language != nullptr ? language->BitmapPath(kBitmap) : QString());
    if (picture != nullptr && !bitmap.isNull()) {
        picture->setPixmap(bitmap);
        picture->setGeometry(kFrame, kFrame, bitmap.width(), bitmap.height());
    }
    // A bitmap of 400 by 300 gives a window of 402 by 302; without a bitmap the form keeps its own
    // size.
    const QSize size = bitmap.isNull() ? m_form->size() : bitmap.size() + QSize(2 * kFrame, 2 * kFrame);
    m_form->setGeometry(0, 0, size.width(), size.height());
    setFixedSize(size);
    // Comes after setFixedSize because rect() must already have the final size for the centring.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void CSplashScreen::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape would end the dialog; start-up ends it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSplashScreen::ShowDuringStartUp(std::chrono::milliseconds shownFor)
{
    CSplashScreen splash;
    if (!splash.HasForm()) {
        BTraceLog(true, kTraceApplication).Trace("The splash screen's form is missing; start-up goes on without it.\n");
        return;
    }
    // show() returns at once, so the loop below is what keeps this local dialog alive until the
    // timer quits it.
    splash.show();
    QEventLoop wait;
    // A coarse timer may end up to 5% early.
    QTimer::singleShot(shownFor, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}
