#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace brenmoor::frame {

class Look;

// A turning loader ring, shown in place of content that has not arrived yet.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(const Look& look, int size = 28, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int size_;
    QPixmap ring_;
    qreal angle_ = 0;
    QVariantAnimation* turn_;
};

// Draws `source` turned by `degrees` about its centre, on a canvas of the same size.
QPixmap turnedPixmap(const QPixmap& source, qreal degrees);

}  // namespace brenmoor::frame
