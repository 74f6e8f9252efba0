/*
 * Gives the pane's tests one set of known data: StockSession fills a fake session with category
 * names and three classifiers, and two factories build network and interferer records. A record
 * refers to this data by number alone, the category in a network and the templateId in an
 * interferer. The numbers passed to the factories therefore have to match what StockSession put in
 * the session.
 */
#pragma once
// What the pane's tests share: a fake session that names the categories and knows the
// classifiers, and records made to measure.

#include "common/DeviceRecordBuilders.h"
#include "common/FakeKestor.h"

#include "texts/DeviceTextSources.h"

#include <memory>

namespace panetest {

inline constexpr std::uint32_t kNetworkClassifier = 40;  // S > C > N, shown as a network
inline constexpr std::uint32_t kSingleClassifier = 41;   // S > C, one device
inline constexpr std::uint32_t kFindableClassifier = 42;  // "Jammers", findable
// StockSession adds no classifier with this number, so a device made with it refers to one the
// session does not list.
inline constexpr std::uint32_t kUnknownClassifier = 99;

// The session's category names and the tests' classifiers.
inline void StockSession(testcommon::FakeKestor& session)
{
    auto& canned = session.canned;
    canned.categoryNames = {{-7, u"Wi-Fi APs (Known)"}, {-6, u"Wi-Fi APs (In-Network)"},
                            {-3, u"Wi-Fi APs (Unknown)"}, {-2, u"Ad-hoc"}, {-5, u"Analog Video"}};
    kestor::Classifier network = testcommon::MakeClassifier(kNetworkClassifier, u"Headset", u"C");
    testcommon::SetRecordText(network.supercategory, u"S");
    testcommon::SetRecordText(network.networkLabel, u"N");
    network.displayNetwork = 1;
    kestor::Classifier single = testcommon::MakeClassifier(kSingleClassifier, u"microwave", u"C");
    testcommon::SetRecordText(single.supercategory, u"S");
    kestor::Classifier findable = testcommon::MakeClassifier(kFindableClassifier, u"Jammer", u"Jammers");
    findable.findable = 1;
    canned.classifiers = {network, single, findable};
}

class PaneSession {
public:
    PaneSession() { StockSession(session); }

    // The result points at the session member, so it must not be used after this object is gone.
    DeviceTextSources Sources() { return DeviceTextSources{&session, nullptr}; }

    ::testing::NiceMock<testcommon::FakeKestor> session;
};

inline std::unique_ptr<Bss> Network(std::string_view ssid, std::uint8_t tail, int category, int active = 1)
{
    auto record = std::make_unique<Bss>(testcommon::MakeBss(ssid, tail));
    record->category = category;
    record->active = active;
    return record;
}

// The instance serves twice, as the id given to MakeInterferer and, narrowed to int, as the
// instance number.
inline std::unique_ptr<Interferer> Device(std::uint64_t instance, std::uint32_t classifier, int transmitters,
                                          int active = 1)
{
    auto record = std::make_unique<Interferer>(testcommon::MakeInterferer(instance));
    record->templateId = static_cast<int>(classifier);
    record->transmitterCount = transmitters;
    record->instanceNumber = static_cast<int>(instance);
    record->active = active;
    // Resets the whole array, not just the first transmitterCount slots.
    for (int i = 0; i < Interferer::MAX_TRNSMIT_CNT; ++i)
        record->transmitters[i].kind = 0;
    return record;
}

}  // namespace panetest
