// The Turkish rules for comparing and ordering texts. The engine compares bytes only; every
// locale-dependent comparison of the program goes through here: folding for "begins with"
// (I/ı and İ/i pair up, â î û count as a i u), and collation keys for Turkish order.
#pragma once

#include <QCollatorSortKey>
#include <QString>

namespace store {

// Lower-cases the Turkish way: "I" becomes "ı" and "İ" becomes "i", every other letter
// by the ordinary Unicode mapping. The circumflex letters, which the on-screen keyboard
// lacks, lose their mark: "â"/"Â" become "a", "î"/"Î" a dotted "i", "û"/"Û" "u" (also
// when the mark is written as a separate combining character). Two texts that differ only
// in Turkish letter case or in these marks fold to the same text.
QString TurkishFold(const QString& text);

// True when `text` begins with `prefix`, ignoring Turkish letter case.
bool BeginsWithFolded(const QString& foldedText, const QString& foldedPrefix);

// A key that compares (QCollatorSortKey::compare) in the Turkish alphabetical order of `text`
// (Ç after C, Ğ after G, I before İ, Ö after O, Ş after S, Ü after U).
QCollatorSortKey TurkishSortKey(const QString& text);

// Three-way comparison in Turkish order (for the odd single comparison; sorting many
// texts should use TurkishSortKey once per text).
int TurkishCompare(const QString& a, const QString& b);

}  // namespace store
