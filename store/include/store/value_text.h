// The text a screen box or a list entry shows for a field value: no value gives "", text
// stays as it is, numbers in plain Turkish digits that read back as the same value
// ("1234,5", "-3", "0,00001"), dates the Turkish short date and time, true/false "Evet"/"Hayır".
#pragma once

#include <QString>
#include <QVariant>

namespace store {

QString ValueText(const QVariant& value);

}  // namespace store
