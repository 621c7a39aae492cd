/*
 * Replaces icon references in a style sheet with paths to SVG files written on the spot. The sheet
 * is copied piece by piece around each match, so the text between references stays unchanged.
 */
#include "shell/style_icons.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "shell/app_description.h"
#include "shell/icon_library.h"

namespace brenmoor {

QString resolveStyleIcons(const QString& styleSheet, const IconLibrary& icons,
                          const QString& folder) {
    static const QRegularExpression reference(
        QStringLiteral(R"(url\(icon:([a-z0-9-]+):(#[0-9A-Fa-f]{3,8})\))"));
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(styleSheet); it.hasNext();) {
        const auto match = it.next();
        result += styleSheet.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString name = match.captured(1);
        const QString colour = match.captured(2);
        const QByteArray svg = icons.svg(name, QColor::fromString(colour));
        // "url(icon:check:#EA580C)" gives "check-ea580c.svg". Repeated uses of one icon and colour
        // share a file, whatever the case of the hex digits.
        const QString file =
            QDir(folder).filePath(QStringLiteral("%1-%2.svg").arg(name, colour.mid(1).toLower()));
        QFile out(file);
        // A short write counts as a failure too, so the sheet does not point at a truncated file.
        if (svg.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size()) {
            result += match.captured(0);
            continue;
        }
        result += QStringLiteral("url(%1)").arg(file);
    }
    result += styleSheet.mid(last);
    return result;
}

QString applicationStyleSheet(const AppDescription& description) {
    // Static because QTemporaryDir deletes its folder when destroyed; a local one would remove the
    // files as this function returns.
    static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("brenmoor-style-XXXXXX")));
    if (!folder.isValid())
        return description.theme.styleSheet();
    const IconLibrary icons(description.resources);
    return resolveStyleIcons(description.theme.styleSheet(), icons, folder.path());
}

}  // namespace brenmoor
