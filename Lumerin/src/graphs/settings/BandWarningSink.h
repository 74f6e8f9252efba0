#pragma once
// Where graph settings report that a loaded band is not monitored or that a loaded range lay
// outside its band. The spectrum view installs itself and shows one deferred warning however
// many settings ask; settings never reach a widget. Without a sink the request is dropped.

class BandWarningSink {
public:
    virtual ~BandWarningSink() = default;
    virtual void ShowBandWarning() = 0;

    // Borrowed; it must stay alive until it is replaced. Returns the sink it replaces.
    static BandWarningSink* Install(BandWarningSink* sink);
    static BandWarningSink* Installed();
    // Asks the installed sink, if any.
    static void Request();
};
