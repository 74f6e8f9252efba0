/*
 * Holds the stateless tests that decide which keys, characters and finished texts a number box
 * accepts.
 */
#include "core/InputFilter.h"

namespace halvick {

bool keyDownPasses(int keyCode)
{
    using namespace keycode;
    return keyCode == kBackspace || (keyCode >= kLeft && keyCode <= kDown) || keyCode == kDelete
        || (keyCode >= kDigit0 && keyCode <= kDigit9);
}

bool keyPressPasses(char32_t character)
{
    return character == U'\b' || character == U'.' || (character >= U'0' && character <= U'9');
}

bool frequencyTextValid(QStringView text)
{
    // Only the characters are judged: "1.2.3" passes here, and readNumber turns it down later.
    for (QChar c : text) {
        if (c != u'.' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace halvick
