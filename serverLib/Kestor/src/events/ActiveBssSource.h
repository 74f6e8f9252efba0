#pragma once
// A BSS source whose active records can be read in place: a reader that only wants the
// networks that are up need not copy the retired ones, which pile up over a long session.

#include <Kestor/KestorDevices.h>

#include <functional>

namespace kestor {

using BssVisitor = std::function<void(const Bss&)>;

class ActiveBssSource {
public:
    // Calls visit for every record that is not retired, in the order cpyBss gives them, with
    // the source's lock held: visit must not wait for anything that may hold that lock.
    virtual void forEachActiveBss(const BssVisitor& visit) = 0;

protected:
    ~ActiveBssSource() = default;
};

}  // namespace kestor
