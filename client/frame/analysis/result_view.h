#pragma once

#include "frame/analysis/analysis_declaration.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace brenmoor::frame {
class BarChart;
class DataTable;
class Look;
class RingChart;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::frame::analysis {

// The table, chart and card of one shown section, kept for print and export.
struct ShownSection {
    QString title;
    QList<TableColumn> columns;
    QJsonArray rows;           // as the table shows them (cut to its limit)
    QWidget* chart = nullptr;  // a bar chart or a ring, put into the print as a picture
    bool chartDrawn = false;
};

// Draws one answer under a result layout: the figure cards in a row (wrapping on a narrow
// window), then every section that has rows, as a card with its table and chart. Drawing again
// replaces everything, so the same view shows any inner tab's layout.
class ResultView : public QWidget {
    Q_OBJECT

public:
    explicit ResultView(const Look& look, QWidget* parent = nullptr);

    void show(const ResultLayout& layout, const QJsonObject& payload);
    void clear();

    const QList<SummaryCard*>& cards() const { return cards_; }
    // The sections drawn, in order; of a tabbed card only the open tab.
    QList<ShownSection> shownSections() const;
    QList<DataTable*> tables() const;
    QList<BarChart*> charts() const;
    QList<RingChart*> rings() const;

    // The body of the printed report: the figures, each section's chart as a picture and its
    // table.
    QString printHtml() const;
    // The CSV of the drawn tables, one after the other under their titles.
    QByteArray csv() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* sectionCard(const RowSection& section, const QJsonObject& payload,
                         ShownSection& shown);
    QWidget* sectionBody(const RowSection& section, const QJsonArray& rows, ShownSection& shown,
                         QWidget* parent);
    void placeCards();
    int room() const;

    const Look& look_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    QGridLayout* cardGrid_ = nullptr;
    QList<SummaryCard*> cards_;
    QStringList cardTitles_;
    int cardColumns_ = 0;
    QPointer<QWidget> followed_;
    // Each drawn section, with the tab group it belongs to (-1: none) and its tab's index.
    struct Drawn {
        ShownSection section;
        QWidget* tabs = nullptr;
        int tab = -1;
    };
    QList<Drawn> drawn_;
};

}  // namespace brenmoor::frame::analysis
