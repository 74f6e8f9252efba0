#pragma once
// The twelve kinds of graph window a spectrum view can hold: the command that adds one, the
// function that makes it and the test that recognises its settings section in a view file.
// The command ids are fixed here in the table's order (a view file is matched row by row); the
// graph windows fill in the other two columns at start-up.

#include <array>
#include <cstddef>
#include <cstdint>

class BXmlElement;
class QWidget;

struct GraphTypeEntry {
    std::uint32_t commandId = 0;
    // Makes a window of the kind inside the view; null until the graph windows register it.
    QWidget* (*create)(QWidget* view) = nullptr;
    // True for the settings element of the kind.
    bool (*canLoad)(const BXmlElement& section) = nullptr;
};

inline constexpr std::size_t kGraphTypeCount = 12;

// The process's table, made on first use.
std::array<GraphTypeEntry, kGraphTypeCount>& GraphTypeTable();

// The row of the command; null when no row has it.
GraphTypeEntry* FindGraphType(std::uint32_t commandId);
