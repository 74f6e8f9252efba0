#pragma once
// A classifier of the live session: its template, whether it is wanted and loaded into the
// sensor, and its period and option.

#include <Sarn/SarnRecords.h>

#include "classifiers/ClassifierDefinition.h"
#include "classifiers/TemplateImage.h"

#include <optional>

namespace sarn::detail {

class ApiGuard;
class SensorSarn;

class SensorClassifier final : public Classifier {
public:
    SensorClassifier(SensorSarn& session, const ClassifierDefinition& definition);

    bool unload() override;
    bool load() override;
    bool setPeriod(unsigned secs) override;
    bool setOption(bool option) override;

    // The same with the session lock already held.
    bool loadLocked(ApiGuard& guard);
    bool unloadLocked(ApiGuard& guard);
    // Sends the whole template (ClassLoad, synchronous); true when the sensor loaded it.
    bool sendTemplate(ApiGuard& guard);

    SensorSarn& session;
    bool wanted = true;
    bool periodSet = false;
    bool optionSet = false;
    std::optional<TemplateImage> image;  // none when the body could not form a template

private:
    bool sendUpdate(ApiGuard& guard, bool unloading);
};

}  // namespace sarn::detail
