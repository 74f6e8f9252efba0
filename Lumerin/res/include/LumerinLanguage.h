#pragma once
// The entry points of a console language library (libLumerin<code>.so). lumerinLanguageResources
// returns its resource tree as one rcc blob:
//   /strings.xml          <strings><string id="146">Lumerin</string>...</strings>
//   /forms/<id>.ui        dialog templates (controls named "c<id>")
//   /menus/<id>.xml       <menu><popup text="id"><item command="id" text="id"/>...</menu>
//   /toolbars/<id>.xml    <toolbar><button command="id" text="id" image="id"/><separator/>...
//   /bitmaps/<id>.png     images
// The blob is registered by whoever loads the library, under a root of its own, so two
// languages loaded at once never overlay each other's files; it must be unregistered before
// the library is unloaded. lumerinLanguageStrings gives the same table as records, for
// readers that have not moved to strings.xml.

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
