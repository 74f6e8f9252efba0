#pragma once
// The air-traffic view's control panel (form 731): the colouring (1203), band (1201) and order
// (1239) lists. Each choice goes at once to the view. Every state change fills the lists again
// at their defaults, without touching what the display shows. Accelerators are the
// application's, so the panel forwards no keys.

#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"

#include <QWidget>

class CAirTrafficView;
class QComboBox;

class CAirTrafficControlPanel : public QWidget, public SensorStateCallback {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 731;
    static constexpr int kColoringList = 1203;
    static constexpr int kBandList = 1201;
    static constexpr int kOrderList = 1239;

    explicit CAirTrafficControlPanel(QWidget* parent = nullptr);
    ~CAirTrafficControlPanel() override;

    // The view the choices go to; null before the view sets itself and after it lets go.
    void SetView(CAirTrafficView* view) { m_view = view; }
    CAirTrafficView* View() const { return m_view; }
    QComboBox* List(int id) const;
    // Empties and fills the three lists, each at its default.
    void FillLists();

    void OnStateChanged(int oldState, int newState) override;

private:
    void OnColoringChosen(int index);
    void OnBandChosen(int index);
    void OnOrderChosen(int index);

    QWidget* m_form = nullptr;
    CAirTrafficView* m_view = nullptr;
    BSensorStateMachine::Registration m_registration;
};
