/*
 * Holds the alert switches, thresholds and selected security categories as one settings group and
 * carries them to and from XML. The integers sit in one array that shares its index with
 * kValueKeys, so the constructor, Read and Write walk both together. CreateInstance registers the
 * group in a store and installs it as the alert defaults port; GetInstance finds it again through
 * the store. A flag records whether the categories are already settled, so Read has to run before
 * SelectDefaultCategories for a saved choice to win.
 */
#include "alerts/CAlertSettings.h"

#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "settings/GroupRegistration.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <algorithm>

namespace {

constexpr const char* kSelectedCategoriesName = "SelectedCategories";
constexpr const char* kCategoryIdName = "CategoryId";

// The two classes each declare this number; the build stops if they drift apart.
static_assert(CAlertSettings::kSensorTypeWifi == BSensorStateMachine::kSensorTypeWifi);

std::int32_t machineSensorType()
{
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    return machine ? machine->GetSensorType() : BSensorStateMachine::kSensorTypeUnknown;
}

}  // namespace

// Keys keep the file's spelling ("TotalDutyCyle..."): files already written rely on it.
const std::array<CAlertSettings::ValueKey, CAlertSettings::kValueCount> CAlertSettings::kValueKeys = {{
    {"IsChannelAlertEnabled", 0},
    {"IsChannelAlertOnBssEnabled", 0},
    {"IsDeviceAlertEnabled", 0},
    {"IsDeviceAlertOnBssEnabled", 0},
    {"IsSpectrumAlertEnabled", 0},
    {"TotalDutyCyleHighThreshold", 50},
    {"TotalDutyCyleLowThreshold", 25},
    {"InterfererDutyCycleHighThreshold", 50},
    {"InterfererDutyCycleLowThreshold", 25},
    {"BssMaxPwrHighThreshold", -88},
    {"BssMaxPwrLowThreshold", -80},
    {"IntfMaxPwrHighThreshold", -65},
    {"IntfMaxPwrLowThreshold", -75},
    {"SNRInChViewHighThreshold", 10},
    {"SNRInChViewLowThreshold", 20},
    {"TrustedAPCountThreshold", 2},
    {"KnownAPCountThreshold", 5},
    {"UnknownAPCountThreshold", 1},
    {"AdHocCountThreshold", 1},
    {"InterfererCountThreshold", 1},
    {"BssIntfPwrRatioHighThreshold", 10},
    {"BssIntfPwrRatioLowThreshold", 20},
    {"TotalChannelUtilizationHighThreshold", 50},
    {"TotalChannelUtilizationLowThreshold", 25},
    {"IntfChannelUtilizationHighThreshold", 50},
    {"IntfChannelUtilizationLowThreshold", 25},
    {"IsSecurityAlertEnabled", 0},
}};

// Hands over the function itself rather than its result, so the sensor type need not be known when
// the group is built.
CAlertSettings::CAlertSettings() : m_sensorType(machineSensorType)
{
    for (std::size_t i = 0; i < kValueCount; ++i)
        m_values[i] = kValueKeys[i].defaultValue;
}

CAlertSettings::~CAlertSettings()
{
    // Only the group still installed clears the port; one that has been replaced must not remove
    // its successor.
    if (AlertDefaultsPort::Installed() == this)
        AlertDefaultsPort::Install(nullptr);
}

CAlertSettings& CAlertSettings::CreateInstance(BLocalSettings& store)
{
    CAlertSettings& group =
        RegisteredGroup<CAlertSettings>(store, &BLocalSettings::GetAlertSettings, &BLocalSettings::SetAlertSettings);
    AlertDefaultsPort::Install(&group);
    return group;
}

CAlertSettings& CAlertSettings::CreateInstance()
{
    return CreateInstance(BLocalSettings::GetInstance());
}

CAlertSettings* CAlertSettings::GetInstance(const BLocalSettings& store)
{
    // Null when the store holds no group or one of another type, so callers must check.
    return dynamic_cast<CAlertSettings*>(store.GetAlertSettings());
}

CAlertSettings* CAlertSettings::GetInstance()
{
    return GetInstance(BLocalSettings::GetInstance());
}

// A missing alert element is no failure: the values stay as they were and the result is still
// true.
bool CAlertSettings::Read(const BXmlElement& root)
{
    const BXmlElement settings = root.GetChild(kElementName);
    if (!settings)
        return true;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        QString text;
        // An absent or empty entry keeps the current value, which in a fresh group is the default.
        if (settings.ReadString(text, kValueKeys[i].key) && !text.isEmpty())
            settings.ReadInt(m_values[i], kValueKeys[i].key);
    }
    if (const BXmlElement categories = settings.GetChild(kSelectedCategoriesName)) {
        const BXmlNodeList children = categories.GetChildren(nullptr);
        if (children.GetCount() > 0) {
            m_selectedCategories.clear();
            for (int i = 0; i < children.GetCount(); ++i) {
                std::int32_t id = 0;
                children.GetItem(i).ReadInt(id, nullptr);
                m_selectedCategories.push_back(id);
            }
        }
        // Set even for an element without children, so a saved choice of no categories is not
        // replaced by the defaults. In that case the list itself is left as it stands.
        m_categoriesLoaded = true;
    }
    return true;
}

bool CAlertSettings::Write(BXmlDocument& document)
{
    document.BeginElement(kElementName);
    for (std::size_t i = 0; i < kValueCount; ++i)
        document.WriteInt(m_values[i], kValueKeys[i].key);
    // Opened even when no category is selected, because Read takes its presence as the sign that a
    // choice was made.
    document.BeginElement(kSelectedCategoriesName);
    for (std::int32_t id : m_selectedCategories)
        document.WriteInt(id, kCategoryIdName);
    document.EndElement(kSelectedCategoriesName);
    document.EndElement(kElementName);
    return true;
}

bool CAlertSettings::IsCategorySelected(std::int32_t categoryId) const
{
    return std::find(m_selectedCategories.begin(), m_selectedCategories.end(), categoryId) !=
           m_selectedCategories.end();
}

int CAlertSettings::GetSecurityAlertLevel(std::int32_t categoryId) const
{
    return IsCategorySelected(categoryId) && IsSecurityAlertEnabled() ? kLevelHigh : kLevelNone;
}

void CAlertSettings::ClearSelectedCategories()
{
    m_selectedCategories.clear();
    // Marks the empty list as deliberate; otherwise SelectDefaultCategories would fill it again.
    m_categoriesLoaded = true;
}

void CAlertSettings::SelectDefaultCategories()
{
    if (m_categoriesLoaded)
        return;
    // The flag stays unset, so a later call works the defaults out afresh and can pick up the
    // jammer category once a session exists.
    m_selectedCategories = DefaultCategoryIds();
}

std::vector<std::int32_t> CAlertSettings::DefaultCategoryIds()
{
    std::vector<std::int32_t> ids{kDefaultCategoryId};
    BKestorPtr session;
    if (!session)
        return ids;
    // The jammer category's id is looked up by kind in the session; without a session or a match,
    // the fixed default id stands alone.
    if (const kestor::DeviceCategory* jammers = session->findDeviceCategory(kJammerCategoryKind))
        ids.push_back(static_cast<std::int32_t>(jammers->id));
    return ids;
}
