#pragma once
// One entry of a compiled-in string table (see StringTable.h for the argument codes).

#include <span>

struct StringEntry {
    int id;
    const char* text;           // UTF-8
    const char* args = nullptr; // null: a plain text, never used as a pattern
};

// The compiled-in English entries of every Lumerin/res/strings/*.inc file.
std::span<const StringEntry> EnglishStringEntries();
