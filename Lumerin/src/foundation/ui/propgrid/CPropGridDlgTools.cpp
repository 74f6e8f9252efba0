/*
 * Builds the tool strip from two bitmaps and a list of tool indexes, then turns its clicks into
 * listener codes. The constructor registers the strip's class, which has to happen before Create
 * loads the form. A missing strip or bitmap makes OnInitDialog fail, and so Create too.
 */
#include "ui/propgrid/CPropGridDlgTools.h"

#include "support/Trace.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/LanguageResources.h"
#include "ui/propgrid/CPropGridDlgListener.h"
#include "ui/propgrid/PropGrid.h"

#include <QImage>

namespace {
// The strip's layout: image width, image height, highlight padding, margin.
constexpr int kButtonWidth = 18;
constexpr int kImageHeight = 17;
constexpr int kHighlightPadding = 1;
constexpr int kMargin = 2;
// Tool tips of tools 0 to 4.
const QList<int> kToolTipIds = {749, 808, 809, 810, 811};

QImage LoadBitmap(int bitmapId)
{
    const QImage image(LanguageResources::Current().BitmapPath(bitmapId));
    // QImage is null when the file is missing or cannot be read, so both cases are traced here.
    if (image.isNull()) {
        BTraceLog(true, kTraceApplication).Trace("Bitmap %d is missing.\n", bitmapId);
    }
    return image;
}
}  // namespace

CPropGridDlgTools::CPropGridDlgTools(CPropGridDlgListener* listener) : CPropGridDlg(kTemplate, listener)
{
    // Form 797 names the strip by its class.
    FormLoader::RegisterClass<CToolCtrl>(QStringLiteral("CToolCtrl"));
}

bool CPropGridDlgTools::OnInitDialog(QWidget& form)
{
    m_strip = Control<CToolCtrl>(form, kToolStrip);
    // Both bitmaps are loaded before the check, so one attempt traces everything that is missing.
    const QImage normal = LoadBitmap(kNormalBitmap);
    const QImage disabled = LoadBitmap(kDisabledBitmap);
    if (m_strip == nullptr || normal.isNull() || disabled.isNull()) {
        return false;
    }
    m_strip->SetMetrics(kButtonWidth, kImageHeight, kHighlightPadding, kMargin);
    m_strip->SetImages(normal, disabled, kToolTipIds, false, false);
    QList<int> tools;
    for (int tool = 0; tool < propgrid::kToolCount; ++tool) {
        tools.append(tool);
    }
    // All tools start with the stored m_enabled, which carries a SetReadOnly made before the form
    // existed.
    m_strip->AddButtons(tools, QList<bool>(propgrid::kToolCount, m_enabled));
    // Create puts the grid's value colour into this palette before it loads the form.
    m_strip->SetBkColor(palette().color(QPalette::Window));
    connect(m_strip, &CToolCtrl::clicked, this, [this](int tool) {
        if (CPropGridDlgListener* listener = Listener()) {
            // Tool 3 is reported as kFirstTool + 3.
            listener->OnButtonClicked(propgrid::kFirstTool + tool);
        }
    });
    return true;
}

void CPropGridDlgTools::LayOut(const QSize& size)
{
    m_strip->setGeometry(0, 0, size.width(), size.height());
}

void CPropGridDlgTools::SetReadOnly(bool readOnly)
{
    // Stores the inverse of read-only, the only state this form keeps.
    Keep(m_enabled, !readOnly, [this] {
        for (int tool = 0; tool < propgrid::kToolCount; ++tool) {
            m_strip->EnableButton(tool, m_enabled);
        }
    });
}
