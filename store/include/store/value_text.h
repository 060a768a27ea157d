// The text a screen box or a list entry shows for a field value: no value gives "", text
// stays as it is, numbers use the Turkish general number format ("1234,5", "-3"), dates
// the Turkish short date and time, true/false "Evet"/"Hayır".
#pragma once

#include <QString>
#include <QVariant>

namespace store {

QString ValueText(const QVariant& value);

}  // namespace store
