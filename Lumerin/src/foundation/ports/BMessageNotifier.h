#pragma once
// The message boxes of the foundation (XML errors, an unusable settings folder) go through this
// port, so that the services stay free of widgets: the console installs a message-box notifier,
// tests install a recorder.

#include "support/SaveFailureText.h"

#include <QString>

class BMessageNotifier {
public:
    enum class Icon { None, Information, Exclamation, Stop };

    virtual ~BMessageNotifier() = default;
    virtual void ShowMessage(const QString& text, Icon icon) = 0;
    // A failed save, in the one box that tells failed saves; a notifier without that box shows
    // the same text as a warning.
    virtual void ShowSaveFailure(const SaveFailure& failure);

    // Borrowed; it must stay alive until it is replaced. Null restores the default, which only
    // writes the text to the process's standard error.
    static void Install(BMessageNotifier* notifier);
    static BMessageNotifier* Installed();

    // Hands the text to the installed notifier.
    static void Show(const QString& text, Icon icon);
    // Hands the failed save to the installed notifier.
    static void ShowFailedSave(const SaveFailure& failure);
};
