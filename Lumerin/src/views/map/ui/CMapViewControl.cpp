#include "map/ui/CMapViewControl.h"

#include "map/MapStringIds.h"
#include "map/MapTexts.h"
#include "map/ui/CMapView.h"
#include "map/ui/CPanView.h"
#include "map/ui/SurveyTexts.h"

#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/LanguageResources.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kPanelThemeBackground = 2;
constexpr int kButtonWidth = 18;
constexpr int kImageHeight = 17;
constexpr int kHighlightPadding = 1;
constexpr int kStripMargin = 2;
constexpr int kPlanBitmap = 841;
constexpr int kToolBitmap = 839;
constexpr int kZoomBitmap = 831;
constexpr int kSpacingDigits = 2;
constexpr int kZoomDigits = 2;

QImage Bitmap(int id)
{
    return QImage(LanguageResources::Current().BitmapPath(id));
}

void RegisterPanelFormClasses()
{
    FormLoader::RegisterClass<CToolCtrl>(QStringLiteral("CToolCtrl"));
    FormLoader::RegisterClass<CPanView>(QStringLiteral("CPanView"));
}

}  // namespace

CMapViewControl::CMapViewControl(CMapView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    RegisterPanelFormClasses();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = FormLoader::Load(kTemplateId, this);
    if (m_form == nullptr)
        m_form = new QWidget(this);
    layout->addWidget(m_form);
    m_form->setAutoFillBackground(false);
    m_panView = FormLoader::ControlOrStandIn<CPanView>(*m_form, kPanView);
    m_zoom = FormLoader::ControlOrStandIn<QComboBox>(*m_form, kZoomCombo);
    m_kinds = FormLoader::ControlOrStandIn<QComboBox>(*m_form, kDeviceKinds);
    m_grid = FormLoader::ControlOrStandIn<QCheckBox>(*m_form, kGridCheck);
    m_spacing = FormLoader::ControlOrStandIn<QLineEdit>(*m_form, kGridSpacing);
    for (const int id : {kDeviceName, kModelName, kCursorX, kCursorY, kUnitText, kSpacingLabel})
        FormLoader::ControlOrStandIn<QLabel>(*m_form, id);
    for (const int id : {kPlanStrip, kToolStrip, kZoomOutStrip, kZoomInStrip})
        FormLoader::ControlOrStandIn<CToolCtrl>(*m_form, id);

    m_panView->Attach(&m_view);
    SetUpStrips();
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_grid->setChecked(true);
    m_grid->setEnabled(false);
    m_spacing->setEnabled(false);
    for (int kind = 0; kind < maptext::kDeviceKindCount; ++kind)
        m_kinds->addItem(StringTable::Instance().Text(maptext::kFirstDeviceKind + kind));
    // The Wi-Fi kinds cannot be located (the session's map manager takes interferers only): they
    // stay in the list, unavailable, and the list starts on the interferers.
    if (auto* items = qobject_cast<QStandardItemModel*>(m_kinds->model())) {
        for (int kind = 0; kind < kFirstLocatableKind; ++kind)
            items->item(kind)->setEnabled(false);
    }
    m_kinds->setCurrentIndex(kShownDeviceKind);
    // The read-out tells how a device is chosen while none is: a sentence, wrapped.
    FormLoader::Control<QLabel>(*m_form, kDeviceName)->setWordWrap(true);
    ConnectControls();
    ApplyTheme();
    ClearScaleFields();
}

CToolCtrl* CMapViewControl::Strip(int id) const
{
    return FormLoader::Control<CToolCtrl>(*m_form, id);
}

QString CMapViewControl::Text(int id) const
{
    if (const auto* label = FormLoader::Control<QLabel>(*m_form, id))
        return label->text();
    return QString();
}

void CMapViewControl::SetUpStrips()
{
    for (const int id : {kPlanStrip, kToolStrip, kZoomOutStrip, kZoomInStrip})
        Strip(id)->SetMetrics(kButtonWidth, kImageHeight, kHighlightPadding, kStripMargin);
    CToolCtrl* plan = Strip(kPlanStrip);
    plan->SetImages(Bitmap(kPlanBitmap), QImage(),
                    {maptext::kFirstPlanTip, maptext::kFirstPlanTip + 1, maptext::kFirstPlanTip + 2}, false, false);
    plan->AddButtons({0, 1, 2});
    CToolCtrl* tools = Strip(kToolStrip);
    tools->SetImages(Bitmap(kToolBitmap), QImage(),
                     {maptext::kFirstToolTip, maptext::kFirstToolTip + 1, maptext::kFirstToolTip + 2,
                      maptext::kFirstToolTip + 3},
                     false, false);
    tools->AddButtons({0, 1, 2, 3});
    const QList<int> zoomTips = {maptext::kZoomOutTip, maptext::kZoomInTip};
    Strip(kZoomOutStrip)->SetImages(Bitmap(kZoomBitmap), QImage(), zoomTips, false, true);
    Strip(kZoomOutStrip)->AddButtons({0});
    Strip(kZoomInStrip)->SetImages(Bitmap(kZoomBitmap), QImage(), zoomTips, false, true);
    Strip(kZoomInStrip)->AddButtons({1});
}

