// The camera window's texts and settings keys, in one place.
#pragma once

#include <QString>

namespace camera::texts {

inline const QString kCaption = QStringLiteral("Kamera");
// The ampersand makes the next letter the Alt shortcut in a Qt menu: Alt+Ç here, Alt+O and Alt+R
// for the two entries below.
inline const QString kExit = QStringLiteral("&Çıkış");
inline const QString kOptions = QStringLiteral("&Options");
inline const QString kTakePicture = QStringLiteral("&Resim Çek");

inline const QString kNoCamera = QStringLiteral("Kamera Bulunamadı");
inline const QString kNoCaptureWindow = QStringLiteral("Kamera penceresi açılamadı");
inline const QString kNotConnected = QStringLiteral("Kamera Bulunamadı...?");
inline const QString kDriverChoice = QStringLiteral("could not connect to capture driver");

inline const QString kNoItem =
    QStringLiteral("Resim çekmek için önce stok listesinden bir stok kartı seçin.");
inline const QString kNoFrame = QStringLiteral("Kameradan görüntü alınamadı.");
// %1 is the slot QString::arg fills; a translation has to keep it, or the inserted text is lost.
inline const QString kFileNotWritten =
    QStringLiteral("Resim dosyası kaydedilemedi: %1\nStok kartı değiştirilmedi.");
inline const QString kNoFreeNumber =
    QStringLiteral("Yeni resim için boş numara kalmadı.\nStok kartı değiştirilmedi.");
inline const QString kCounterNotStored =
    QStringLiteral("Resim numarası ayarlara kaydedilemedi.\nStok kartı değiştirilmedi.");

// QSettings splits a key at the slash, so both values land in section "driver", as "index" and
// "Resim". Renaming a key leaves the value already stored under the old one unread.
inline const QString kIndexKey = QStringLiteral("driver/index");
inline const QString kCounterKey = QStringLiteral("driver/Resim");

}  // namespace camera::texts
