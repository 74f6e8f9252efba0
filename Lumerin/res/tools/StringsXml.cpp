// Build tool: writes the language library's string table as strings.xml, the form the
// console reads from the library's resource tree:
//   <strings><string id="146">Lumerin</string>...</strings>
#include "LumerinLanguage.h"

#include <cstdio>
#include <span>
#include <string>

std::span<const LumerinLanguageString> languageStrings();

namespace {

std::string escaped(const char* text)
{
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Kept as references: a parser folds raw CR and tab in ways a text must not see.
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        default: out += *c; break;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xml\n", argv[0]);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n", file);
    for (const LumerinLanguageString& entry : languageStrings()) {
        std::fprintf(file, "  <string id=\"%d\">%s</string>\n", entry.id, escaped(entry.text).c_str());
    }
    std::fputs("</strings>\n", file);
    return std::fclose(file) == 0 ? 0 : 1;
}
