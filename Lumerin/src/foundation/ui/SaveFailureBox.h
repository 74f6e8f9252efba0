#pragma once
// The one box that tells a failed save (text: support/SaveFailureText.h), through the installed
// prompts.

#include "support/SaveFailureText.h"

namespace savefailure {

// The box's id, by which scripted prompts in tests tell it from other boxes.
inline constexpr int kBoxId = 3180;

// A warning box with the failure's text.
void Show(const SaveFailure& failure);
// The same for a failed write by the one way of platform/files.
void Show(const QString& what, const platform::WriteOutcome& outcome);

}  // namespace savefailure
