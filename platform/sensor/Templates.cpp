/*
 * Keeps the loaded templates in a map keyed by id and changes it through ClassLoad commands. The
 * command's size picks the path: a bare header edits or erases an existing entry, while a longer
 * one is parsed into a fresh entry that replaces the old. Lookups and listings read the same map,
 * so they run in ascending id order.
 */
#include "Templates.h"

#include "Protocol.h"

namespace brevind {

namespace {

constexpr std::size_t TEMPLATE_HEADER_SIZE = 24;
constexpr std::size_t RANGE_SIZE = 8;

}  // namespace

std::uint16_t TemplateStore::apply(const MessageView& command) {
    const std::uint32_t id = command.u32(8);
    if (id == 0)
        return proto::INVALID_TEMPLATE_ID;
    if (command.size() == TEMPLATE_HEADER_SIZE) {
        auto it = templates_.find(id);
        if (it == templates_.end())
            return proto::INVALID_TEMPLATE_ID;
        if (command.u32(20) == 0) {
            templates_.erase(it);
        } else {
            it->second.option = command.u8(7);
            it->second.periodUs = command.u32(16);
        }
        return proto::OK;
    }

    LoadedTemplate loaded;
    loaded.id = id;
    loaded.option = command.u8(7);
    loaded.periodUs = command.u32(16);
    const std::size_t count = command.u8(6);
    // The ranges sit behind the body, so their offset also marks where the body ends. With two
    // ranges at offset 100, bytes 24 to 99 are body and 100 to 115 are ranges.
    const std::size_t offset = command.u16(4);
    std::size_t bodyEnd = command.size();
    if (count > 0) {
        if (offset < TEMPLATE_HEADER_SIZE || command.slice(offset, count * RANGE_SIZE).empty())
            return proto::INVALID_TEMPLATE;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = offset + i * RANGE_SIZE;
            loaded.ranges.push_back(FrequencyRange{command.u32(at), command.u32(at + 4)});
        }
        bodyEnd = offset;
    }
    loaded.body = parseTemplateBody(command.slice(TEMPLATE_HEADER_SIZE, bodyEnd - TEMPLATE_HEADER_SIZE));
    // Stored only after the range check has passed, so a rejected reload leaves the earlier
    // template in place.
    templates_[id] = std::move(loaded);
    return proto::OK;
}

const LoadedTemplate* TemplateStore::find(std::uint32_t id) const {
    // The map is sorted, so the first template is the one with the lowest id, not the one loaded
    // earliest.
    if (id == 0)
        return templates_.empty() ? nullptr : &templates_.begin()->second;
    auto it = templates_.find(id);
    return it == templates_.end() ? nullptr : &it->second;
}

std::vector<LoadedTemplate> TemplateStore::all() const {
    std::vector<LoadedTemplate> loaded;
    for (const auto& entry : templates_)
        loaded.push_back(entry.second);
    return loaded;
}

std::vector<std::uint32_t> TemplateStore::loadedIds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& entry : templates_)
        ids.push_back(entry.first);
    return ids;
}

}  // namespace brevind
