#pragma once
// A check box of a page's form, which a language's form may lack: read as unticked, set only
// when it is there.
#include <QCheckBox>

namespace pagecheckboxes {

inline bool Ticked(const QCheckBox* box)
{
    return box != nullptr && box->isChecked();
}

inline void SetTicked(QCheckBox* box, bool ticked)
{
    if (box != nullptr) {
        box->setChecked(ticked);
    }
}

}  // namespace pagecheckboxes
