#pragma once
// The settings of one trace of a graph window: whether it is shown (and its stream open) and
// what it shows. Each kind derives its trace class, names the element the trace is saved in
// and sets its default trace type.

#include <cstdint>

class BXmlDocument;
class BXmlElement;

class CPlotTraceSettings {
public:
    CPlotTraceSettings() = default;
    virtual ~CPlotTraceSettings() = default;
    CPlotTraceSettings(const CPlotTraceSettings&) = delete;
    CPlotTraceSettings& operator=(const CPlotTraceSettings&) = delete;

    // Reads "IsOn" and "TraceType" from the trace's element (its name is not checked); absent
    // keys keep their values.
    virtual void Load(const BXmlElement& element);
    // Writes "IsOn" and "TraceType" into the element open in the document.
    virtual void Save(BXmlDocument& document) const;

    bool IsOn() const { return m_isOn; }
    void SetOn(bool on) { m_isOn = on; }
    std::int16_t GetTraceType() const { return m_traceType; }
    void SetTraceType(std::int16_t type) { m_traceType = type; }
    // Points of the trace's current data, set by the window; not saved.
    std::int32_t GetPointCount() const { return m_pointCount; }
    void SetPointCount(std::int32_t count) { m_pointCount = count; }

protected:
    // Save inside an element of that name: what every kind's trace class does.
    void SaveInElement(BXmlDocument& document, const char* element) const;

private:
    bool m_isOn = false;
    std::int16_t m_traceType = 0;
    std::int32_t m_pointCount = 0;
};
