#pragma once
// The system's text for an error number, as the boxes show it after a path: "No space left on
// device", "Read-only file system".
#include <QString>

QString SystemErrorText(int error);
