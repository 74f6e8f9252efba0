/*
 * Fills the summary form for one device and opens its detail dialog on request. The constructor
 * takes the power and activity level from the record, then sets up texts, bars and picture in
 * turn. The detail dialog is a member built along with the summary, so each click on the button
 * reopens the same one. Controls are looked up by id and skipped when the form lacks them, which
 * lets both templates share this code.
 */
#include "classifier/ui/CClassifierSummaryDialog.h"

#include "classifier/SummaryFigures.h"
#include "classifier/ui/CProgressCtrlMultiColor.h"
#include "ui/controls/BLogFont.h"
#include "ui/controls/CQvGroupBox.h"
#include "ui/forms/LanguageResources.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <array>

namespace {

constexpr int kSummaryNameStatic = 2070;
constexpr int kSummaryActivityBar = 1000;
constexpr int kSummaryPowerBar = 1003;
constexpr int kSummaryPicture = 1002;
constexpr int kSummaryBoldStatic = 2075;
constexpr int kSummaryChannelStatic = 2078;
// The order matters: InitControls picks each box's colours by its place in this array.
constexpr std::array<int, 3> kSummaryGroupBoxes = {2071, 2072, 2074};
constexpr int kSummaryPowerStatic = 1010;
constexpr int kSummaryTypeTitle = 1153;
constexpr int kSummaryTypeDescription = 1154;
constexpr int kSummaryDetailsButton = 1014;

constexpr int kBoldPixels = 16;
constexpr int kGroupTitleHeight = 120;  // tenths of a point
constexpr int kGroupLineWidth = 2;

constexpr int kActivitySegments = 5;
// Equal to the segment count, so each activity level lights exactly one more segment.
constexpr int kActivityTop = 5;
constexpr int kPowerSegments = 20;
// The range of 100 over 20 segments makes each segment 5 dBm wide.
constexpr int kPowerBottom = -120;
constexpr int kPowerTop = -20;
const QColor kGreen(0, 232, 0);
const QColor kOrange(240, 208, 64);
const QColor kRed(240, 0, 0);
constexpr int kActivityOrange = 2;
constexpr int kActivityRed = 4;
constexpr int kPowerOrange = -88;
constexpr int kPowerRed = -73;

float AveragePowerOf(const ClassifiedDevice& device)
{
    // The generic lambda is instantiated for each alternative of the variant, so every record type
    // must offer getAvgPower with the same return type.
    return std::visit([](const auto& record) { return record.getAvgPower(); }, device);
}

}  // namespace

CClassifierSummaryDialog::CClassifierSummaryDialog(const ClassifiedDevice& device, int transmitterIndex,
                                                   QWidget* parent, const DeviceTextSources& sources)
    : CClassifierDialog(device, std::holds_alternative<Interferer>(device) ? kInterfererTemplate : kBssTemplate,
                        parent, sources),
      m_averagePower(AveragePowerOf(device)),
      m_activityLevel(classifier::ActivityLevel(device)),
      m_details(device, transmitterIndex, parent, sources)
{
    InitControls();
    InitBars();
    // The picture ids must be set before PlacePicture, which returns at once when there are none.
    SetBitmapList(classifier::TypeBitmapIds(TypeKey()));
    PlacePicture();
    if (auto* details = Control<QPushButton>(kSummaryDetailsButton)) {
        // The screen height is read at the click, so a resolution changed since construction
        // counts.
        connect(details, &QPushButton::clicked, this,
                [this] { OpenDetails(QGuiApplication::primaryScreen()->geometry().height()); });
    }
}

void CClassifierSummaryDialog::InitControls()
{
    QFont bold = font();
    // A size in pixels does not follow the screen's font scaling, unlike one in points.
    bold.setPixelSize(kBoldPixels);
    bold.setWeight(QFont::Bold);
    for (const int id : {kSummaryNameStatic, kSummaryBoldStatic}) {
        if (auto* label = Control<QLabel>(id))
            label->setFont(bold);
    }

    // 120 tenths of a point make a 12 point title.
    const BLogFont titleFont(kGroupTitleHeight, BLogFont::kWeightBold, true, QStringLiteral("Times New Roman"));
    const QColor text = palette().color(QPalette::WindowText);
    for (const int id : kSummaryGroupBoxes) {
        auto* box = Control<CQvGroupBox>(id);
        if (box == nullptr)
            continue;
        // The form names the frame's title as a property of its own.
        box->SetTitle(box->property("title").toString(), false);
        box->SetTitleFont(titleFont);
        box->SetTitleColor(text, false);
        if (id == kSummaryGroupBoxes[0])
            box->SetColors(QColor(), QColor(), true);
        else if (id == kSummaryGroupBoxes[1])
            box->SetColors(text, QColor(), false);
        else
            box->SetColors(text, text, true);
        box->SetFrameStyle(CQvGroupBox::kFrameSingle);
        box->setEnabled(true);
        box->SetLineWidth(kGroupLineWidth);
    }

    SetControlText(kSummaryPowerStatic, classifier::PowerText(m_averagePower));
    SetControlText(kSummaryNameStatic, m_description.name);
    SetControlText(kSummaryTypeTitle, m_description.typeTitle);
    SetControlText(kSummaryTypeDescription, m_description.typeDescription);
    SetControlText(kSummaryChannelStatic, m_description.channelText);
    if (auto* description = Control<QLabel>(kSummaryTypeDescription))
        description->setWordWrap(true);
}

