#pragma once
// The survey that locates one device on the floor plan, without a window: the plan's scale, the
// session's map manager (reached through an opener, so a test hands in its own), the reading
// spots, the estimated position and the probability map. The map view draws what it holds and
// shows the notices it returns; everything runs on the GUI thread.

#include "map/ProbabilityMap.h"

#include <Kestor/KestorParams.h>

#include <QPointF>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MapManagerObject;

// Opens a manager for the plan (the view passes its callback to the session); null when none.
using MapManagerOpener = std::function<MapManagerObject*(const MapManagerParams& params)>;

struct SurveySpot {
    QPointF image;  // where it is drawn (moves with a drag)
    int number = 0;
    QPointF plan;   // where its readings were taken, as the manager was told
};

struct MapScale {
    bool set = false;
    bool feet = true;  // the first scale dialog offers feet
    float distance = 0.0f;
    float unitsPerPixel = 0.0f;
    float gridSpacing = 0.0f;  // plan units
    QPointF lineStart;         // image pixels
    QPointF lineEnd;
    QSize image;               // the plan's size in image pixels when the scale was set
};

struct SurveyNotice {
    enum class Kind {
        ReadingFailed,  // refused or failed reading
        NoDevice,       // no device chosen to read
        NotLocatable,   // no manager covers the plan
        OutsidePlan,    // the estimated position lies off the plan
    };
    Kind kind;
    QPointF plan;  // OutsidePlan: the estimated position in plan units
};

// The session the map works in, for what it tells about choosing and reading a device: a live
// sensor whose device pane offers Find Device, a remote sensor (or one another console masters),
// whose pane offers none, an instant replay (the pane offers none, while a map manager of the live
// session still reads on the live sensor behind it), or no live sensor (play-back of a recording,
// no session).
enum class MapSession { ChoosesDevices, RemoteSensor, InstantReplay, NotLive };

class LocationSurvey {
public:
    // A twentieth of the plan's smaller side is the grid's spacing.
    static constexpr float kGridDivisions = 20.0f;
    static constexpr int kModelCount = 4;

    explicit LocationSurvey(MapManagerOpener opener);
    ~LocationSurvey();
    LocationSurvey(const LocationSurvey&) = delete;
    LocationSurvey& operator=(const LocationSurvey&) = delete;

    // Spots, positions and map gone, the manager ended, no scale; the followed device stays.
    void Clear();

    // The line from `lineStart` to `lineEnd` (image pixels, not the same point) is `distance`
    // long; false (nothing changed) for a line of no length or a distance not above 0.
    bool SetScale(float distance, bool feet, QPointF lineStart, QPointF lineEnd, QSize image);
    // A new manager for the scaled plan, handed the followed device; false when the session
    // gives none (the reading tool then stays disabled).
    bool OpenMapManager(int modelType);
    // The device to locate; the manager, when one exists, follows it at once.
    void AddDevice(std::uint64_t uniqueId);

    bool ReadingEnabled() const { return m_scale.set && m_manager != nullptr; }
    // Starts a reading at the image point and adds its spot, selected; a notice instead when the
    // manager refuses, none exists or no device was chosen.
    std::optional<SurveyNotice> BeginReading(QPointF image);
    bool ReadingRunning() const { return m_reading.has_value(); }
    enum class ReadingEnd { Accepted, Cancelled, Failed };
    // Accepted: the location follows. Otherwise the spot and its readings go and its number is
    // taken again by the next spot; a failure tells so.
    std::optional<SurveyNotice> FinishReading(ReadingEnd end);

    void SelectSpot(int index);
    // The selected spot, removed with its readings at the plan point they were taken at.
    std::optional<SurveyNotice> DeleteSelected();
    // The selected spot is drawn at the new image point; its readings stay where they were taken.
    void MoveSelected(QPointF image);
    // Asks the manager for the followed device's position and probability map again.
    std::optional<SurveyNotice> UpdateLocation();

    QPointF ImageToPlan(QPointF image) const;
    QPointF PlanToImage(QPointF plan) const;

    const MapScale& Scale() const { return m_scale; }
    MapManagerObject* Manager() const { return m_manager; }
    std::uint64_t Device() const { return m_device; }
    const std::vector<SurveySpot>& Spots() const { return m_spots; }
    int Selected() const { return m_selected; }
    int NextNumber() const { return m_nextNumber; }
    const std::vector<QPointF>& Positions() const { return m_positions; }  // image pixels
    const std::optional<ProbabilityMap>& Map() const { return m_map; }
    // Changes whenever the position or the map may have changed: the layer drawn from the map is
    // kept while it stays.
    unsigned LocationGeneration() const { return m_generation; }

private:
    void EndManager();
    void RemoveSpot(int index);
    void ClearLocation();

    MapManagerOpener m_opener;
    MapManagerObject* m_manager = nullptr;
    std::uint64_t m_device = 0;
    MapScale m_scale;
    std::vector<SurveySpot> m_spots;
    int m_nextNumber = 1;
    int m_selected = -1;
    std::optional<QPointF> m_reading;  // the plan point of the running reading
    std::vector<QPointF> m_positions;
    std::optional<ProbabilityMap> m_map;
    unsigned m_generation = 0;
};
