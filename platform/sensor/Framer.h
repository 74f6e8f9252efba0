#pragma once
// Cuts the client's byte stream into whole messages by their 16-bit length field.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brevind {

class Framer {
public:
    enum class Next { Message, NeedMore, Malformed };

    void append(std::span<const std::uint8_t> bytes);
    // On Message, *message holds the next whole message until the following call.
    // Malformed: a length field below the header size, which can never be framed.
    Next next(std::span<const std::uint8_t>* message);
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
};

}  // namespace brevind