void CClassifierSummaryDialog::InitBars()
{
    if (auto* activity = Control<CProgressCtrlMultiColor>(kSummaryActivityBar)) {
        activity->SetSegmentCount(kActivitySegments);
        // The range comes before the position: in the initial range of 0 to 1, a level of 3 would
        // be held at 1 and stay there.
        activity->SetRange(0, kActivityTop);
        activity->SetColor(0, kGreen);
        // Colours go by a segment's upper value, which here is its number counted from 1. The
        // first segment is green, the second and third are orange, the fourth and fifth red.
        activity->SetColor(kActivityOrange, kOrange);
        activity->SetColor(kActivityRed, kRed);
        activity->SetPos(m_activityLevel);
    }
    if (auto* power = Control<CProgressCtrlMultiColor>(kSummaryPowerBar)) {
        power->SetSegmentCount(kPowerSegments);
        power->SetRange(kPowerBottom, kPowerTop);
        // The model's default threshold at 0 stays in its map but lies above every segment of this
        // range, so its dark red is not seen.
        power->SetColor(kPowerBottom, kGreen);
        // A network's bar stays green.
        if (IsInterferer()) {
            // Segments 0 to 5 end at -90 or below and stay green, 6 to 8 end at -85 to -75 and
            // turn orange, and from segment 9, ending at -70, they are red. A power of -70 lights
            // ten: six green, three orange, one red.
            power->SetColor(kPowerOrange, kOrange);
            power->SetColor(kPowerRed, kRed);
        }
        // A power that is not a number lights nothing.
        power->SetPos(classifier::PowerBarPosition(m_averagePower).value_or(kPowerBottom));
    }
}

QSize CClassifierSummaryDialog::SetBitmapList(const std::vector<int>& ids)
{
    if (auto* picture = Control<QLabel>(kSummaryPicture))
        picture->clear();
    m_bitmapIds = ids;
    // ShowBitmap uses the index without a range check, so it must go back to 0 whenever the list
    // is replaced.
    m_bitmapIndex = 0;
    return ShowBitmap();
}

QSize CClassifierSummaryDialog::ShowBitmap()
{
    auto* picture = Control<QLabel>(kSummaryPicture);
    if (picture == nullptr)
        return {};
    // Hiding the label also covers a type key that has no entry in the picture table.
    if (m_bitmapIds.empty()) {
        picture->hide();
        return {};
    }
    const QPixmap bitmap(LanguageResources::Current().BitmapPath(m_bitmapIds[m_bitmapIndex]));
    picture->setPixmap(bitmap);
    picture->show();
    return bitmap.size();
}

void CClassifierSummaryDialog::PlacePicture()
{
    auto* picture = Control<QLabel>(kSummaryPicture);
    if (picture == nullptr || m_bitmapIds.empty())
        return;
    const QSize size = ShowBitmap();
    // A bitmap that could not be loaded is 0 by 0, and the label then keeps its size. The invalid
    // default QSize cannot arrive here, since its two causes were ruled out above.
    if (size.width() == 0 || size.height() == 0)
        return;
    const QRect placed = classifier::CentredPictureRect(picture->geometry(), size);
    // A fixed size keeps a layout from stretching or squeezing the label afterwards.
    picture->setFixedSize(placed.size());
}

void CClassifierSummaryDialog::OpenDetails(int desktopHeight)
{
    // The offset is applied in the detail dialog's show event, so it must be set before exec,
    // which returns only when that dialog closes. A height of 1080 gives (160, 120).
    m_details.SetPlacementOffset(classifier::DetailPlacementOffset(desktopHeight));
    m_details.exec();
}
