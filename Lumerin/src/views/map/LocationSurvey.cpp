/*
 * Holds the state of a survey that locates one device on a plan image. SetScale ties image pixels
 * to plan units, OpenMapManager needs that scale to size its manager, and BeginReading needs both.
 * FinishReading closes what BeginReading opened, either keeping the spot or undoing it. Accepted
 * and deleted spots lead to UpdateLocation, which replaces the position and the map with the
 * manager's current answer.
 */
#include "map/LocationSurvey.h"

#include "map/MapGeometry.h"

#include <Kestor/KestorBuffers.h>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <utility>

LocationSurvey::LocationSurvey(MapManagerOpener opener) : m_opener(std::move(opener)) {}

LocationSurvey::~LocationSurvey()
{
    EndManager();
}

// The member is already null when shutdown runs, so a later call, such as the destructor's after
// Clear, returns at once.
void LocationSurvey::EndManager()
{
    if (m_manager == nullptr)
        return;
    // shutdown frees the manager; close would only stop its engine.
    std::exchange(m_manager, nullptr)->shutdown();
}

void LocationSurvey::Clear()
{
    m_spots.clear();
    m_nextNumber = 1;
    m_selected = -1;
    m_reading.reset();
    ClearLocation();
    EndManager();
    // The choice of feet outlives the reset; the rest of the scale returns to its defaults.
    const bool feet = m_scale.feet;
    m_scale = MapScale{};
    m_scale.feet = feet;
}

bool LocationSurvey::SetScale(float distance, bool feet, QPointF lineStart, QPointF lineEnd, QSize image)
{
    const double length = QLineF(lineStart, lineEnd).length();
    // Written as negated comparisons so that NaN is refused too.
    if (!(length > 0.0) || !(distance > 0.0f) || !std::isfinite(distance))
        return false;
    m_scale.set = true;
    m_scale.feet = feet;
    m_scale.distance = distance;
    // A 200 pixel line said to be 50 long gives 0.25 units per pixel; an 800 x 600 image then gets
    // a grid spacing of 600 * 0.25 / 20 = 7.5 units.
    m_scale.unitsPerPixel = static_cast<float>(distance / length);
    m_scale.lineStart = lineStart;
    m_scale.lineEnd = lineEnd;
    m_scale.image = image;
    m_scale.gridSpacing =
        static_cast<float>(std::min(image.width(), image.height())) * m_scale.unitsPerPixel / kGridDivisions;
    return true;
}

bool LocationSurvey::OpenMapManager(int modelType)
{
    // The old manager goes first, so after a failure none is left and ReadingEnabled is false.
    EndManager();
    if (!m_scale.set || !m_opener)
        return false;
    MapManagerParams params;
    params.width = m_scale.image.width() * static_cast<double>(m_scale.unitsPerPixel);
    params.height = m_scale.image.height() * static_cast<double>(m_scale.unitsPerPixel);
    params.units = m_scale.feet ? 0 : 1;
    params.modelType = modelType;
    m_manager = m_opener(params);
    // Device 0 stands for none chosen. A device chosen before the manager existed is handed over
    // here, a later one by AddDevice.
    if (m_manager != nullptr && m_device != 0)
        m_manager->addDevice(m_device);
    return m_manager != nullptr;
}

void LocationSurvey::AddDevice(std::uint64_t uniqueId)
{
    m_device = uniqueId;
    if (m_manager != nullptr)
        m_manager->addDevice(uniqueId);
}

std::optional<SurveyNotice> LocationSurvey::BeginReading(QPointF image)
{
    if (!ReadingEnabled())
        return SurveyNotice{SurveyNotice::Kind::NotLocatable, {}};
    if (m_device == 0)
        return SurveyNotice{SurveyNotice::Kind::NoDevice, {}};
    const QPointF plan = ImageToPlan(image);
    const MapLocation location{plan.x(), plan.y()};
    if (!m_manager->startMapReading(&location))
        return SurveyNotice{SurveyNotice::Kind::ReadingFailed, {}};
    // Stored only after the manager has accepted, so a refusal leaves spots, numbers and selection
    // as they were.
    m_reading = plan;
    m_spots.push_back(SurveySpot{image, m_nextNumber++, plan});
    m_selected = static_cast<int>(m_spots.size()) - 1;
    return std::nullopt;
}

