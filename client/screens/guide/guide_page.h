#pragma once

#include "screens/guide/guide_catalog.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QPropertyAnimation;
class QPushButton;
class QTextBrowser;

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// One user guide: the header bar (the company's badge and name, the guide's name, links to the
// other guides, "🖨 Print / Save PDF"), the left column of section links with the section being
// read highlighted, and the guide's text. Links of the column scroll smoothly to their section.
class GuidePage : public QWidget {
    Q_OBJECT

public:
    GuidePage(AppContext& app, const frame::Look& look, const GuideSpec& spec,
              QWidget* parent = nullptr);

    const GuideSpec& spec() const { return spec_; }
    QTextBrowser* browser() const { return browser_; }
    QWidget* headerBar() const { return header_; }
    QWidget* contentsColumn() const { return contents_; }
    const QList<QPushButton*>& sectionLinks() const { return links_; }
    int currentSection() const { return current_; }
    // Document positions of the section anchors, in section order.
    QList<int> anchorTops() const;

    // Scrolls smoothly to a section (by identifier); `animate` false jumps.
    void goToSection(const QString& id, bool animate = true);
    // The whole guide without the header bar and the column, on a white page, headings kept
    // with what follows them and (where the guide says) cards whole.
    void printTo(QPrinter& printer) const;
    void openPrintDialog();

signals:
    void currentSectionChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followLink(const QUrl& url);
    void updateCurrent();
    void setCurrent(int index);

    AppContext& app_;
    GuideSpec spec_;
    QWidget* header_ = nullptr;
    QWidget* contents_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QList<QPushButton*> links_;
    QPropertyAnimation* scrolling_ = nullptr;
    int current_ = -1;
};

}  // namespace brenmoor::screens
