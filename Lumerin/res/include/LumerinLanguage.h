#pragma once
// The entry points of a console language library (libLumerin<code>.so): its string table by
// id and its Qt resources (forms by template id under /forms, e.g. /forms/694.ui) as one rcc
// blob. The blob is registered by whoever loads the library, under a root of its own, so two
// languages loaded at once never overlay each other's files; it must be unregistered before
// the library is unloaded.

#include <cstddef>

extern "C" {

struct LumerinLanguageString {
    int id;
    const char* text;           // UTF-8
    const char* args = nullptr; // the arguments the text takes as a pattern; null: plain text
};

using LumerinLanguageStringsFn = const LumerinLanguageString* (*)(std::size_t* count);
using LumerinLanguageResourcesFn = const unsigned char* (*)(std::size_t* size);

}  // extern "C"

inline constexpr char kLumerinLanguageStringsSymbol[] = "lumerinLanguageStrings";
inline constexpr char kLumerinLanguageResourcesSymbol[] = "lumerinLanguageResources";
