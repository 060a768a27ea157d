// Picture files of stock items: "Resim<n>.jpg" in the application folder, holding a 24-bit
// Windows bitmap whatever the name says (readers recognise the format from the content).
// One number has one file: lookups ignore the letter case of the name ("Resim5.Jpg" and
// "resim5.JPG" are the same picture), and a picture file once written is never replaced.
#pragma once

#include <QImage>
#include <QString>

namespace camera {

// "Resim<n>.jpg".
QString PictureFileName(int n);

// The existing file of picture n in `folder`, matched without regard to letter case;
// empty when there is none.
QString FindPictureFile(const QString& folder, int n);

// Loads picture n (format recognised from the content); a null image when the file is
// missing or unreadable.
QImage LoadPicture(const QString& folder, int n);

// Writes `picture` as the new picture n, "Resim<n>.jpg": a temporary file in `folder`,
// synced, then renamed into place. False, with the folder as it was, when the write fails
// or a file of that number exists (whatever its letter case): that is another picture.
bool WritePicture(const QString& folder, int n, const QImage& picture);

}  // namespace camera