void CMapViewControl::ConnectControls()
{
    connect(Strip(kPlanStrip), &CToolCtrl::clicked, this, [this](int value) {
        constexpr int kPlanCommands[] = {CMapView::kBlankPlan, CMapView::kLoadPlan, CMapView::kPlanMenu};
        if (value >= 0 && value < 3)
            m_view.Command(kPlanCommands[value])->trigger();
    });
    connect(Strip(kToolStrip), &CToolCtrl::clicked, this, [this](int value) {
        if (QAction* tool = m_view.Command(CMapView::kSelectTool + value); tool != nullptr && tool->isEnabled())
            tool->trigger();
    });
    for (const int id : {kZoomOutStrip, kZoomInStrip})
        connect(Strip(id), &CToolCtrl::clicked, this, [this](int value) { m_view.ZoomStep(value == 1); });

    m_zoomTextTimer.setSingleShot(true);
    m_zoomTextTimer.setInterval(kZoomTextDelayMs);
    connect(&m_zoomTextTimer, &QTimer::timeout, this, &CMapViewControl::ApplyZoomText);
    connect(m_zoom, &QComboBox::activated, this, [this] { m_zoomTextTimer.start(); });
    // Enter and leaving the field both apply what was typed.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &CMapViewControl::ApplyZoomText);
    connect(m_spacing, &QLineEdit::editingFinished, this, &CMapViewControl::ApplyGridSpacing);
    connect(m_grid, &QCheckBox::clicked, this, [this](bool checked) {
        m_spacing->setEnabled(checked);
        m_view.SetGridVisible(checked);
    });
}

void CMapViewControl::ApplyZoomText()
{
    m_zoomTextTimer.stop();
    m_view.SetZoom(maptexts::ZoomFromText(m_zoom->currentText()));
}

void CMapViewControl::ApplyGridSpacing()
{
    if (m_spacing->isEnabled())
        m_view.SetGridSpacing(maptexts::GridSpacingFromText(m_spacing->text()));
}

void CMapViewControl::ShowTool(int command)
{
    CToolCtrl* tools = Strip(kToolStrip);
    for (int index = 0; index < tools->ButtonCount(); ++index)
        tools->CheckButton(index, index == command - CMapView::kSelectTool);
}

void CMapViewControl::ListZoomPresets(float fitZoom)
{
    const QString typed = m_zoom->currentText();
    m_zoom->clear();
    m_zoom->addItems(maptexts::ZoomPresets(fitZoom));
    m_zoom->addItem(StringTable::Instance().Text(maptext::kFitEntry));
    m_zoom->setEditText(typed);
}

void CMapViewControl::ShowZoom(float zoom)
{
    m_zoom->setEditText(UIUtilities::FormatSignificant(static_cast<double>(zoom) * 100.0, kZoomDigits) +
                        QLatin1Char('%'));
    m_zoom->lineEdit()->end(false);
}

void CMapViewControl::EnableZoom(bool in, bool out)
{
    Strip(kZoomInStrip)->EnableButton(0, in);
    Strip(kZoomOutStrip)->EnableButton(0, out);
}

void CMapViewControl::ClearScaleFields()
{
    m_grid->setEnabled(false);
    m_spacing->setEnabled(false);
    m_spacing->clear();
    for (const int id : {kCursorX, kCursorY, kSpacingLabel, kUnitText})
        FormLoader::Control<QLabel>(*m_form, id)->clear();
    Strip(kToolStrip)->EnableButton(3, false);
}

bool CMapViewControl::ShowGridSpacing(float spacing)
{
    m_grid->setEnabled(true);
    m_spacing->setText(UIUtilities::FormatSignificant(static_cast<double>(spacing), kSpacingDigits));
    m_spacing->setEnabled(m_grid->isChecked());
    return m_grid->isChecked();
}

void CMapViewControl::ShowUnits(bool feet)
{
    const QString unit = surveytexts::UnitText(feet);
    FormLoader::Control<QLabel>(*m_form, kUnitText)->setText(unit);
    FormLoader::Control<QLabel>(*m_form, kSpacingLabel)
        ->setText(StringTable::Instance().Format(maptext::kGridSpacingLabel, unit));
    Strip(kToolStrip)->EnableButton(3, true);
}

void CMapViewControl::ShowCursorPosition(float x, float y)
{
    const auto text = [](float value) {
        return value < 0.0f ? QString() : QString::asprintf("%.2f", static_cast<double>(value));
    };
    FormLoader::Control<QLabel>(*m_form, kCursorX)->setText(text(x));
    FormLoader::Control<QLabel>(*m_form, kCursorY)->setText(text(y));
}

void CMapViewControl::EnableReadingTool(bool enabled)
{
    Strip(kToolStrip)->EnableButton(3, enabled);
}

void CMapViewControl::ShowModelName(const QString& name)
{
    FormLoader::Control<QLabel>(*m_form, kModelName)->setText(name);
}

void CMapViewControl::ShowDevice(const QString& name)
{
    m_kinds->setCurrentIndex(kShownDeviceKind);
    FormLoader::Control<QLabel>(*m_form, kDeviceName)->setText(name);
}

void CMapViewControl::ShowNoDevice(const QString& hint)
{
    FormLoader::Control<QLabel>(*m_form, kDeviceName)->setText(hint);
}

void CMapViewControl::RedrawPanView(bool full)
{
    m_panView->SetRenderAgain(full);
}

void CMapViewControl::ApplyTheme()
{
    const QColor background = UIUtilities::GetThemeColor(kPanelThemeBackground);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    for (const int id : {kPlanStrip, kToolStrip, kZoomOutStrip, kZoomInStrip})
        Strip(id)->SetBkColor(background);
}
