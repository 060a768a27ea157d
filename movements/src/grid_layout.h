// Applying and writing the grid layout file "StokHarGrid.Dat" of the application folder.
// Both re-centre the header captions of visible columns with blanks (left-aligned: blanks
// before; right-aligned: after). The load trims before padding, so repeated loads give the
// same captions; a save trims every caption first. Neither reports a failure.
#pragma once

#include <QString>
#include <functional>

namespace movements {

class GridColumns;

using TextWidth = std::function<float(const QString&)>;

// The layout file of the folder whatever the letter case of its name on disk (a save
// replaces that file, never making a second one beside it); "StokHarGrid.Dat" when none.
QString LayoutFilePath(const QString& applicationFolder);

// The caption a load gives a visible column `width` twips wide.
QString CentredOnLoad(const QString& caption, float width, int alignment, const TextWidth& measure);
// The caption a save gives a column.
QString CentredOnSave(const QString& caption, float width, bool visible, int alignment,
                      const TextWidth& measure);

// Applies the file (when there is one), then sets both fonts' character set to 162.
void LoadGridLayout(GridColumns& grid, const QString& applicationFolder);
// Re-centres and writes the file; a file that cannot be written leaves the layout in memory.
void SaveGridLayout(GridColumns& grid, const QString& applicationFolder);

}  // namespace movements
