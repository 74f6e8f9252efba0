/*
 * Copies notification records by value, with their fixed-size text, and sets that text from a
 * zero-terminated string.
 */
#include <Kestor/KestorCallbacks.h>

#include <algorithm>
#include <iterator>

NotificationCallback::NotificationCallback() = default;

NotificationCallback::NotificationCallback(const NotificationCallback& other)
    : type(other.type), code(other.code), word1(other.word1), word2(other.word2) {
    std::copy(std::begin(other.msg), std::end(other.msg), msg);
}

NotificationCallback& NotificationCallback::operator=(const NotificationCallback& other) {
    if (this != &other) {
        std::copy(std::begin(other.msg), std::end(other.msg), msg);
        type = other.type;
        code = other.code;
        word1 = other.word1;
        word2 = other.word2;
    }
    return *this;
}

NotificationCallback::~NotificationCallback() = default;

void NotificationCallback::setMsg(const char16_t* text) {
    // Null gives an empty text, and a longer one is cut to MAX_MSG_LN - 1 units to leave room for
    // the terminator. Units after the terminator keep their old contents.
    int units = 0;
    if (text != nullptr)
        for (; units < MAX_MSG_LN - 1 && text[units] != u'\0'; ++units)
            msg[units] = text[units];
    msg[units] = u'\0';
}
