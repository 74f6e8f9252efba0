/*
 * Keeps one map from network id to category and carries it between the settings file and the
 * sensor session. Read merges the file's lists into the map and Write splits the map back into
 * them. A new mark goes into the map first and then to the session if one is open; marks set or
 * read without a session reach it through ApplyToSession, which hands over the whole map. Each id
 * has one category, so a later mark replaces an earlier one.
 */
#include "ports/CNetworkFilterSettings.h"

#include "session/SensorStatePorts.h"
#include "settings/GroupRegistration.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorDevices.h>

#include <charconv>
#include <vector>

CNetworkFilterSettings& CNetworkFilterSettings::GetInstance(BLocalSettings& store)
{
    return RegisteredGroup<CNetworkFilterSettings>(store, &BLocalSettings::GetNetworkFilterSettings,
                                                   &BLocalSettings::SetNetworkFilterSettings);
}

std::optional<std::uint64_t> CNetworkFilterSettings::ParseNetworkId(QStringView text)
{
    const QByteArray digits = text.trimmed().toLatin1();
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    // std::from_chars accepts no plus sign, so one is skipped here. A lone "+" and "+-5" keep
    // theirs and therefore fail below.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    if (begin == end)
        return std::nullopt;
    // Ids are written signed, so a station id (all high bits set) reads as a negative number;
    // an unsigned number up to 2^64 - 1 names the same id.
    std::int64_t asSigned = 0;
    auto result = std::from_chars(begin, end, asSigned);
    // The end test refuses trailing characters, so "12a" is no id. "-1" converts to 2^64 - 1, the
    // id with all bits set.
    if (result.ec == std::errc() && result.ptr == end)
        return static_cast<std::uint64_t>(asSigned);
    std::uint64_t asUnsigned = 0;
    // Reached for numbers above 2^63 - 1, which overflow the signed read. A minus sign is refused
    // here, so values below -2^63 give no id.
    result = std::from_chars(begin, end, asUnsigned);
    if (result.ec == std::errc() && result.ptr == end)
        return asUnsigned;
    return std::nullopt;
}

bool CNetworkFilterSettings::Read(const BXmlElement& root)
{
    const BXmlElement settings = root.GetChild(kElementName);
    // A file without this group is no failure; the marks already in the map stay.
    if (!settings)
        return true;
    for (const KeptList& list : kKeptLists) {
        const BXmlElement element = settings.GetChild(list.elementName);
        if (!element)
            continue;
        const BXmlNodeList devices = element.GetChildren(nullptr);
        for (int i = 0; i < devices.GetCount(); ++i) {
            const BXmlElement device = devices.GetItem(i);
            const QString text = device.GetText();
            const std::optional<std::uint64_t> id = device.IsNamed(kDeviceName) ? ParseNetworkId(text) : std::nullopt;
            if (!id) {
                BTraceLog(true, kTraceApplication)
                    .Trace("Network filter: skipped <%s>%s</%s> of %s.\n", device.GetName().toUtf8().constData(),
                           text.left(64).toUtf8().constData(), device.GetName().toUtf8().constData(),
                           list.elementName);
                continue;
            }
            // The lists are read in kKeptLists order, so an id found under both -6 and -3 ends as
            // -3.
            m_categories[*id] = list.category;
        }
    }
    return true;
}

bool CNetworkFilterSettings::Write(BXmlDocument& document)
{
    document.BeginElement(kElementName);
    for (const KeptList& list : kKeptLists) {
        document.BeginElement(list.elementName);
        for (const auto& [id, category] : m_categories) {
            // A mark whose category has no list is left out of the file but stays in the map.
            if (category == list.category)
                document.WriteInt64(static_cast<std::int64_t>(id), kDeviceName);
        }
        document.EndElement(list.elementName);
    }
    document.EndElement(kElementName);
    return true;
}

void CNetworkFilterSettings::SetNetworkCategory(const NetworkDevice& network, std::int32_t category)
{
    // The session classifies a network by its geigerId (for a BSS its MAC alone), not by the
    // record's uniqueId, which also holds when it was first seen and so changes each time.
    SetNetworkCategory(network.geigerId(), category);
}

void CNetworkFilterSettings::SetNetworkCategory(std::uint64_t networkId, std::int32_t category)
{
    // Stored before the session is looked up, so the mark is kept even when none is open.
    m_categories[networkId] = category;
    if (Kestor* session = holder().Session()) {
        const NetworkCategory mark(networkId, category);
        session->addNetworkCategories(&mark, 1);
    }
}

void CNetworkFilterSettings::ApplyToSession()
{
    Kestor* session = holder().Session();
    if (!session)
        return;
    std::vector<NetworkCategory> marks;
    marks.reserve(m_categories.size());
    for (const auto& [id, category] : m_categories)
        marks.emplace_back(id, category);
    // An empty map still makes this call, with a count of 0.
    session->setNetworkCategories(marks.data(), static_cast<int>(marks.size()));
}

SensorSessionHolder& CNetworkFilterSettings::holder() const
{
    // Resolved at each call, so constructing the group does not touch the program's holder.
    return m_holder ? *m_holder : SensorSessionHolder::Program();
}
