#pragma once
// A view whose real content comes with the graph and view windows: it shows its title and
// keeps the single-instance accessor the main window and the dialogs use.
#include "ui/frames/CBaseView.h"

class QLabel;

class PlaceholderView : public CBaseView {
    Q_OBJECT
public:
    // Titled by item 1 of the view's document string (e.g. "\nSpectrum" -> "Spectrum").
    PlaceholderView(int documentStringId, QWidget* parent);
    const QString& Title() const { return m_title; }

    // Item `index` of a "\n"-separated document string.
    static QString DocumentStringItem(const QString& documentString, int index);

private:
    QString m_title;
};

// The one view of a class: set by its constructor, cleared by its destructor.
template <typename View>
class SingleInstance {
public:
    // Cast only while the view lives; the base never casts during construction or destruction.
    static View* GetInstance() { return static_cast<View*>(s_instance); }

protected:
    SingleInstance() { s_instance = this; }
    ~SingleInstance()
    {
        if (s_instance == this) {
            s_instance = nullptr;
        }
    }

private:
    static inline SingleInstance* s_instance = nullptr;
};

// Installs the channel-views port of the graph windows on the devices and channels views.
void InstallPlaceholderChannelViews();
