/*
 * Keeps listener pointers in calling order and delivers an event by filling in the listener's own
 * fields and then calling it.
 */
#include "streams/ListenerList.h"

#include <algorithm>

namespace kestor {

void ListenerList::addFront(NotificationCallback* listener) {
    listeners_.insert(listeners_.begin(), listener);
}

void ListenerList::addBack(NotificationCallback* listener) {
    listeners_.push_back(listener);
}

void ListenerList::remove(NotificationCallback* listener) {
    std::erase(listeners_, listener);
}

void notifyListeners(const ListenerList& listeners, std::uintptr_t word1, std::uintptr_t word2) {
    // The loop walks the vector itself, so a listener must not add to or remove from this list
    // inside its notify: that would invalidate the iterators.
    for (NotificationCallback* listener : listeners) {
        if (listener == nullptr)
            continue;
        listener->type = NOTIFY_DATA;
        listener->code = 0;
        listener->setMsg(DATA_AVAILABLE_TEXT);
        listener->word1 = word1;
        listener->word2 = word2;
        listener->notify();
    }
}

}  // namespace kestor
