#pragma once
// Xerces-C is initialised once per process and terminated once: every user holds a guard, the
// first guard initialises, the last one terminates. Hold one for as long as Xerces objects live.

#include <string>

namespace sarn::detail {

class XercesInit {
public:
    XercesInit();
    ~XercesInit();
    XercesInit(const XercesInit&) = delete;
    XercesInit& operator=(const XercesInit&) = delete;

    // False when initialisation failed; the parser must not be used then.
    bool ok() const { return ok_; }
    // The reason of a failed initialisation.
    const std::string& error() const { return error_; }

private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace sarn::detail
