/*
 * One atomic pointer holds the installed notifier; the static calls load it and forward to it, or
 * log the text as a Qt warning when it is null.
 */
#include "ports/BMessageNotifier.h"

#include <QDebug>

#include <atomic>

namespace {

std::atomic<BMessageNotifier*> installedNotifier{nullptr};

}  // namespace

void BMessageNotifier::Install(BMessageNotifier* notifier)
{
    installedNotifier.store(notifier);
}

BMessageNotifier* BMessageNotifier::Installed()
{
    return installedNotifier.load();
}

void BMessageNotifier::Show(const QString& text, Icon icon)
{
    // Loaded once, so the test and the call use the same pointer even when Install runs in
    // between.
    if (BMessageNotifier* notifier = installedNotifier.load()) {
        notifier->ShowMessage(text, icon);
        return;
    }
    qWarning().noquote() << text;
}

void BMessageNotifier::ShowSaveFailure(const SaveFailure& failure)
{
    ShowMessage(SaveFailureText(failure), Icon::Exclamation);
}

void BMessageNotifier::ShowFailedSave(const SaveFailure& failure)
{
    if (BMessageNotifier* notifier = installedNotifier.load()) {
        notifier->ShowSaveFailure(failure);
        return;
    }
    qWarning().noquote() << SaveFailureText(failure);
}
