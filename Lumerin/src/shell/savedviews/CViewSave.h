#pragma once
// The saved-view save dialog (form 108): takes the name to save the view under, lists the
// views already saved, deletes views and marks one as the default view. Also the paths of
// saved views: <data folder>/LocalSettings/<sub folder>/<name>.xml.
#include "savedviews/CSavedViewDialog.h"

class QLineEdit;

class CViewSave : public CSavedViewDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 108;
    static constexpr int kList = 1016;
    static constexpr int kNameEdit = 1013;
    static constexpr int kHelpButton = 1014;
    static constexpr int kHelpTopic = 9;

    CViewSave(const QString& currentName, const QString& defaultName, QWidget* parent = nullptr);

    // The settings store's folder with the sub folder (made when missing), or the view file of
    // the name in it; empty when a folder cannot be made or the name is no plain file name.
    static std::optional<std::filesystem::path> BuildViewPath(const QString& name, const QString& subFolder);
    // The same in the sub folder of the state machine's sensor type, which becomes the sub
    // folder chosen last.
    static std::optional<std::filesystem::path> GetSavedViewPath(const QString& name);
    // The same in the sub folder of the given sensor type.
    static std::optional<std::filesystem::path> GetSavedViewPath(const QString& name, int sensorType);

    // The name to save under, read after Accepted.
    const QString& GetName() const { return m_name; }

    void OnNameChange();
    void OnSelChange();
    void OnOK();
    void OnDelete();

protected:
    void OnInitDialog() override;
    // The sub folder listed and saved into; empty here.
    virtual QString GetSubFolder() const;
    static const QString& LastSubFolder() { return s_lastSubFolder; }

    int m_captionId = 0;

private:
    static inline QString s_lastSubFolder;

    QString m_name;
    QLineEdit* m_nameEdit = nullptr;
};
