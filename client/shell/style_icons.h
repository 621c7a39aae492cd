#pragma once

#include <QString>

namespace brenmoor {

class IconLibrary;
struct AppDescription;

// Qt style sheets take images only as files. The sheet names an outline icon as
// `url(icon:NAME:COLOUR)`; this writes each one, drawn in its colour, into `folder` and points
// the sheet at the file. An icon that does not exist leaves its reference as written (Qt then
// draws nothing), so a typo costs a glyph, not the start-up.
QString resolveStyleIcons(const QString& styleSheet, const IconLibrary& icons,
                          const QString& folder);

// The program's style sheet with its icons drawn into a folder that lives as long as the
// program (Qt reads the files again whenever a widget is polished).
QString applicationStyleSheet(const AppDescription& description);

}  // namespace brenmoor
