/*
 * Runs a dialog with an icon list beside a stack of pages. A chosen row goes to onRowChanged,
 * which asks m_flow whether the present page may be left; then showPage brings up the new page, or
 * reselectCurrent moves the mark back. List rows, m_entries and m_pages share one index, and
 * m_current is the shown page's place in it. OK, Cancel and help are handed to that page. Without
 * a usable form m_list stays null and no page is made.
 */
#include "settings/CSettings.h"

#include "session/IpAddressEdit.h"
#include "session/SensorAddressEdit.h"
#include "settings/BLocalSettings.h"
#include "settings/CSettingsBaseDlg.h"
#include "settings/SettingsIconList.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/forms/ButtonsOnScreen.h"
#include "ui/forms/FormLoader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

namespace {
// The page area is looked up by this object name, not by a control id as the list is.
constexpr char kPageStackName[] = "pages";
}

// The initialisers depend on the order of the members in the class: m_entries reads m_context,
// since the parameter has been moved from by then, and m_pages takes its size from m_entries.
CSettings::CSettings(const SettingsPageTable& table, SettingsContext context, QWidget* parent)
    : QDialog(parent),
      m_context(std::move(context)),
      m_flow([] { return BLocalSettings::GetInstance().Save(); }),
      m_entries(table.Listed(m_context.runningWithLbr)),
      m_pages(m_entries.size(), nullptr)
{
    FormLoader::RegisterClass<IpAddressEdit>(QStringLiteral("IpAddressEdit"));
    FormLoader::RegisterClass<SensorAddressEdit>(QStringLiteral("SensorAddressEdit"));
    QWidget* form = FormLoader::Load(kTemplate, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (form == nullptr) {
        return;
    }
    layout->addWidget(form);
    m_list = FormLoader::Control<QListWidget>(*form, kIconList);
    m_stack = form->findChild<QStackedWidget*>(QString::fromLatin1(kPageStackName));
    if (m_list == nullptr || m_stack == nullptr) {
        BTraceLog(true, kTraceApplication).Trace("Settings form %d lacks its list or page area.\n", kTemplate);
        // Cleared even if the list itself was found: HasForm and the event handlers take a
        // non-null list to mean that the whole form is usable.
        m_list = nullptr;
        return;
    }
    settings_icons::SetUpList(*m_list);
    m_delegate = new SettingsIconDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    // Item views receive their mouse events on the viewport, so a filter on the list itself would
    // miss the clicks.
    m_list->viewport()->installEventFilter(this);
    fillList();
    connect(m_list, &QListWidget::currentRowChanged, this, &CSettings::onRowChanged);
    m_list->setFocus();
    if (!m_entries.empty()) {
        // The signal is connected by now, so the first page opens through onRowChanged like any
        // later choice.
        m_list->setCurrentRow(0);
    }
}

CSettings::~CSettings() = default;

CSettingsBaseDlg* CSettings::CurrentPage() const
{
    return m_current >= 0 ? m_pages[static_cast<std::size_t>(m_current)] : nullptr;
}

void CSettings::fillList()
{
    const std::vector<QIcon> images = settings_icons::LoadImages();
    for (const SettingsPageEntry& entry : m_entries) {
        // Each kind keeps its own icon, so the SNMP item shows the SNMP icon without the alerts.
        const auto image = static_cast<std::size_t>(entry.kind);
        auto* item = new QListWidgetItem(StringTable::Instance().Text(entry.listTextId), m_list);
        // A kind beyond the loaded images leaves its item without an icon.
        if (image < images.size()) {
            item->setIcon(images[image]);
        }
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

void CSettings::onRowChanged(int row)
{
    // Skips changes made by reselectCurrent, a list without a current row, and the page already
    // shown, whose Load would run again over its unapplied edits.
    if (m_selecting || row < 0 || row == m_current) {
        return;
    }
    if (!m_flow.MayLeave(CurrentPage())) {
        // The list has already moved its mark to the refused row.
        reselectCurrent();
        return;
    }
    showPage(row);
}

void CSettings::showPage(int position)
{
    if (CSettingsBaseDlg* old = CurrentPage()) {
        old->hide();
    }
    m_current = position;
    // A reference into m_pages, so that the page made below is kept in its slot.
    CSettingsBaseDlg*& page = m_pages[static_cast<std::size_t>(position)];
    if (page == nullptr) {
        page = m_entries[static_cast<std::size_t>(position)].make(*this);
        // A failed build is only traced. The page stays in its slot and is not built again when
        // chosen later.
        if (!page->Create()) {
            BTraceLog(true, kTraceApplication).Trace("Settings page form %d could not be built.\n", page->TemplateId());
        }
        // A page taller than the page area scrolls above its buttons.
        if (QWidget* form = page->Form())
            FormLoader::ScrollBodyAboveButtons(*form, *page, m_stack->minimumHeight());
        m_stack->addWidget(page);
    }
    m_stack->setCurrentWidget(page);
    page->show();
    // Runs at every showing, not just the first, so a kept page reads the settings afresh.
    page->Load();
    setWindowTitle(StringTable::Instance().Text(kCaption) + page->GetTitle());
    m_delegate->SetCurrentRow(position);
    m_list->viewport()->update();
}

void CSettings::reselectCurrent()
{
    const auto select = [this] {
        // setCurrentRow emits its signal before it returns, so the flag is needed only around this
        // call.
        m_selecting = true;
        m_list->setCurrentRow(m_current);
        m_selecting = false;
        m_list->viewport()->update();
    };
    select();
    // A click selects its item after the change notification: select the page's item again
    // once the click is handled.
    QTimer::singleShot(0, this, select);
}

// The page decides what OK does and closes through EndDialog. Calling accept from its OnOK would
// lead straight back here.
void CSettings::accept()
{
    if (CSettingsBaseDlg* page = CurrentPage()) {
        page->OnOK();
    } else {
        QDialog::accept();
    }
}

void CSettings::reject()
{
    if (CSettingsBaseDlg* page = CurrentPage()) {
        page->OnCancel();
    } else {
        QDialog::reject();
    }
}

void CSettings::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        if (CSettingsBaseDlg* page = CurrentPage()) {
            page->ShowHelp();
            return;
        }
        break;
    // Enter on the keypad arrives with KeypadModifier set, which therefore counts as no modifier.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The page's own default button would do, but not while the focus is in the list.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            accept();
            return;
        }
        break;
    default:
        break;
    }
    // Escape gets here, and QDialog answers it by calling reject, which goes to the page.
    QDialog::keyPressEvent(event);
}

void CSettings::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_list != nullptr) {
        m_list->viewport()->update();
    }
    QDialog::changeEvent(event);
}

bool CSettings::eventFilter(QObject* watched, QEvent* event)
{
    // A click on no item would leave the list without a selection: the current item stays.
    if (m_list != nullptr && watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_list->itemAt(mouse->position().toPoint()) == nullptr) {
            reselectCurrent();
            // Swallows the press, so the list never sees it and cannot clear its selection.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
