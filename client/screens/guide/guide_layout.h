#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace brenmoor::screens::guide_layout {

// Where a followed link leaves the page: its anchor this far below the top, so the heading is
// not hidden under the window's edge.
inline constexpr int kAnchorOffset = 72;
// The band a section's anchor enters to become the one being read: from this far below the top
// down to 60 % of the window's height above its bottom.
inline constexpr int kBandTop = 60;
inline constexpr double kBandBottomShare = 0.4;

// The scroll position that brings an anchor at `anchorTop` (document coordinates) to the
// offset, within [0, maxScroll].
int scrollFor(int anchorTop, int maxScroll);

// The section being read: the last whose anchor has entered the band (it stands at or above the
// band's bottom); the first before any has. At the very end of the page the last section whose
// anchor is in view is current, so a short last section can still be reached.
int currentSection(const QList<int>& anchorTops, int scroll, int viewportHeight, int maxScroll);

// The document positions of the named anchors, in the order asked; -1 for one not found.
QList<int> anchorTops(const QTextDocument& document, const QStringList& names);

// Lays the document out in pages of `pageHeight` and moves to the next page every heading that
// would stand alone at a page's foot and, when `keepCards`, every card (a one-cell table) that
// would be split although it fits on a page. Answers the number of pages.
int paginate(QTextDocument& document, qreal pageHeight, bool keepCards);

}  // namespace brenmoor::screens::guide_layout
