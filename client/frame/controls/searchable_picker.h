#pragma once

#include "frame/controls/picker_option.h"

#include <QPushButton>

class QLabel;

namespace brenmoor::frame {

class Look;
class PickerPopup;

// A button showing the chosen option's label (or the placeholder) that opens a floating,
// searchable list of options. The list opens below the button when there is room for it there,
// otherwise above; it is at least as wide as the button and at least 280 pixels wide.
class SearchablePicker : public QPushButton {
    Q_OBJECT

public:
    enum class Size { Small, Medium };

    static constexpr int kMinimumListWidth = 280;

    explicit SearchablePicker(const Look& look, QWidget* parent = nullptr);

    void setOptions(const PickerOptions& options);
    const PickerOptions& options() const { return options_; }
    // Shows `value` as chosen without telling anyone (a value not among the options shows the
    // placeholder).
    void setValue(const QVariant& value);
    QVariant value() const { return value_; }
    void setPlaceholder(const QString& placeholder);
    // The list's greatest height before it scrolls (default 240).
    void setListHeight(int height);
    // Long option labels wrap instead of being cut short.
    void setWrapLabels(bool wrap);
    void setSize(Size size);

    bool isOpen() const;
    void openList();
    void closeList();
    PickerPopup* popup() const { return popup_; }

    // Below when the room under the button is at least the smaller of 300 and 36 per option
    // plus 56, or at least 150 pixels.
    static bool opensBelow(int spaceBelow, int optionCount);

signals:
    // The user chose an option.
    void valueChanged(const QVariant& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshLabel();
    void elide();
    int spaceBelow() const;

    PickerOptions options_;
    QVariant value_;
    QString placeholder_ = QStringLiteral("Select...");
    QLabel* text_;
    QString fullText_;
    PickerPopup* popup_;
    bool wrap_ = false;
};

}  // namespace brenmoor::frame
