/*
 * Measures a laid-out text document for two uses: following sections while scrolling, and placing
 * page breaks for print. anchorTops supplies the positions that currentSection compares with the
 * scroll offset. paginate sets the page height and repeats moveOne until nothing is out of place.
 */
#include "screens/guide/guide_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace brenmoor::screens::guide_layout {

int scrollFor(int anchorTop, int maxScroll) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a maximum of 500, an anchor whose target is 700 scrolls to 500.
    return std::clamp(anchorTop - kAnchorOffset, 0, std::max(0, maxScroll));
}

int currentSection(const QList<int>& tops, int scroll, int viewportHeight, int maxScroll) {
    if (tops.isEmpty())
        return -1;
    // At the very bottom, short last sections may never reach the band, so the last visible one
    // wins. With scroll 1000 and a viewport of 600, a top at 1500 counts, as 500 is below 600.
    if (maxScroll > 0 && scroll >= maxScroll) {
        for (int i = int(tops.size()) - 1; i >= 0; --i)
            if (tops.at(i) >= 0 && tops.at(i) - scroll < viewportHeight)
                return i;
    }
    const double bandBottom = viewportHeight * kBandBottomShare;
    // Above the first anchor, the first section counts as current.
    int current = 0;
    for (int i = 0; i < tops.size(); ++i) {
        if (tops.at(i) >= 0 && tops.at(i) - scroll <= bandBottom)
            current = i;
    }
    return current;
}

QList<int> anchorTops(const QTextDocument& document, const QStringList& names) {
    // -1 marks a name not found, which currentSection skips. For a repeated anchor the first place
    // is kept.
    QList<int> tops(names.size(), -1);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            for (const QString& anchor : fragment.charFormat().anchorNames()) {
                const qsizetype i = names.indexOf(anchor);
                if (i >= 0 && tops.at(i) < 0)
                    tops[i] = int(layout->blockBoundingRect(block).top());
            }
        }
    }
    return tops;
}

namespace {
int pageOf(qreal y, qreal pageHeight) {
    return int(std::floor(y / pageHeight));
}

// The top of what follows `block` and a little of it: the next block's first line.
qreal followerBottom(const QTextDocument& document, const QTextBlock& block) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QTextBlock next = block.next();
    if (!next.isValid())
        return layout->blockBoundingRect(block).bottom();
    const QRectF rect = layout->blockBoundingRect(next);
    return rect.top() + std::min<qreal>(rect.height(), 48);
}

// One pass: the first item out of place gets a page break before it. Answers whether one did.
bool moveOne(QTextDocument& document, qreal pageHeight, bool keepCards) {
    // Stops after one change because a break shifts what follows, so the positions must be
    // measured afresh.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Items that already have a break are passed over, so none is moved twice and the passes
        // come to an end.
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            continue;
        if (keepCards) {
            QTextCursor at(block);
            if (QTextTable* table = at.currentTable();
                table && table->firstCursorPosition().block() == block) {
                // A card as tall as a page or taller is left to split, since a break could not
                // make it fit.
                const QRectF rect = layout->frameBoundingRect(table);
                QTextTableFormat tf = table->format();
                if (!(tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) &&
                    rect.height() < pageHeight &&
                    pageOf(rect.top(), pageHeight) != pageOf(rect.bottom() - 1, pageHeight)) {
                    tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    table->setFormat(tf);
                    return true;
                }
            }
        }
        // A heading inside a card goes with its card.
        if (format.headingLevel() > 0 && !QTextCursor(block).currentTable()) {
            const QRectF rect = layout->blockBoundingRect(block);
            // Subtracting 1 keeps an edge exactly on a boundary on the earlier page: with height
            // 1000, a bottom of 1000 gives page 0.
            if (pageOf(rect.top(), pageHeight) !=
                pageOf(followerBottom(document, block) - 1, pageHeight)) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(block).setBlockFormat(format);
                return true;
            }
        }
    }
    return false;
}
}  // namespace

int paginate(QTextDocument& document, qreal pageHeight, bool keepCards) {
    document.setPageSize(QSizeF(document.pageSize().width(), pageHeight));
    // Each break moves what follows; a guide has some dozens of headings and cards.
    for (int pass = 0; pass < 400 && moveOne(document, pageHeight, keepCards); ++pass) {
    }
    return document.pageCount();
}

}  // namespace brenmoor::screens::guide_layout
