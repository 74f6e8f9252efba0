#pragma once
// A spectrum view that only records what it is asked, in order, for the frames' tests.
// SaveToTempFile writes a view file without windows, named as a real view would name it.

#include "ports/BSpectrumViewPort.h"

#include <filesystem>
#include <vector>

class BSpectrumViewStub : public BSpectrumViewPort {
public:
    struct Call {
        enum class Kind { SaveToTempFile, OpenViewFile, LoadDefaultView };
        Kind kind;
        unsigned viewIndex = 0;
        // The file written or opened; empty for LoadDefaultView and for a failed save.
        QString path;
        bool sensorTypeChanged = false;

        bool operator==(const Call&) const = default;
    };

    // sharedLog (optional, borrowed) also receives every call, so the calls on two views can be
    // checked in their order.
    BSpectrumViewStub(unsigned viewIndex, std::filesystem::path tempFolder,
                     std::vector<Call>* sharedLog = nullptr);

    QString SaveToTempFile() override;
    void OpenViewFile(const QString& path, bool sensorTypeChanged) override;
    void LoadDefaultView() override;

    const std::vector<Call>& Calls() const { return m_calls; }
    // The name OpenViewFile took from its file; empty for an unnamed view.
    const QString& ViewName() const { return m_viewName; }
    void SetViewName(const QString& name) { m_viewName = name; }

private:
    void Record(Call call);

    unsigned m_viewIndex;
    std::filesystem::path m_tempFolder;
    std::vector<Call>* m_sharedLog;
    std::vector<Call> m_calls;
    QString m_viewName;
};
