#pragma once
// One per session: serialises every write into an application callback together with the
// notify that follows, so two notifiers never mix their fields. Recursive, because an
// application may notify again or rebind from inside its notify.

#include <mutex>

namespace kestor {

using CallbackLock = std::recursive_mutex;

}  // namespace kestor
