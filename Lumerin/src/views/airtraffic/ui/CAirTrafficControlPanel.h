#pragma once
// The air-traffic view's control panel (form 731): the colouring (1203), band (1201) and order
// (1239) lists. Each choice goes at once to the view. Every state change fills the lists again;
// each list shows what the view shows (a recording's start must not put "Duty Cycle" over a
// picture ordered by power), or its default without a view. Accelerators are the application's,
// so the panel forwards no keys.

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
    // Empties and fills the three lists, each at the view's choice.
    void FillLists();
    // Selects in each list the view's band, colouring and order (the defaults without a view);
    // no selection where the list lacks it.
    void ShowViewChoices();

    void OnStateChanged(int oldState, int newState) override;

private:
    void OnColoringChosen(int index);
    void OnBandChosen(int index);
    void OnOrderChosen(int index);

    QWidget* m_form = nullptr;
    CAirTrafficView* m_view = nullptr;
    BSensorStateMachine::Registration m_registration;
};
