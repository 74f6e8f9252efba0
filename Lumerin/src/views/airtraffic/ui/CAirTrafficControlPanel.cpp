/*
 * Offers the colouring, band and order lists and passes the user's choices to the view. The
 * constructor loads the form, connects the lists, registers for state changes and fills the lists;
 * each later state change fills them again. Every entry carries its value as item data, which
 * serves both ways: the handlers read it to call the view, and ShowViewChoices searches for it to
 * select the view's current setting.
 */
#include "airtraffic/ui/CAirTrafficControlPanel.h"

#include "airtraffic/AirTrafficTypes.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "ui/ShellPrompts.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/ControlPanelForm.h"

#include <QComboBox>

#include <array>

namespace {

// The value becomes the entry's item data; the text is only shown, and must be Latin-1.
struct ListEntry {
    const char* text;
    int value;
};

// The colouring list's three entries, then the order list's four.
constexpr std::array<ListEntry, 7> kChoices = {{
    {"None", kColorNone},
    {"Duty Cycle", kColorDutyCycle},
    {"Power Level", kColorPowerLevel},
    {"Duty Cycle", kOrderDutyCycle},
    {"Recent Discovery", kOrderRecentDiscovery},
    {"Power Level", kOrderPowerLevel},
    {"Device Up-time", kOrderUpTime},
}};
// Where the array divides: entries 0 to 2 are colourings and 3 to 6 orders. Another colouring
// entry must go before this point and raise this number along with the array's size.
constexpr std::size_t kColoringEntries = 3;

void FillChoices(QComboBox& list, std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
        list.addItem(QString::fromLatin1(kChoices[i].text), kChoices[i].value);
}

}  // namespace

CAirTrafficControlPanel::CAirTrafficControlPanel(QWidget* parent) : QWidget(parent)
{
    m_form = LoadControlPanelForm(*this, kTemplateId);

    // QComboBox emits activated only when the user picks an entry, so filling a list or selecting
    // in code does not send a choice back to the view.
    if (QComboBox* coloring = List(kColoringList))
        connect(coloring, &QComboBox::activated, this, &CAirTrafficControlPanel::OnColoringChosen);
    if (QComboBox* band = List(kBandList))
        connect(band, &QComboBox::activated, this, &CAirTrafficControlPanel::OnBandChosen);
    if (QComboBox* order = List(kOrderList))
        connect(order, &QComboBox::activated, this, &CAirTrafficControlPanel::OnOrderChosen);

    // Registered once the form is loaded, since a state change fills its lists. As the last
    // member, the registration is also destroyed before the others.
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
    FillLists();
}

CAirTrafficControlPanel::~CAirTrafficControlPanel() = default;

QComboBox* CAirTrafficControlPanel::List(int id) const
{
    return m_form != nullptr ? FormLoader::Control<QComboBox>(*m_form, id) : nullptr;
}

void CAirTrafficControlPanel::FillLists()
{
    if (QComboBox* coloring = List(kColoringList)) {
        coloring->clear();
        FillChoices(*coloring, 0, kColoringEntries);
    }
    if (QComboBox* order = List(kOrderList)) {
        order->clear();
        FillChoices(*order, kColoringEntries, kChoices.size());
    }
    if (QComboBox* bands = List(kBandList)) {
        bands->clear();
        const BBCManager* manager = BBCManager::GetInstance();
        // In the idle state the band list stays empty, even when a manager exists.
        if (BSensorStateMachine::GetInstance().GetState() != BSensorStateMachine::kIdle && manager != nullptr) {
            for (const BBCBand* band : manager->GetMonitoredBands()) {
                if (band != nullptr)
                    bands->addItem(band->GetName(), band->GetId().Text());
            }
        }
    }
    // Clearing the lists lost their selections, so they are set again from the view.
    ShowViewChoices();
}

void CAirTrafficControlPanel::ShowViewChoices()
{
    // findData gives -1 for a value the list lacks, and setCurrentIndex(-1) then shows no
    // selection, as with the band list while idle.
    const auto select = [this](int id, const QVariant& data) {
        if (QComboBox* list = List(id))
            list->setCurrentIndex(list->findData(data));
    };
    select(kColoringList, m_view != nullptr ? m_view->ColorMode() : kColorDutyCycle);
    select(kOrderList, m_view != nullptr ? m_view->Order() : kOrderDutyCycle);
    select(kBandList, m_view != nullptr ? m_view->BandId().Text() : QString::fromLatin1(CAirTrafficView::kDefaultBandId));
}

void CAirTrafficControlPanel::OnStateChanged(int, int)
{
    FillLists();
}

void CAirTrafficControlPanel::OnColoringChosen(int index)
{
    // The list is not tested for null: the signal that leads here was connected only because the
    // list was found. An index out of range gives an invalid QVariant, which is ignored below.
    const QVariant data = List(kColoringList)->itemData(index);
    if (index >= 0 && m_view != nullptr && data.isValid())
        m_view->SetColorMode(data.toInt());
}

void CAirTrafficControlPanel::OnBandChosen(int index)
{
    const QVariant data = List(kBandList)->itemData(index);
    if (index >= 0 && m_view != nullptr && data.isValid())
        m_view->SetBand(BBCChannelizationID(QStringView(data.toString())));
}

void CAirTrafficControlPanel::OnOrderChosen(int index)
{
    const QVariant data = List(kOrderList)->itemData(index);
    if (index < 0 || m_view == nullptr || !data.isValid())
        return;
    // An order value below 1 is answered with a prompt and never reaches the view, which keeps its
    // present order.
    if (data.toInt() < 1) {
        ShellPrompts::Request request;
        request.text = QStringLiteral("That ordering choice is not available yet.");
        ShellPrompts::Installed().Ask(request);
        return;
    }
    m_view->SetOrder(data.toInt());
}
