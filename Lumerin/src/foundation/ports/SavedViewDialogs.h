#pragma once
// What the spectrum view asks of the shell's saved-view dialogs, which live in a layer the
// graph views never include: whether there are saved views, the open dialog (title 520) and the
// save dialog (folder "SavedSpectrumViews" of the sensor type), and the file of a saved view.
// The shell installs the port at start-up; tests install a scripted one. While none is
// installed there are no saved views and every dialog is cancelled.

#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

class SavedViewDialogs {
public:
    // What a dialog gave back. The default view's name is what the dialog holds after closing,
    // also when it was cancelled (a default view deleted in it is forgotten).
    struct Result {
        bool accepted = false;
        QString name;  // the view chosen (open) or the name typed (save)
        QString defaultName;
    };

    virtual ~SavedViewDialogs() = default;

    // False after the shell has told the user that there are none.
    virtual bool HasSavedViews() = 0;
    virtual Result Open(const QString& currentName, const QString& defaultName, QWidget* parent) = 0;
    virtual Result Save(const QString& currentName, const QString& defaultName, QWidget* parent) = 0;
    // The file of a saved view of the sensor type (the state machine's BSensorStateMachine
    // type), the folder itself for an empty name; nothing when there is no usable folder. The
    // save dialog run next lists that folder.
    virtual std::optional<std::filesystem::path> SavedViewPath(const QString& name, int sensorType) = 0;
    // The installation's predefined view that a first start makes the default of that view
    // index (from 0) for the sensor type; nothing when there is none.
    virtual std::optional<std::filesystem::path> PredefinedViewPath(unsigned /*viewIndex*/, int /*sensorType*/)
    {
        return std::nullopt;
    }

    // Borrowed; it must stay installed only while it lives (install null before deleting it).
    static void Install(SavedViewDialogs* dialogs) { Slot() = dialogs; }
    static SavedViewDialogs* Installed() { return Slot(); }

private:
    static SavedViewDialogs*& Slot()
    {
        static SavedViewDialogs* dialogs = nullptr;
        return dialogs;
    }
};
