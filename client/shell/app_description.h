#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "shell/resource_table.h"
#include "shell/theme.h"

namespace brenmoor {

// Everything the program needs from its resources before the first window opens, prepared off
// the main thread: the table, the parsed theme, the fonts and the application icons.
struct AppDescription {
    ResourceTable resources;
    Theme theme;
    QStringList fontPaths;     // the table's OTF files of the program's typeface
    QList<QImage> iconImages;  // application icons, smallest first

    // Makes the typeface available (main thread, with the application object made). An installed
    // Inter with every weight the style sheet uses is taken as it is: the table carries the same
    // files, and registering them too would hold a second copy of each in memory. Otherwise the
    // table's copies are registered.
    void registerFonts() const;

    // Builds the description from `resources`. On failure returns nothing and says why.
    static std::optional<AppDescription> build(const ResourceTable& resources, QString* error);
};

// Builds the description on a start-up thread with an 8 MiB stack and waits for it. Failures
// end the process with exit status 101 and a one-line report on the standard error stream.
AppDescription describeApplicationOnStartupThread(const ResourceTable& resources);

}  // namespace brenmoor
