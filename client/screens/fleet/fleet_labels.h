#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace brenmoor::screens {

// Texts and number rules the fleet screens share.

// "out_of_service" → "Out Of Service".
QString statusLabel(const QString& value);
// "brewery" → "Brewery"; empty stays empty.
QString fuelSourceLabel(const QString& value);
// The name a setting key is shown under: the known keys by their table, any other key split at
// "_" with each part capitalised ("night_rate" → "Night Rate").
QString settingDisplayName(const QString& key);
// The slug a new model's name suggests: lower case, every run of other characters than a-z and
// 0-9 one "_", one leading and one trailing "_" dropped ("F&V Trucks" → "f_v_trucks").
QString slugFromName(const QString& name);
bool isValidSlug(const QString& slug);
// History dates: "05 Mar 2025" from the date part; a date part without three "-"-separated
// parts is returned unchanged.
QString historyDate(const QString& text);
// The yyyy-mm-dd part of a date or date-time text.
QString datePart(const QString& text);
// "12,450 km"; "0 km" for a missing value.
QString kilometres(const QJsonValue& value);

// A whole number typed into a form: nullopt for text that is no whole number (a fraction
// included). Surrounding spaces are ignored.
std::optional<qint64> parseWhole(const QString& text);
// Whether the text is a number at all (whole or with decimals, optionally negative).
bool isNumberText(const QString& text);

}  // namespace brenmoor::screens
