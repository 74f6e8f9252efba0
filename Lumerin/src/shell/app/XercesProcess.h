#pragma once
// Keeps Xerces-C initialised while the application object lives (the settings file and the
// band definitions are read with it). Xerces counts its initialisations, so the protocol
// library's own use nests inside this one.
class XercesProcess {
public:
    XercesProcess();
    ~XercesProcess();
    XercesProcess(const XercesProcess&) = delete;
    XercesProcess& operator=(const XercesProcess&) = delete;
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};
