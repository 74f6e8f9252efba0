#pragma once
// The saved-view dialogs port for tests: installed while it lives; each dialog asked is
// recorded and answered from a script (cancelled, keeping the default, once the script is used
// up); saved views live in a folder the test gives.
#include "ports/SavedViewDialogs.h"

#include <deque>
#include <map>
#include <vector>

namespace testcommon {

class ScriptedSavedViewDialogs : public SavedViewDialogs {
public:
    struct Asked {
        bool open = false;  // the open dialog, else the save dialog
        QString currentName;
        QString defaultName;
    };

    explicit ScriptedSavedViewDialogs(std::filesystem::path folder = {}) : viewsFolder(std::move(folder))
    {
        m_previous = Installed();
        Install(this);
    }
    ~ScriptedSavedViewDialogs() override { Install(m_previous); }
    ScriptedSavedViewDialogs(const ScriptedSavedViewDialogs&) = delete;
    ScriptedSavedViewDialogs& operator=(const ScriptedSavedViewDialogs&) = delete;

    bool HasSavedViews() override { return hasSavedViews; }
    Result Open(const QString& currentName, const QString& defaultName, QWidget*) override
    {
        return Answer(true, currentName, defaultName);
    }
    Result Save(const QString& currentName, const QString& defaultName, QWidget*) override
    {
        return Answer(false, currentName, defaultName);
    }
    // With modeFolders the views of each sensor type live in viewsFolder/WIFI or viewsFolder/RFID.
    std::optional<std::filesystem::path> SavedViewPath(const QString& name, int sensorType) override
    {
        if (viewsFolder.empty())
            return std::nullopt;
        std::filesystem::path folder = viewsFolder;
        if (modeFolders)
            folder /= sensorType == 1 ? "WIFI" : "RFID";
        return name.isEmpty() ? folder : folder / (name.toStdString() + ".xml");
    }
    std::optional<std::filesystem::path> PredefinedViewPath(unsigned viewIndex, int) override
    {
        const auto found = predefinedViews.find(viewIndex);
        return found != predefinedViews.end() ? std::optional(found->second) : std::nullopt;
    }

    bool hasSavedViews = true;
    std::filesystem::path viewsFolder;
    bool modeFolders = false;
    // The installation's predefined view of each view index.
    std::map<unsigned, std::filesystem::path> predefinedViews;
    std::vector<Asked> asked;
    std::deque<Result> answers;

private:
    Result Answer(bool open, const QString& currentName, const QString& defaultName)
    {
        asked.push_back({open, currentName, defaultName});
        if (answers.empty())
            return {false, QString(), defaultName};
        Result answer = answers.front();
        answers.pop_front();
        return answer;
    }

    SavedViewDialogs* m_previous = nullptr;
};

}  // namespace testcommon
