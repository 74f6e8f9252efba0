#pragma once
// The listeners of a stream, in the order they are told. The list does not own them; the class
// that keeps a list guards it with its own lock, held for the whole of notifyListeners so that
// a removed listener is never called afterwards.

#include <Kestor/KestorCallbacks.h>

#include <cstdint>
#include <vector>

namespace kestor {

class ListenerList {
public:
    using const_iterator = std::vector<NotificationCallback*>::const_iterator;

    void addFront(NotificationCallback* listener);
    void addBack(NotificationCallback* listener);
    // Takes out every entry equal to the listener.
    void remove(NotificationCallback* listener);
    void clear() { listeners_.clear(); }

    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }
    const_iterator begin() const { return listeners_.begin(); }
    const_iterator end() const { return listeners_.end(); }

private:
    // Lists hold a handful of listeners: a vector walks fastest.
    std::vector<NotificationCallback*> listeners_;
};

inline constexpr char16_t DATA_AVAILABLE_TEXT[] = u"data available";

// Tells every listener, front to back and skipping null entries, type 3, code 0, "data
// available" and the two words (what they mean is the sender's), on the caller's thread.
void notifyListeners(const ListenerList& listeners, std::uintptr_t word1, std::uintptr_t word2);

}  // namespace kestor
