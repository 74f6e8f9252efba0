#include "support/IntegerRounding.h"

std::int64_t RoundToMultiple(std::int64_t value, std::int64_t step)
{
    if (step <= 0)
        return value;
    // The remainder counted upward from the multiple below, so negative values round to the
    // nearest multiple as positive ones do.
    std::int64_t remainder = value % step;
    if (remainder < 0)
        remainder += step;
    if (remainder == 0)
        return value;
    std::int64_t result = 0;
    if (remainder <= step / 2) {
        if (!__builtin_sub_overflow(value, remainder, &result))
            return result;
        return value + (step - remainder);
    }
    if (!__builtin_add_overflow(value, step - remainder, &result))
        return result;
    return value - remainder;
}
