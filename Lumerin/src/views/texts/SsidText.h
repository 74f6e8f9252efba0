#pragma once
// The one SSID decoder of the views. An SSID is up to 32 bytes without a stated encoding: UTF-8
// when the bytes are valid UTF-8 (what current access points send), else Windows-1252, the code
// page the names were read in before. The name ends at the first NUL and is trimmed.

#include <QString>

class Bss;

namespace views {

QString DecodeSsid(const Bss& record);

}  // namespace views
