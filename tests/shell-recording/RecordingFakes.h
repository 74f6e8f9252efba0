/*
 * Replaces the tool bar and the dialogs behind their interfaces, so that a test can drive the
 * recording code without widgets. Both classes work through public fields: calls from the code
 * under test write them, and the test reads them afterwards or sets them beforehand to steer what
 * the getters and dialogs return. Nothing is reset between calls, so a test of one step must allow
 * for what earlier steps left.
 */
#pragma once
// What the recording controls' tests give them: a bar that keeps what it was told, dialogs
// that answer from a script, and a session of the fake library with its capture information.
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "common/ScriptedSensorControl.h"
#include "recording/RecordingBar.h"
#include "recording/RecordingControls.h"
#include "recording/RecordingDialogs.h"

#include <QMap>
#include <QStringList>

#include <deque>
#include <optional>

namespace recordingtest {

class FakeBar : public RecordingBar {
public:
    void SetButtonVisible(std::uint32_t command, bool visible) override { buttons[command] = visible; }
    void SetSliderEnabled(bool enabled) override { sliderEnabled = enabled; }
    void SetSliderRange(int minimum, int maximum) override
    {
        rangeMin = minimum;
        rangeMax = maximum;
    }
    void SetSliderPage(int page) override { this->page = page; }
    // Ignored while following is off, whereas PlaceThumb moves the thumb regardless. With
    // following false and thumb at 5, MoveThumb(9) leaves 5 and PlaceThumb(9) gives 9.
    void MoveThumb(int position) override
    {
        if (following)
            thumb = position;
    }
    void PlaceThumb(int position) override { thumb = position; }
    int Thumb() const override { return thumb; }
    void SetFollowing(bool value) override { following = value; }
    bool IsFollowing() const override { return following; }
    bool IsSliderHeld() const override { return held; }
    void SetPositionLabel(const QString& caption, bool visible) override
    {
        // An empty caption changes only the visibility: after ("10 s", true), a call with ("",
        // false) keeps "10 s" in position. The text alone therefore doesn't show that the label is
        // visible; check positionVisible too.
        if (!caption.isEmpty())
            position = caption;
        positionVisible = visible;
    }
    void SetPositionTip(const QString& tip) override { positionTip = tip; }
    void SetSizeLabel(const QString& caption, bool visible) override
    {
        if (!caption.isEmpty())
            size = caption;
        sizeVisible = visible;
    }
    void SetTitleSuffix(const QString& suffix) override { title = suffix; }
    void UpdateStatus(bool keep) override { statusUpdates << keep; }
    void UpdateDeviceFinderWindow() override { ++finderUpdates; }

    QMap<std::uint32_t, bool> buttons;
    bool sliderEnabled = false;
    int rangeMin = 0;
    int rangeMax = 255;
    int page = 0;
    int thumb = 0;
    bool following = true;
    // No override writes this; a test sets it to make the slider count as held.
    bool held = false;
    QString position;
    bool positionVisible = false;
    QString positionTip;
    QString size;
    bool sizeVisible = false;
    QString title;
    QList<bool> statusUpdates;
    int finderUpdates = 0;
};

class ScriptedDialogs : public RecordingDialogs {
public:
    std::optional<QString> OpenRecording() override
    {
        asked << QStringLiteral("open");
        return openAnswer;
    }
    std::optional<RecordingSaveChoice> SaveRecording() override
    {
        asked << QStringLiteral("save");
        return saveAnswer;
    }
    std::optional<QString> SaveReplay(const QString& proposedName) override
    {
        asked << QStringLiteral("replay %1").arg(proposedName);
        return replayAnswer;
    }
    void ShowInformation(const CaptureInfo& info, const QString& recordingFile) override
    {
        // Logs the difference of the two times: a start of 100 and a stop of 112 end the entry
        // with 12.
        asked << QStringLiteral("information %1 %2").arg(recordingFile).arg(info.stopTime - info.recordStartTime);
    }
    int ShowError(int code, bool local, const QString& name) override
    {
        asked << QStringLiteral("error %1 %2 %3").arg(code).arg(local ? "local" : "remote", name);
        // Error answers are used up front first. With {4} queued, the first call returns 4 and
        // later ones 2.
        if (errorAnswers.empty())
            return 2;
        const int answer = errorAnswers.front();
        errorAnswers.pop_front();
        return answer;
    }
    bool ShowProperties(const QString& recordingPath) override
    {
        asked << QStringLiteral("properties %1").arg(recordingPath);
        return propertiesShown;
    }

    QStringList asked;
    // Unlike errorAnswers, this stays set and answers every call; left unset, the dialog returns
    // nullopt.
    std::optional<QString> openAnswer;
    std::optional<RecordingSaveChoice> saveAnswer;
    std::optional<QString> replayAnswer;
    std::deque<int> errorAnswers;
    bool propertiesShown = true;
};

}  // namespace recordingtest
