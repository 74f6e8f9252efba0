#pragma once
// A number as a user types it into a field: the decimal point or a decimal comma, whatever the
// locale ("2.45 GHz", "2,45 GHz", "-30,5 dBm"), followed by what the field makes of the rest
// (a unit). Every field that reads typed numbers goes through here, so that a comma never cuts
// a number short.

#include <QString>
#include <QStringView>

#include <optional>

struct TypedNumber {
    double value = 0.0;
    // What follows the number, trimmed.
    QString rest;
};

// Empty when the text (after white space) does not start with a number (or reads as NaN).
std::optional<TypedNumber> ReadTypedNumber(QStringView text);
// The same, also empty when something other than a unit (a word) follows the number.
std::optional<TypedNumber> ReadTypedQuantity(QStringView text);

// What a field tells the user of typed text it refused or held to its range (inserts: the
// text and the value kept; the typed value, the lowest and the highest).
inline constexpr int kNotANumberNote = 61450;
inline constexpr int kOutsideRangeNote = 61451;
// A number typed with a unit the field does not read (inserts: the text, the field's units and
// the value kept).
inline constexpr int kForeignUnitNote = 3140;