std::optional<SurveyNotice> LocationSurvey::FinishReading(ReadingEnd end)
{
    if (!m_reading)
        return std::nullopt;
    // Emptied before anything else, so a second call for the same reading does nothing.
    const QPointF plan = *std::exchange(m_reading, std::nullopt);
    if (end == ReadingEnd::Accepted)
        return UpdateLocation();
    // Nothing else ran while the reading's modal dialog was up: its spot is the last one.
    RemoveSpot(static_cast<int>(m_spots.size()) - 1);
    if (m_manager != nullptr) {
        m_manager->stopMapReading();
        m_manager->removeReadings(plan.x(), plan.y());
    }
    // If spot 5 is dropped, the next number goes from 6 back to 5. DeleteSelected gives no number
    // back, so deleting 2 of 1, 2, 3 still makes the next one 4.
    --m_nextNumber;
    if (end == ReadingEnd::Failed)
        return SurveyNotice{SurveyNotice::Kind::ReadingFailed, {}};
    return std::nullopt;
}

void LocationSurvey::SelectSpot(int index)
{
    m_selected = index >= 0 && index < static_cast<int>(m_spots.size()) ? index : -1;
}

void LocationSurvey::RemoveSpot(int index)
{
    if (index < 0 || index >= static_cast<int>(m_spots.size()))
        return;
    m_spots.erase(m_spots.begin() + index);
    // The index stays unless it ran off the end: deleting index 1 of 4 selects the spot that moved
    // into 1, deleting index 3 selects 2, and deleting the sole spot gives -1.
    if (m_selected >= static_cast<int>(m_spots.size()))
        m_selected = static_cast<int>(m_spots.size()) - 1;
}

std::optional<SurveyNotice> LocationSurvey::DeleteSelected()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_spots.size()))
        return std::nullopt;
    // Copied before the spot is erased. The plan point is used because a drag changes the image
    // point, and the manager knows the readings by where they were taken.
    const QPointF plan = m_spots[static_cast<std::size_t>(m_selected)].plan;
    RemoveSpot(m_selected);
    if (m_manager != nullptr)
        m_manager->removeReadings(plan.x(), plan.y());
    return UpdateLocation();
}

void LocationSurvey::MoveSelected(QPointF image)
{
    if (m_selected >= 0 && m_selected < static_cast<int>(m_spots.size()))
        m_spots[static_cast<std::size_t>(m_selected)].image = image;
}

void LocationSurvey::ClearLocation()
{
    m_positions.clear();
    m_map.reset();
    // Counted up even if the next answer turns out the same, so a layer drawn for the old number
    // is dropped.
    ++m_generation;
}

std::optional<SurveyNotice> LocationSurvey::UpdateLocation()
{
    ClearLocation();
    if (m_spots.empty() || m_manager == nullptr)
        return std::nullopt;
    std::optional<SurveyNotice> notice;
    MapLocation location;
    double power = 0.0;
    if (m_manager->getDeviceLocation(m_device, &location, &power)) {
        const QPointF plan(location.x, location.y);
        const QPointF image = PlanToImage(plan);
        const QPoint truncated(static_cast<int>(image.x()), static_cast<int>(image.y()));
        if (QRect(QPoint(0, 0), m_scale.image).contains(truncated))
            m_positions.push_back(image);
        else
            notice = SurveyNotice{SurveyNotice::Kind::OutsidePlan, plan};
    }
    // Fetched whether or not a position was found.
    m_map = probabilitymap::Fetch(*m_manager, m_device);
    return notice;
}

QPointF LocationSurvey::ImageToPlan(QPointF image) const
{
    return mapgeometry::ImageToPlan(image, m_scale.image.height(), m_scale.unitsPerPixel);
}

QPointF LocationSurvey::PlanToImage(QPointF plan) const
{
    // Divides by unitsPerPixel, which is 0 until a scale is set. UpdateLocation gets here only
    // with a manager, and a manager needs a scale.
    return mapgeometry::PlanToImage(plan, m_scale.image, m_scale.unitsPerPixel);
}
