#pragma once
// A fresh record for a decoder to fill, stamped with the current time and its request.

#include "streams/decode/Decoders.h"

namespace sarn::detail {

template <typename T>
StreamMsgPtr<T> newMessage(SarnStreamRequest* request) {
    StreamMsgPtr<T> message(new T);
    message->request = request;
    return message;
}

}  // namespace sarn::detail
