#pragma once
// The saved-view open dialog (form 107): lists the views of a folder, returns the one chosen,
// deletes views and marks one as the default view.
#include "savedviews/CSavedViewDialog.h"

class CViewOpen : public CSavedViewDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 107;
    static constexpr int kList = 1012;
    static constexpr int kHelpButton = 1011;
    static constexpr int kHelpTopic = 10;

    CViewOpen(const QString& currentName, const QString& defaultName, QWidget* parent = nullptr);

    // Whether the sensor type's views folder holds a view; false after message 467 (none) or
    // 468 (the folder is unusable).
    static bool HasSavedViews();
    // Whether the folder holds a view; false after message 467 or 468.
    static bool SavedViewsExist(const std::optional<std::filesystem::path>& folder);

    // The view to open, read after Accepted.
    const QString& GetSelectedName() const { return m_selectedName; }

    // Lists the folder's views (467 or 468 and OK disabled when there are none); checks the
    // default box when the first entry is the default view and selects it.
    void FillList(const std::optional<std::filesystem::path>& folder);

    void OnSelChange();
    void OnOK();
    void OnDelete();

protected:
    int m_captionId = 0;

private:
    QString m_selectedName;
};
