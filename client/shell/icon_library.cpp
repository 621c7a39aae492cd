/*
 * Turns the SVG icons of the resource table into icons and pixmaps of a requested colour.
 * Recolouring is a text replacement in the SVG source, done in one place that both kinds of result
 * go through. An icon carries its recoloured SVG texts in its own engine and renders them at each
 * paint, while a pixmap is rendered once for a given size and pixel ratio.
 */
#include "shell/icon_library.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include "shell/resource_table.h"

namespace brenmoor {

namespace {

QString iconPath(const QString& name) {
    return QStringLiteral("/icons/%1.svg").arg(name);
}

// Draws the icon at whatever size is asked for, so it stays sharp on any screen.
class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(QByteArray normal, QByteArray disabled, qreal disabledOpacity)
        : m_normal(std::move(normal)),
          m_disabled(std::move(disabled)),
          m_disabledOpacity(disabledOpacity) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer renderer(mode == QIcon::Disabled ? m_disabled : m_normal);
        painter->save();
        // Multiplied with the opacity already set, so a painter at 0.5 draws a disabled icon of
        // factor 0.45 at 0.225.
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * m_disabledOpacity);
        renderer.render(painter, rect);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap pm = pixmap(size * scale, mode, state);
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QIconEngine* clone() const override {
        return new SvgIconEngine(m_normal, m_disabled, m_disabledOpacity);
    }

private:
    QByteArray m_normal;
    QByteArray m_disabled;
    qreal m_disabledOpacity;
};

}  // namespace

// Only a reference is kept, so the table must outlive the library. Icons already handed out hold
// their own SVG bytes and need neither.
IconLibrary::IconLibrary(const ResourceTable& resources) : m_resources(resources) {}

bool IconLibrary::contains(const QString& name) const {
    return m_resources.contains(iconPath(name));
}

QByteArray IconLibrary::svg(const QString& name, const QColor& color) const {
    auto bytes = m_resources.file(iconPath(name));
    if (!bytes)
        return {};
    // The icons draw with "currentColor"; give it the colour asked for.
    bytes->replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return *bytes;
}

QPixmap IconLibrary::pixmap(const QString& name, int size, const QColor& color,
                            qreal devicePixelRatio) const {
    // Rendered in device pixels: size 16 at ratio 1.5 gives 24 by 24, and the ratio set at the end
    // makes it take up 16 by 16 again.
    const int device = qRound(size * devicePixelRatio);
    QPixmap pixmap(device, device);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg(name, color));
    // An unknown name gives an empty SVG, which leaves the pixmap fully transparent.
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        // The colour written into the SVG is #rrggbb without alpha, so its transparency is applied
        // here.
        painter.setOpacity(color.alphaF());
        renderer.render(&painter, QRectF(0, 0, device, device));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon IconLibrary::icon(const QString& name, const QColor& color) const {
    // Both states share one colour; the factor 0.45 alone makes the disabled one look faded.
    return QIcon(new SvgIconEngine(svg(name, color), svg(name, color), 0.45));
}

QIcon IconLibrary::icon(const QString& name, const QColor& color,
                        const QColor& disabledColor) const {
    return QIcon(new SvgIconEngine(svg(name, color), svg(name, disabledColor), 1.0));
}

}  // namespace brenmoor
