#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace brenmoor {

class ResourceTable;

// The outline icons of resources/icons/ (Lucide), drawn in any colour. Names are the file names
// without ".svg": icon("log-out", theme.color("text-muted")).
class IconLibrary {
public:
    explicit IconLibrary(const ResourceTable& resources);

    bool contains(const QString& name) const;
    QIcon icon(const QString& name, const QColor& color) const;
    // Normal state in `color`, disabled state in `disabledColor`.
    QIcon icon(const QString& name, const QColor& color, const QColor& disabledColor) const;
    QPixmap pixmap(const QString& name, int size, const QColor& color,
                   qreal devicePixelRatio = 1.0) const;
    // The SVG text drawn in `color`; empty for an unknown name.
    QByteArray svg(const QString& name, const QColor& color) const;

private:
    const ResourceTable& m_resources;
};

}  // namespace brenmoor
