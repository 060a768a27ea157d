/*
 * Finds a file in a folder whatever the letter case of its name, preferring the exact spelling.
 */
#include "store/folder_files.h"

#include <QDir>
#include <QFileInfo>

namespace store {

QString FindFileIgnoringCase(const QString& folder, const QString& name) {
  const QDir dir(folder);
  const QString exact = dir.filePath(name);
  if (QFileInfo(exact).isFile()) return exact;
  const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
  // Sorted, so of two names differing only in case the same one wins each time; hidden and system
  // files count too.
  for (const QString& entry : dir.entryList(files, QDir::Name)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  return {};
}

QString FilePathIgnoringCase(const QString& folder, const QString& name) {
  const QString found = FindFileIgnoringCase(folder, name);
  return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

}  // namespace store
